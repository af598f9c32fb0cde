#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/text/String.h"
#include "game/presentation/hud/core/ElementBases.h"

class icReactor;
class icShip;
class iiShipSystem;

/// The engineering page: the player reads the state of the ship and of each of its systems, and decides how the
/// ship's power is spent. The page shows the ship's name and allegiance, three warning lamps, a selector that steps
/// through the ship's systems with a panel of the chosen one's details, the split of power between propulsion,
/// weapons and defence (three gauges and a point in a triangle, the three shares always adding up to one), a button
/// that makes the shares equal, the reactor's output level and a bottom row of gauges for the whole ship.
/// All of it stands on a dark backing, so that it reads over whatever is behind it.
///
/// The cursor moves over six items with up and down; left and right step the selector, or, held, shift a share or
/// the reactor's level. The split belongs to the ship systems and the level to the reactor; the page only reads and
/// writes them. Systems are kept by their identifiers and looked up every frame, so that a system that goes, or a
/// ship that dies and comes back, leaves nothing dangling.
class icHUDEngineering : public iiHUDMenuElement {
    ZELK_CLASS(icHUDEngineering, iiHUDMenuElement)

public:
    enum eItem : uint32_t { IT_Systems, IT_Propulsion, IT_Weapons, IT_Defence, IT_Reset, IT_Reactor, IT_Count };
    enum eText : uint32_t {
        TX_IFF,
        TX_ResetShares,
        TX_GeneralOn,
        TX_GeneralOff,
        TX_PowerPodOn,
        TX_PowerPodOff,
        TX_Count
    };

    /// Per second of holding, the share or level that left and right move.
    static constexpr float kHoldRate = 0.35f;
    /// Per second, the total distance that the gauges and the triangle's marker values glide.
    static constexpr float kGaugeGlide = 0.15f;
    static constexpr float kMarkerGlide = 0.8f;
    /// Pixels per second that the marker moves in the triangle.
    static constexpr float kMarkerSpeed = 50;
    /// Per drawn frame, how much the detail panel fades in or out.
    static constexpr float kDetailFadeStep = 0.3f;
    static constexpr float kHeatScale = 0.8f;
    static constexpr float kSettledShare = 0.1f;
    static constexpr float kTremor = 0.02f;
    static constexpr float kLowHull = 0.3f;
    static constexpr float kHighHeat = 0.7f;
    /// The output read for a ship without a reactor.
    static constexpr float kNoReactorOutput = 1000;

    /// One row of the detail panel.
    enum eRow : uint32_t { RW_Health, RW_Power, RW_Heat, RW_Charge, RW_Ammunition, RW_Status, RW_Count };

    icHUDEngineering();
    ~icHUDEngineering() override;

    void OnActivate() override;
    void OnDeactivate() override {}
    void OnCommand(uint32_t command) override;
    void DrawPage() override;

    // What the page shows, for those who read it.
    uint32_t Cursor() const { return m_cursor; }
    uint32_t SystemCount() const { return m_systems.Count(); }
    /// The selected and the shown system, or null.
    iiShipSystem* SelectedSystem() const;
    iiShipSystem* ShownSystem() const;
    float DetailFade() const { return m_detail_fade; }
    uint32_t RowCount() const { return m_row_count; }
    bool HasRow(eRow row) const { return m_rows[row]; }
    float HullFraction() const { return m_hull; }
    float RequestedLevel() const { return m_requested_level; }
    float PresentOutput() const { return m_present_output; }
    const std::array<float, 3>& Shares() const { return m_shares; }
    const std::array<float, 3>& GaugeValues() const { return m_gauges; }
    const std::array<float, 3>& MarkerValues() const { return m_markers; }
    float HealthFraction() const { return m_health; }
    float ChargeFraction() const { return m_charge; }
    const FcString& StatusText() const { return m_status_text; }
    const FcString& Title() const { return m_title; }

    /// The holding of left or right on the item, for a frame of that many seconds.
    void ApplyHeld(uint32_t command, float seconds);
    /// The readouts and the detail rows, for a frame of that many seconds.
    void UpdateReadouts(float seconds);

private:
    static icShip* PlayerShip();
    static icReactor* PlayerReactor();
    void ListSystems(const icShip* ship);
    void StepSelection(int32_t step);
    void ShiftShare(uint32_t share, bool raise, float step);
    void BuildRows(const iiShipSystem* system);
    void BuildTitle(const icShip& ship);
    void GlideShares(float seconds);
    void FadeDetail();

    void DrawLamps() const;
    void DrawSelector() const;
    void DrawDetail() const;
    void DrawShares(float seconds);
    void DrawReactor() const;
    void DrawBottomRow(const icShip& ship) const;

    uint32_t m_cursor = IT_Reactor;
    float m_fade = 0;
    FcArray<uint32_t> m_systems;  ///< Identifiers of the ship's systems, in the ship's order.
    uint32_t m_selection = 0;
    uint32_t m_selected_id = 0;
    uint32_t m_shown_id = 0;
    float m_detail_fade = 0;

    float m_hull = 1;
    float m_heat = 0;
    float m_requested_level = 0;
    float m_power_store = 0;
    float m_present_output = kNoReactorOutput;
    std::array<float, 3> m_shares{1.0f / 3, 1.0f / 3, 1.0f / 3};
    std::array<float, 3> m_gauges{1.0f / 3, 1.0f / 3, 1.0f / 3};
    bool m_reactor_settled = false;
    std::array<bool, 3> m_gauge_settled{};
    std::array<float, 3> m_markers{1.0f / 3, 1.0f / 3, 1.0f / 3};
    std::array<float, 3> m_marker_position{-1, -1, 0};

    uint32_t m_row_count = 0;
    std::array<bool, RW_Count> m_rows{};
    float m_health = 0;
    float m_power_use = 0;
    float m_power = 0;
    float m_power_drain = 0;
    float m_charge = 0;
    float m_ammo = 0;
    float m_ammo_count = 0;
    bool m_on = false;
    FcString m_status_text;
    float m_heat_row = 0;
    FcString m_title;

    std::array<FcString, TX_Count> m_texts;
};
