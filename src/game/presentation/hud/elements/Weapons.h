#pragma once

#include "engine/utils/containers/Array.h"
#include "game/presentation/hud/core/ElementBases.h"
#include "game/presentation/hud/toolkit/AnimatedText.h"

class icWeaponLink;
class iiWeapon;

/// A panel in the top left corner for the player's selected weapon: its name, typed out, and a row for each
/// weapon of the selection. A working gun shows its charge as a bar and a percentage, or its rounds: missile
/// icons, a count, or a slug counter that rolls down with each shot; a link of magazines is one row with the
/// rounds of its working magazines together. A weapon that does not work blinks its failure instead. With
/// nothing selected the panel has no height.
///
/// The rows are rebuilt when the selection changes. They keep the weapons' identifiers and look each up as they
/// draw, so a weapon that goes (the ship dies, a new one is flown) simply drops its row.
class icHUDWeapons : public iiHUDBlockElement {
    ZELK_CLASS(icHUDWeapons, iiHUDBlockElement)

public:
    static constexpr float kWidth = 112;
    static constexpr float kRowHeight = 32;
    static constexpr float kTitleHeight = 16;
    static constexpr uint32_t kPercentIcon = 69;
    static constexpr uint32_t kMissileIcon = 78;
    static constexpr uint32_t kSlugIcon = 79;
    static constexpr uint32_t kMostIcons = 6;         ///< More rounds than this show as a count.
    static constexpr uint32_t kRollingMagazine = 50;  ///< A slug thrower that holds this many rolls its counter.
    static constexpr float kCounterSteps = 5;         ///< A rolling counter's steps for each round.

    icHUDWeapons();

    void Draw() override;
    /// The panel for a selected weapon or link given by identifier, 0 for none.
    void DrawFor(uint32_t selected, float frame_seconds);

    uint32_t RowCount() const { return m_items.Count(); }
    const icHUDTypewriterText& Caption() const { return m_caption; }
    uint32_t Icon() const { return m_icon; }
    float Counter(uint32_t row) const { return row < m_counters.Count() ? m_counters[row] : 0; }
    /// The count beside a missile icon, held at 999.
    static FcString CountText(uint32_t count);
    /// The reading of a slug counter, held at 9999.
    static FcString CounterText(uint32_t shown);

private:
    bool Rebuild(const FcObject* weapon);
    void DrawLinkRow(const icWeaponLink& link, float y, float& counter, float frame_seconds) const;
    void DrawWeaponRow(const iiWeapon& weapon, float y, float& counter, float frame_seconds) const;
    static void DrawPercentRow(float y, float fraction);
    void DrawAmmoRow(float y, uint32_t count, float& counter, float frame_seconds) const;

    static FcString m_no_missiles_text;

    uint32_t m_current_id = 0;
    icHUDTypewriterText m_caption{F_Small, kWidth - 2 * kCaptionInset};
    bool m_show_rate = false;
    float m_roll_rate = 0;  ///< Seconds a rolling counter takes for one round.
    uint32_t m_icon = kMissileIcon;
    FcArray<uint32_t> m_items;  ///< A weapon or a link for each row, by identifier.
    FcArray<float> m_counters;  ///< What each row's slug counter shows.
};
