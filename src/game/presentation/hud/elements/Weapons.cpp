/*
 * Fills the weapon panel in two stages. When the selected identifier changes, a rebuild turns the
 * weapon or link into a list of row identifiers and fixes the caption, the icon and the panel's
 * height; each frame then looks the rows up again and draws them by their present state. The icon
 * chosen at the rebuild also decides how ammunition is drawn, so the rebuild has to come before
 * any row. Each row has a slug counter that lives from frame to frame, and the drawing code
 * changes it through a reference.
 */
#include "game/presentation/hud/elements/Weapons.h"

#include <algorithm>
#include <array>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/elements/SystemState.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/WeaponLink.h"

ZELK_REGISTER(icHUDWeapons);

FcString icHUDWeapons::m_no_missiles_text;

namespace {

constexpr const char* kNoMissilesKey = "manifest_no_missiles_warning";
constexpr float kIconX = SystemState::kRow.icon_x;
constexpr float kTextX = SystemState::kRow.text_x;
constexpr float kBarWidth = 74;
constexpr uint32_t kBarStyle = 1;
constexpr float kIconPitch = 12;
constexpr uint32_t kMostCount = 999;
// A rolling counter counts steps, five to a round, so it reaches this limit just short of 2000
// rounds.
constexpr uint32_t kMostCounter = 9999;

/// Where the panel puts the parts of a row of ammunition, in pixels: across from the panel's left, and down
/// from the row's top. A weapon that reads as a percentage has a corner panel's row.
struct sWeaponsLayout {
    /// A row of ammunition hangs from a line a little below the row's top: the count and the warning stand a
    /// little above the line, the icons below it.
    float ammo_line_drop = 5;
    // Taken away from the line's height, while the icon drops are added. For a row at 16 the line
    // is at 21, the text at 19 and a slug icon at 31.
    float ammo_text_rise = 2;
    float warning_x = 4;
    float ammo_icon_x = 11;
    float slug_icon_drop = 10;
    float missile_icon_drop = 11;
    float count_x = 18;
};
constexpr sWeaponsLayout kLayout;

/// How a link's magazine stands, best first: the row shows the best of its magazines.
enum eMagazineState : uint32_t {
    // The order of the values matters: DrawLinkRow keeps the smallest it meets, and MS_None has to
    // stay last because it is the value the search starts from.
    MS_Loaded,
    MS_Offline,
    MS_UnderPowered,
    MS_BelowZero,
    MS_Empty,
    MS_Destroyed,
    MS_None,
};

eMagazineState StateOf(const icMagazine& magazine) {
    // Ammunition is counted only for a working magazine, so one that is off line never reads as
    // empty. Destruction is tested before the flags and wins over them.
    if (magazine.IsWorking())
        return magazine.AmmoCount() > 0 ? MS_Loaded : MS_Empty;
    if (magazine.IsDestroyed())
        return MS_Destroyed;
    if (magazine.Flags().IsSet(iiShipSystem::BelowZero))
        return MS_BelowZero;
    if (magazine.Flags().IsSet(iiShipSystem::UnderPowered))
        return MS_UnderPowered;
    return MS_Offline;
}

// Leaves a batch of triangles open: the caller adds its sprites and must then call End. The colour
// is not set here, so the caller sets it beforehand.
void BeginSprites() {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetAlpha(1);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(iiHUDElement::m_textures[iiHUDElement::TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    engine.Begin(FcGraphicsEngine::PT_Triangles);
}

}  // namespace

icHUDWeapons::icHUDWeapons() : iiHUDBlockElement(C_TopLeft) {
    m_mode_mask = kShownInEveryFlight;
    // The text is shared by all panels, so only a panel that finds it still empty looks it up.
    if (m_no_missiles_text.IsEmpty()) {
        const char* key = kNoMissilesKey;
        LocaliseTable(1, &key, &m_no_missiles_text);
        m_no_missiles_text.MakeUpperCase();
    }
    SetSize(kWidth, 0);
    m_caption.SetCursorShown(false);
}

void icHUDWeapons::Draw() {
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    uint32_t selected = 0;
    // The index is signed, so it is checked against zero before the cast; a negative one would
    // otherwise turn into a huge unsigned number. Without a HUD, a pilot or a valid index the
    // selection stays 0, which empties the panel.
    if (m_p_hud && pilot && pilot->CurrentWeaponIndex() >= 0 &&
        uint32_t(pilot->CurrentWeaponIndex()) < pilot->Weapons().Count())
        selected = pilot->Weapons()[uint32_t(pilot->CurrentWeaponIndex())];
    DrawFor(selected, FnTimeWin32::GameDeltaTimeSeconds());
}

void icHUDWeapons::DrawFor(uint32_t selected, float frame_seconds) {
    const iiShipSystem* weapon = FFind<iiShipSystem>(selected);
    // An identifier that no longer finds a system counts as no selection, so the panel also
    // empties when the selected weapon disappears.
    const uint32_t id = weapon ? selected : 0;
    if (id != m_current_id) {
        if (!Rebuild(weapon)) {
            m_caption.SetText({});
            m_items.Clear();
            SetSize(kWidth, 0);
        }
        // Stored even when the rebuild fails, so that a selection that cannot be shown is not
        // tried again every frame.
        m_current_id = id;
    }
    if (m_items.Count() == 0)
        return;
    DrawPanel();
    m_caption.Draw(S_Normal, kCaptionInset, kCaptionInset);
    DrawText(F_Small, S_Dim, kCaptionInset, kCaptionInset, m_caption.Text(), H_Left, V_Top);
    float y = kTitleHeight;
    for (uint32_t i = 0; i < m_items.Count(); ++i) {
        // The array grows before a reference into it is handed to the row; growing it while a row
        // held that reference could leave the reference dangling.
        if (i >= m_counters.Count())
            m_counters.SetSize(i + 1);
        const FcObject* item = FFind<FcObject>(m_items[i]);
        // An item that is no longer found matches neither cast and does not move y on, so the rows
        // after it close up.
        if (const auto* link = FCast<icWeaponLink>(item)) {
            DrawLinkRow(*link, y, m_counters[i], frame_seconds);
            y += kRowHeight;
        } else if (const auto* gun = FCast<iiWeapon>(item)) {
            DrawWeaponRow(*gun, y, m_counters[i], frame_seconds);
            y += kRowHeight;
        }
    }
    EndPanel();
}

bool icHUDWeapons::Rebuild(const FcObject* weapon) {
    // Returns with the old rows still in place; clearing them is up to DrawFor.
    if (!weapon)
        return false;
    m_items.Clear();
    m_counters.Clear();
    const iiWeapon* representative = nullptr;
    uint32_t representative_row = 0;
    if (const auto* single = FCast<iiWeapon>(weapon)) {
        m_items.Add(single->ID());
        representative = single;
    } else if (const auto* link = FCast<icWeaponLink>(weapon)) {
        iiWeapon* lead = link->LeadWeapon();
        // The lead weapon decides for the whole link: a magazine makes it a single row that holds
        // the link's own identifier, anything else gives each member a row.
        if (FCast<icMagazine>(lead)) {
            m_items.Add(link->ID());
            representative = lead;
        } else {
            for (uint32_t i = 0; i < link->WeaponCount(); ++i) {
                const iiWeapon* member = link->Weapon(i);
                if (!member)
                    continue;
                // Read before the member is added, so it is the row the lead is about to get. The
                // loop index would not do, since empty places in the link are skipped.
                if (member == lead)
                    representative_row = m_items.Count();
                m_items.Add(member->ID());
                m_counters.SetSize(m_items.Count());
                // Starts the counter at its resting value, so that it does not roll on being
                // selected: 40 rounds start at 200.
                if (const auto* slugs = FCast<icSlugThrower>(member))
                    m_counters[m_items.Count() - 1] = float(slugs->AmmoCount()) * kCounterSteps;
            }
            representative = lead;
        }
    } else {
        return false;
    }
    m_counters.SetSize(std::max(m_counters.Count(), m_items.Count()));

    if (representative) {
        // One weapon sets the icon, the caption and the rolling for every row: the single weapon
        // itself, or the link's lead.
        bool percentage = false;
        unsigned int value = 0;
        representative->GetHUDInfo(percentage, value);
        // Cleared first, because the setting would otherwise carry over from the weapon selected
        // before.
        m_show_rate = false;
        if (percentage) {
            m_icon = kPercentIcon;
        } else if (const auto* slugs = FCast<icSlugThrower>(representative)) {
            m_icon = kSlugIcon;
            m_show_rate = slugs->MaxAmmoCount() >= kRollingMagazine;
            if (m_show_rate) {
                // The gun's refire delay, stretched or shortened by its share of power.
                m_roll_rate = slugs->RefireDelay();
                // A single slug thrower gets its starting value here, in row 0; the loop above
                // does it only for members of a link.
                if (representative_row < m_counters.Count())
                    m_counters[representative_row] = float(slugs->AmmoCount()) * kCounterSteps;
            }
        } else {
            m_icon = kMissileIcon;
        }
        FcString caption = FcLocalisedText::Instance().Field(representative->Name());
        caption.MakeUpperCase();
        m_caption.SetText(caption);
    } else {
        m_caption.SetText({});
    }
    // Two rows make a height of 2 * 32 + 16 = 80.
    SetSize(kWidth, float(m_items.Count()) * kRowHeight + kTitleHeight);
    return true;
}

void icHUDWeapons::DrawWeaponRow(const iiWeapon& weapon, float y, float& counter, float frame_seconds) const {
    FcGraphicsEngine::Instance().SetColour(kOrange);
    if (!weapon.IsWorking()) {
        SystemState::DrawFailure(weapon, kIconX, y, kTextX, H_Left);
        return;
    }
    bool percentage = false;
    unsigned int value = 0;
    weapon.GetHUDInfo(percentage, value);
    // The value is in hundredths: 75 becomes 0.75, which fills three quarters of the bar and is
    // written as 75%.
    if (percentage)
        DrawPercentRow(y, float(value) * 0.01f);
    else
        DrawAmmoRow(y, value, counter, frame_seconds);
}

void icHUDWeapons::DrawPercentRow(float y, float fraction) {
    FcGraphicsEngine::Instance().SetColour(kOrange);
    BeginSprites();
    AddSprite(kIconX, y + SystemState::kRow.icon_drop, kPercentIcon);
    FcGraphicsEngine::Instance().End();
    DrawSegmentBar(kTextX, y + SystemState::kRow.bar_drop, kBarWidth, fraction, kBarStyle, false);
    DrawText(F_Small, S_Bright, kTextX, y + SystemState::kRow.figure_drop,
             FcString::Formatted("%d%%", FTruncate(fraction * 100)));
}

void icHUDWeapons::DrawLinkRow(const icWeaponLink& link, float y, float& counter, float frame_seconds) const {
    FcGraphicsEngine::Instance().SetColour(kOrange);
    eMagazineState state = MS_None;
    uint32_t rounds = 0;
    for (uint32_t i = 0; i < link.WeaponCount(); ++i) {
        const auto* magazine = FCast<icMagazine>(link.Weapon(i));
        if (!magazine)
            continue;
        const eMagazineState member = StateOf(*magazine);
        // The smallest value is the best state. One magazine with 4 rounds, one empty and one
        // destroyed give MS_Loaded and 4 rounds, so a failure shows only when no magazine of the
        // link works.
        state = std::min(state, member);
        if (member == MS_Loaded)
            rounds += magazine->AmmoCount();
    }
    switch (state) {
        case MS_Loaded: DrawAmmoRow(y, rounds, counter, frame_seconds); break;
        case MS_Empty: DrawAmmoRow(y, 0, counter, frame_seconds); break;
        case MS_Offline:
            SystemState::DrawFailure(SystemState::kOffline, m_contact_texts[CT_Offline], kIconX, y, kTextX, H_Left);
            break;
        case MS_UnderPowered:
            SystemState::DrawFailure(SystemState::kUnderPowered, m_contact_texts[CT_Offline], kIconX, y, kTextX,
                                     H_Left);
            break;
        case MS_BelowZero:
            SystemState::DrawFailure(SystemState::kBelowZero, m_contact_texts[CT_Offline], kIconX, y, kTextX, H_Left);
            break;
        case MS_Destroyed:
            SystemState::DrawFailure(SystemState::kOffline, m_contact_texts[CT_Destroyed], kIconX, y, kTextX, H_Left);
            break;
        // No member is a magazine, so the row stays blank, though DrawFor still leaves its height
        // free.
        case MS_None: break;
    }
}

FcString icHUDWeapons::CountText(uint32_t count) {
    // Padded to three digits: 7 gives x007, and 1200 is held at x999.
    return FcString::Formatted("x%03d", int32_t(std::min(count, kMostCount)));
}

FcString icHUDWeapons::CounterText(uint32_t shown) {
    return FcString::Formatted("x%04d", int32_t(std::min(shown, kMostCounter)));
}

void icHUDWeapons::DrawAmmoRow(float y, uint32_t count, float& counter, float frame_seconds) const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(kOrange);
    const float row = y + kLayout.ammo_line_drop;
    // Having no rounds comes before any choice of icon, so slugs and missiles share the warning.
    // The counter is left as it was.
    if (count == 0) {
        if (SystemState::IsBlinkOn())
            DrawText(F_Large, S_Bright, kLayout.warning_x, row - kLayout.ammo_text_rise, m_no_missiles_text, H_Left,
                     V_Top);
        return;
    }
    if (m_icon == kSlugIcon) {
        BeginSprites();
        AddSprite(kLayout.ammo_icon_x, row + kLayout.slug_icon_drop, kSlugIcon);
        engine.End();
        uint32_t shown = count;
        if (m_show_rate) {
            // The counter rolls down a step at a time after a shot, and jumps to any bigger change.
            const float target = kCounterSteps * float(count);
            // Only a drop of up to one round rolls. With a refire delay of 0.5 and frames of 0.1
            // seconds, going from 61 rounds to 60 takes the counter from 305 to 300 by 1 a frame.
            // Going from 60 to 58 sets the target to 290, more than 5 away, so it jumps. The test
            // of the rate also keeps the division from being by zero.
            if (counter > target && counter <= target + kCounterSteps && m_roll_rate > 0)
                counter -= frame_seconds * kCounterSteps / m_roll_rate;
            else if (counter > target)
                counter = target;
            // Catches a roll that overshoots in a long frame, and lifts the counter at once when
            // rounds are added.
            if (counter < target)
                counter = target;
            // The reading is in steps, not rounds: at rest, 60 rounds show as x0300.
            shown = uint32_t(std::min(FTruncate(counter), int32_t(kMostCounter)));
        }
        DrawText(F_Large, S_Normal, kLayout.count_x, row - kLayout.ammo_text_rise, CounterText(shown));
        return;
    }
    BeginSprites();
    // Six rounds draw six icons, the last at 11 + 5 * 12 = 71; seven draw one icon with x007
    // beside it.
    const uint32_t icons = count <= kMostIcons ? count : 1;
    for (uint32_t k = 0; k < icons; ++k)
        AddSprite(kLayout.ammo_icon_x + kIconPitch * float(k), row + kLayout.missile_icon_drop, kMissileIcon);
    engine.End();
    if (count > kMostIcons)
        DrawText(F_Large, S_Normal, kLayout.count_x, row - kLayout.ammo_text_rise, CountText(count));
}
