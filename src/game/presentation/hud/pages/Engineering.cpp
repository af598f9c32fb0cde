/*
 * Shows the state of the player's ship on a HUD page and lets the player split power three ways,
 * set the reactor's level and switch systems on and off. A command moves the cursor or acts at
 * once, while a held left or right is applied in DrawPage, scaled by the frame's time. DrawPage
 * then samples the ship into members and draws from them, so the order of its calls matters.
 * Systems are kept by ID and looked up at each use, so one that has gone is found as null. The
 * split itself lives in statics of iiShipSystem; the page's copies glide after it.
 */
#include "game/presentation/hud/pages/Engineering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Capacitor.h"
#include "game/sims/systems/Reactor.h"
#include "game/sims/weapons/BeamProjector.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Magazine.h"
#include "game/sims/weapons/Turret.h"
#include "game/world/factions/Faction.h"

ZELK_REGISTER(icHUDEngineering);

namespace {

// The texts are fetched from m_texts by their TX_ number, so the keys must stand in the order of
// that enumeration.
constexpr const char* kTextKeys[icHUDEngineering::TX_Count] = {
    "hud_engineering_iff",
    "hud_engineering_resettri",
    "hud_engineering_general_enabled",
    "hud_engineering_general_disabled",
    "hud_engineering_powerpod_enabled",
    "hud_engineering_powerpod_disabled",
};
constexpr const char* kPageName = "hud_menu_eng";

/// Where the page puts its parts, in pixels of a 640 by 480 screen; the bottom row alone stretches with the screen.
struct sEngineeringLayout {
    // The ship's name and allegiance, and the three warning lamps under it.
    float title_x = 20, title_y = 63;
    float lamp_y = 108;
    std::array<float, 3> lamp_x{39, 74, 109};
    // The system selector: its two arrows stand where the first two lamps do, with short ticks that join them to
    // each other, to the name's panel and the panel to the detail frame.
    float selector_y = 150;
    float selector_panel_x = 109, selector_panel_width = 298;
    // Each pair is the start and end of one tick across the screen; DrawSelector draws them all at
    // one height.
    std::array<std::array<float, 2>, 3> selector_ticks{{{55, 60}, {90, 95}, {421, 426.75f}}};
    float selector_tick_drop = 1;
    // The chosen system's detail panel, centred on one height; its frame reaches a little above the first row and
    // past the last, and the on/off line sits a little above where the next row would go.
    float detail_x = 440, detail_centre = 160, detail_width = 155;
    float row_pitch = 35, row_gauge_length = 138, row_text_x = 469, row_text_drop = 1;
    float detail_padding = 20, detail_frame_rise = 9;
    float status_x = 443, status_rise = 8;
    // The three shares, their reset button, and the triangle whose marker shows the same split.
    float shares_x = 35;
    std::array<float, 3> shares_y{212, 247, 282};
    float share_length = 217;
    float reset_y = 317, reset_width = 209;
    float triangle_left = 275, triangle_top = 192, triangle_right = 430, triangle_bottom = 347;
    // This is 155 / 256. The triangle is 155 pixels each way, so on a texture 256 across one texel
    // falls on one pixel.
    float triangle_texels = 0.60546875f;
    /// The corners of the first, second and third share in the triangle's own space.
    std::array<std::array<float, 2>, 3> corners{{{349, 218.68f}, {415, 332.995f}, {283, 332.995f}}};
    /// From the triangle's own space to the screen, measured from its bottom right corner.
    float marker_scale_x = 0.85f, marker_scale_y = 0.9f, marker_origin_x = 281, marker_origin_y = 198;
    // The reactor's level, with a tick to the readout of the output it asks for.
    float reactor_y = 362, reactor_length = 379;
    std::array<float, 2> reactor_tick{420, 427};
    float readout_x = 440, readout_width = 152, readout_text_x = 516;
    // The bottom row: four gauges with gaps between them, across the screen less its margins. The systems' lights
    // run in two rows inside the second gauge, starting just before its frame and ending short of its end.
    float bottom_y = 421, bottom_light_y = 433, light_pitch = 7;
    float bottom_margins = 70, bottom_gap = 32;
    float light_lead = 2, light_end = 8, light_centre = 4;
    // The frame drawn in developer mode round where the page may draw.
    float guide_left = 8, guide_top = 32, guide_right = 632, guide_bottom = 448;
};
constexpr sEngineeringLayout kLayout;

// Sprites and gauge styles, by their numbers in the HUD's sprite table.
constexpr uint32_t kLampInOrder = 52, kLampInOrderDecoration = 16, kLampWarningDecoration = 13;
constexpr uint32_t kHullIcon = 65, kHeatIcon = 62, kPowerIcon = 63, kBrightnessIcon = 64;
constexpr uint32_t kArrowIdle = 24, kArrowOnItem = 8, kArrowHeld = 9;
// Indexed by the detail row's number, as are kRowAlarms and the values in DrawDetail; a new row
// needs an entry in all three.
constexpr std::array<uint32_t, 5> kRowIcons{65, 63, 62, 69, 79};
constexpr std::array<uint32_t, 3> kShareIcons{66, 67, 68};
constexpr uint32_t kResetIcon = 70;
constexpr uint32_t kMarkerSprite = 45;
constexpr uint32_t kLightSprite = 18;
constexpr uint32_t kReadoutLeftCap = 40, kReadoutRightCap = 41;
constexpr uint32_t kRowGaugeStyle = 1, kWideGaugeStyle = 3;

// Where each gauge starts to warn: the detail rows below a share, the bottom row's hull below it and its heat and
// brightness above it.
constexpr std::array<float, 5> kRowAlarms{0.3f, 0.25f, 0, 0, 0};
constexpr float kHullAlarm = 0.2f, kHeatAlarm = 0.75f, kBrightnessAlarm = 0.8f;
/// The bottom row's heat reads a little lower than the lamp's.
constexpr float kBottomHeatScale = 0.75f;
/// Turns of the triangle's marker per millisecond, and the tremor's rates of the three shares in half turns a second.
constexpr double kMarkerSpin = 0.0005;
// The rates differ so that the three gauges do not tremble in step: a full swing takes 2 seconds,
// 1.25 seconds and about 1.54 seconds.
constexpr std::array<float, 3> kTremorRates{1, 1.6f, 1.3f};
constexpr float kGuideAlpha = 0.3f;
/// The guide shows only on the screen that the layout is worked for.
constexpr int32_t kGuideScreenWidth = 640, kGuideScreenHeight = 480;
/// Above this the reactor's gauge shows its full mark.
constexpr float kReactorFullMark = 0.99f;
/// The bottom row's gauges share the width between its margins, with a gap between each two.
constexpr float kBottomGauges = 4;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

/// Neither empty nor full: only such a gauge trembles.
bool IsPartFull(float level) {
    // The tolerance at both ends keeps a gauge still when only rounding parts it from 0 or 1.
    return level > kTolerance && level < 1 - kTolerance;
}

// `below` tells on which side of the alarm level the gauge warns. With an alarm of 0 and `below`
// set, no level from 0 to 1 lies past it, which is how a gauge without a warning is made.
iiHUDElement::sGauge Gauge(float x, float y, float length, uint32_t style, bool capped, uint32_t icon, bool lit,
                           float alarm, bool below = true) {
    iiHUDElement::sGauge gauge;
    gauge.x = x;
    gauge.y = y;
    gauge.length = length;
    gauge.style = style;
    gauge.capped = capped;
    gauge.icon = icon;
    gauge.lit = lit;
    gauge.colour = iiHUDElement::kGreen;
    gauge.alarm_level = alarm;
    gauge.alarm_below = below;
    return gauge;
}

void Line(float x1, float y1, float x2, float y2) {
    FcGraphicsEngine& engine = Engine();
    // Clears the texture that earlier drawing may have left set. Colour and alpha are not touched
    // here, so the caller sets them first.
    engine.SetTextureImage(nullptr);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    engine.AddVertex(x1, y1, iiHUDElement::kDepth);
    engine.AddVertex(x2, y2, iiHUDElement::kDepth);
    engine.End();
}

/// The charge a system stores over the capacity it is made with; false for one that stores none.
bool StoredCharge(const iiShipSystem& system, float& fraction) {
    // The kinds are tried in turn and the first that fits gives the charge. `fraction` is written
    // only when the result is true, so a caller must not read it otherwise.
    float stored = 0;
    if (const auto* capacitor = FCast<icCapacitor>(&system))
        stored = capacitor->Charge();
    else if (const auto* cannon = FCast<icCannon>(&system))
        stored = cannon->StoredEnergy();
    else if (const auto* beam = FCast<icBeamProjector>(&system))
        stored = beam->StoredEnergy();
    else if (const auto* turret = FCast<icTurret>(&system))
        stored = turret->StoredEnergy();
    else if (const auto* lda = FCast<icPlayerLDA>(&system))
        stored = lda->Energy();
    else
        return false;
    // The clamp keeps a store that holds more than its capacity at a full gauge.
    fraction = FClamp01(ReadoutFraction(stored, system.Property("capacity").Float()));
    return true;
}

}  // namespace

icHUDEngineering::icHUDEngineering() : iiHUDMenuElement("hud_menu_engineering", false, false) {
    // The page's menu node takes its caption from this name when it is bound, and the cancel
    // command puts the same key back.
    SetName(kPageName);
    LocaliseTable(TX_Count, kTextKeys, m_texts.data());
}

icHUDEngineering::~icHUDEngineering() = default;

// Gives null when there is no pilot, the pilot has no ship, or the ship has been killed. Callers
// ask again each time and hold no pointer between frames.
icShip* icHUDEngineering::PlayerShip() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    icShip* ship = pilot ? pilot->Ship() : nullptr;
    return ship && !ship->IsKilled() ? ship : nullptr;
}

icReactor* icHUDEngineering::PlayerReactor() {
    const icShip* ship = PlayerShip();
    return ship ? ship->Reactor() : nullptr;
}

// An ID of 0 stands for no selection, which is what ListSystems leaves for a ship without systems.
iiShipSystem* icHUDEngineering::SelectedSystem() const {
    return FFind<iiShipSystem>(m_selected_id);
}

// Differs from the selected system while the detail panel is still fading out after the selection
// has moved.
iiShipSystem* icHUDEngineering::ShownSystem() const {
    return FFind<iiShipSystem>(m_shown_id);
}

// Collects IDs and not pointers, so that the list may outlive a system in it. It is made once each
// time the page opens.
void icHUDEngineering::ListSystems(const icShip* ship) {
    m_systems.Clear();
    if (ship) {
        for (FcSubsim* subsim : ship->SubsimArray()) {
            // Programs and mount points are subsims too, but no systems.
            if (FCast<iiShipSystem>(subsim))
                m_systems.Add(subsim->ID());
        }
    }
    // The index and both IDs are reset together. With the shown ID equal to the selected one,
    // FadeDetail has no old system to fade out first.
    m_selection = 0;
    m_selected_id = m_systems.IsEmpty() ? 0 : m_systems[0];
    m_shown_id = m_selected_id;
}

void icHUDEngineering::OnActivate() {
    PrepareActivate();
    m_fade = 0;
    m_cursor = IT_Reactor;
    ListSystems(PlayerShip());
    for (uint32_t i = 0; i < 3; ++i) {
        // Gauges and markers start at the present split, so they do not glide in from the values
        // of the page's last showing.
        m_shares[i] = iiShipSystem::m_tri_position[i];
        m_gauges[i] = m_shares[i];
        m_markers[i] = m_shares[i];
    }
}

void icHUDEngineering::StepSelection(int32_t step) {
    const uint32_t count = m_systems.Count();
    if (count == 0)
        return;
    // Walk round the list past systems that have gone since it was made.
    uint32_t index = m_selection;
    // At most one full round is tried, so the walk ends even if every system has gone. The last
    // try is the present entry itself; if that has gone too, the selection stays as it was.
    for (uint32_t tried = 0; tried < count; ++tried) {
        // The count is added before 1 is taken away because the index is unsigned. With 5 systems,
        // a step back from 0 gives (0 + 5 - 1) % 5 = 4, the last one.
        index = step < 0 ? (index + count - 1) % count : (index + 1) % count;
        if (FFind<iiShipSystem>(m_systems[index])) {
            m_selection = index;
            m_selected_id = m_systems[index];
            return;
        }
    }
}

void icHUDEngineering::OnCommand(uint32_t command) {
    switch (command) {
        case iiHUDMenuNode::MC_Up: m_cursor = m_cursor == 0 ? IT_Count - 1 : m_cursor - 1; break;
        case iiHUDMenuNode::MC_Down: m_cursor = m_cursor + 1 >= IT_Count ? 0 : m_cursor + 1; break;
        // These act here only on the system selector, one system for each command. On the shares
        // and the reactor they work for as long as they are held, through ApplyHeld.
        case iiHUDMenuNode::MC_Left:
        case iiHUDMenuNode::MC_Right:
            if (m_cursor == IT_Systems)
                StepSelection(command == iiHUDMenuNode::MC_Left ? -1 : 1);
            break;
        case iiHUDMenuNode::MC_Select:
            if (m_cursor == IT_Systems) {
                // A system that has gone or cannot be switched ignores the command.
                if (iiShipSystem* system = SelectedSystem(); system && system->IsSwitchable()) {
                    if (system->IsOn())
                        system->TurnOff();
                    else
                        system->TurnOn();
                }
            } else if (m_cursor == IT_Reset) {
                iiShipSystem::SetTRIPosition(1.0f / 3, 1.0f / 3, 1.0f / 3);
            }
            break;
        case iiHUDMenuNode::MC_Cancel:
            GoBack();
            // The caption may have been changed while the page was showing; a page without a node
            // has nothing to put back.
            if (icHUDPageNode* node = Node())
                node->SetCaptionKey(kPageName);
            break;
        default: break;
    }
}

// Moves one share by up to `step` and makes up for it with the other two, so that the sum of the
// three is kept. It works on a copy and hands over all three at once, since a half-changed split
// would not add up.
void icHUDEngineering::ShiftShare(uint32_t share, bool raise, float step) {
    std::array<float, 3> shares{iiShipSystem::m_tri_position[0], iiShipSystem::m_tri_position[1],
                                iiShipSystem::m_tri_position[2]};
    float& a = shares[share];
    // The other two in their own order: for the second share, the first and then the third.
    float* first = share == 0 ? &shares[1] : &shares[0];
    float* second = share == 2 ? &shares[1] : &shares[2];
    if (raise) {
        // The other two give in proportion to what they hold. If they hold nothing there is
        // nothing to take, and the division below would be by zero.
        const float rest = *first + *second;
        if (rest <= 0)
            return;
        // Raising the first of 0.5, 0.3 and 0.2 by 0.1 takes 0.1 * 0.3 / 0.5 = 0.06 from the
        // second and the remaining 0.04 from the third, leaving 0.6, 0.24 and 0.16.
        const float d = std::min(step, 1 - a);
        a += d;
        const float from_first = d * *first / rest;
        *first -= from_first;
        *second -= d - from_first;
    } else {
        // What is given up is halved between the other two, whatever they hold, so shares that
        // stand at zero can grow again. Taking 0.1 from 0.6 adds 0.05 to each.
        const float d = std::min(step, a);
        a -= d;
        *first += d / 2;
        *second += d / 2;
    }
    iiShipSystem::SetTRIPosition(shares[0], shares[1], shares[2]);
}

// Called for each frame in which a command is held. The step grows with the frame's time, so the
// speed of the change does not depend on the frame rate.
void icHUDEngineering::ApplyHeld(uint32_t command, float seconds) {
    if (command != iiHUDMenuNode::MC_Left && command != iiHUDMenuNode::MC_Right)
        return;
    const bool raise = command == iiHUDMenuNode::MC_Right;
    const float step = kHoldRate * seconds;
    // The three share items must follow one another in the cursor's numbering, in the order of the
    // shares, because the difference is used as the share's index.
    if (m_cursor >= IT_Propulsion && m_cursor <= IT_Defence) {
        ShiftShare(m_cursor - IT_Propulsion, raise, step);
    } else if (m_cursor == IT_Reactor) {
        // Without a reactor there is no level to move.
        if (icReactor* reactor = PlayerReactor())
            reactor->SetRampTarget(std::clamp(reactor->RampTarget() + (raise ? step : -step), 0.0f, 1.0f));
    }
}

// Works out which rows the detail panel has and their values. Without a system the count stays 0,
// and DrawDetail then draws nothing at all.
void icHUDEngineering::BuildRows(const iiShipSystem* system) {
    m_rows.fill(false);
    m_row_count = 0;
    if (!system)
        return;
    // Flag and count change together, since DrawDetail takes the panel's height from the count and
    // its rows from the flags. Adding a row twice would make the panel too tall.
    auto add = [this](eRow row) {
        m_rows[row] = true;
        ++m_row_count;
    };
    add(RW_Health);
    // A system without hit points counts as whole, which also avoids dividing by zero.
    m_health = system->MaxHitPoints() > 0 ? FClamp01(system->HitPoints() / system->MaxHitPoints()) : 1;
    if (system->Power() > 0) {
        add(RW_Power);
        m_power_use = ReadoutFraction(system->PowerDrain(), system->Power());
        m_power = std::max(system->Power(), 0.0f);
        m_power_drain = std::max(system->PowerDrain(), 0.0f);
    }
    if (StoredCharge(*system, m_charge))
        add(RW_Charge);
    // The -1 marks a system that carries no ammunition. An empty magazine has a count of 0 and so
    // still gets its row.
    float count = -1;
    float maximum = 0;
    if (const auto* slugs = FCast<icSlugThrower>(system)) {
        count = float(slugs->AmmoCount());
        maximum = float(slugs->MaxAmmoCount());
    } else if (const auto* magazine = FCast<icMagazine>(system)) {
        count = float(magazine->AmmoCount());
        maximum = float(magazine->MaxAmmoCount());
    }
    if (count >= 0) {
        add(RW_Ammunition);
        m_ammo = FClamp01(ReadoutFraction(count, maximum));
        m_ammo_count = count;
    }
    const float heat_rate = system->MaxHeatRate();
    // Both figures are divisors in the row's value, so the row exists only when both are above
    // zero.
    if (heat_rate > 0 && system->Power() > 0) {
        add(RW_Heat);
        // The share of the greatest heat rate is scaled by the share of power in use: half the
        // heat rate at 80% of the power reads 0.5 * 0.8 = 0.4.
        m_heat_row = FiniteOrZero(system->HeatRate() / heat_rate * (system->PowerDrain() / system->Power()));
    }
    if (system->IsSwitchable()) {
        m_on = system->IsOn();
        // A reactor gets a status line only if it has a power pod, and the line then speaks of the
        // pod. Other switchable systems get the general text.
        if (const auto* reactor = FCast<icReactor>(system)) {
            if (reactor->HasPowerPod()) {
                add(RW_Status);
                m_status_text = m_texts[m_on ? TX_PowerPodOn : TX_PowerPodOff];
            }
        } else {
            add(RW_Status);
            m_status_text = m_texts[m_on ? TX_GeneralOn : TX_GeneralOff];
        }
    }
}

// Moves the gauges and the markers towards the true split, each set at its own speed.
void icHUDEngineering::GlideShares(float seconds) {
    auto glide = [this](std::array<float, 3>& values, float step) {
        float distance = 0;
        for (uint32_t i = 0; i < 3; ++i)
            distance += std::fabs(m_shares[i] - values[i]);
        // Snaps to the target once it is within one step. This also catches a distance of zero
        // before it becomes a divisor below.
        if (distance <= step) {
            values = m_shares;
            return;
        }
        for (uint32_t i = 0; i < 3; ++i) {
            const float difference = m_shares[i] - values[i];
            // The step is shared out by how far each value has to go, so all three arrive
            // together. With 0.3, 0.2 and 0.1 to go and a step of 0.06, they move by 0.03, 0.02
            // and 0.01.
            values[i] = FApproach(values[i], m_shares[i], step * std::fabs(difference) / distance);
        }
    };
    glide(m_gauges, kGaugeGlide * seconds);
    glide(m_markers, kMarkerGlide * seconds);
}

void icHUDEngineering::UpdateReadouts(float seconds) {
    // Without a ship the method leaves every reading as it was, so the parts of the page that are
    // still drawn show the last figures.
    const icShip* ship = PlayerShip();
    if (!ship)
        return;
    m_hull = ship->MaxHitPoints() > 0 ? FiniteOrZero(ship->HitPoints() / ship->MaxHitPoints()) : 1;
    m_heat = std::min(
        FiniteOrZero((ship->InternalHeat() + ship->ExternalHeat()) / icShip::m_heat_damage_threshold) * kHeatScale,
        1.0f);
    if (const icReactor* reactor = ship->Reactor()) {
        // A level or an output that is not finite reads as none, rather than as "nan MW" and a marker off the gauge.
        m_requested_level = FClamp01(reactor->RampTarget());
        m_present_output = FiniteOrZero(reactor->OutputPower());
        // Settled means that the reactor's level has reached the one asked for; only then does
        // DrawReactor let the gauge tremble.
        m_reactor_settled = std::fabs(reactor->RampLevel() - reactor->RampTarget()) <= kTolerance;
    } else {
        m_requested_level = 0;
        m_present_output = kNoReactorOutput;
        m_reactor_settled = false;
    }
    m_power_store = ship->Power();
    for (uint32_t i = 0; i < 3; ++i) {
        // The true split must be read before GlideShares, which takes it as its target. Whether a
        // gauge has settled is judged by where it stood before this frame's glide.
        m_shares[i] = iiShipSystem::m_tri_position[i];
        m_gauge_settled[i] = std::fabs(m_gauges[i] - m_shares[i]) <= kSettledShare;
    }
    GlideShares(seconds);
    BuildRows(ShownSystem());
}

// Fades the old system out completely before the new one takes its place, so their rows never mix.
// On the frame of the change the rows still belong to the old system, as they were built earlier,
// but the alpha is 0 by then.
void icHUDEngineering::FadeDetail() {
    // A system that has gone leaves the panel empty until the selection moves on to one that is there.
    if (m_shown_id == m_selected_id) {
        m_detail_fade = std::min(m_detail_fade + kDetailFadeStep, 1.0f);
    } else {
        m_detail_fade = std::max(m_detail_fade - kDetailFadeStep, 0.0f);
        if (m_detail_fade <= 0)
            m_shown_id = m_selected_id;
    }
}

// Puts together the type, the name in quotation marks and, for a ship with a faction, the
// allegiance in brackets. A ship without a type name starts straight at the quotation mark, with
// no space before it.
void icHUDEngineering::BuildTitle(const icShip& ship) {
    FcLocalisedText& texts = FcLocalisedText::Instance();
    m_title = ship.TypeName().IsEmpty() ? FcString() : texts.Field(ship.TypeName());
    if (!m_title.IsEmpty())
        m_title += " ";
    m_title.AppendFormat("\"%s\"", texts.Field(ship.Name()).CString());
    if (const icFaction* faction = ship.Faction()) {
        m_title += " [";
        m_title += m_texts[TX_IFF];
        m_title += texts.Field(faction->Name());
        m_title += "]";
    }
    // Done last so that it covers every part joined above.
    m_title.MakeUpperCase();
}

void icHUDEngineering::DrawPage() {
    iiHUDMenuElement::DrawPage();
    FcGraphicsEngine& engine = Engine();
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    if (FcDeveloperMode::IsEnabled() && m_screen_width == kGuideScreenWidth && m_screen_height == kGuideScreenHeight) {
        engine.SetTextureImage(nullptr);
        engine.SetColour(kGreen);
        engine.SetAlpha(kGuideAlpha);
        engine.DrawRect(kLayout.guide_left, kLayout.guide_top, kLayout.guide_right, kLayout.guide_bottom);
    }
    // Remembered for the whole method: m_fade may reach 1 just below, yet the state pushed in this
    // frame still has to be popped at the end.
    const bool fading = m_fade < 1;
    if (fading) {
        // The fade grows by the seconds that pass, so the page takes one second to appear.
        m_fade = std::min(m_fade + seconds, 1.0f);
        engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
        engine.SetGlobalAlpha(m_fade);
    }
    DrawPageBacking(kTitleBottom);
    if (m_p_hud && m_p_hud->IsCommandHeld() && !m_p_hud->IsMenuLocked())
        ApplyHeld(m_p_hud->HeldCommand(), seconds);
    // Comes after the held command, so that a change shows in the same frame, and before
    // FadeDetail and the drawing, which use what it samples.
    UpdateReadouts(seconds);
    FadeDetail();
    // The title and the bottom row need the ship itself and are left out without one; the other
    // parts get by with the sampled figures.
    const icShip* ship = PlayerShip();
    if (ship) {
        BuildTitle(*ship);
        engine.SetColour(kGreen);
        DrawText(F_Medium, S_Dim, kLayout.title_x, kLayout.title_y, m_title);
    }
    DrawLamps();
    DrawSelector();
    DrawDetail();
    DrawShares(seconds);
    DrawReactor();
    if (ship)
        DrawBottomRow(*ship);
    if (fading)
        engine.Pop();
}

void icHUDEngineering::DrawLamps() const {
    FcGraphicsEngine& engine = Engine();
    // The order is hull, heat and stored power, the same as in the icons and the lamps' places.
    // The last one warns only when the store is empty.
    const std::array<bool, 3> warnings{m_hull < kLowHull, m_heat >= kHighHeat, m_power_store <= 0};
    const std::array<uint32_t, 3> icons{kHullIcon, kHeatIcon, kPowerIcon};
    for (uint32_t i = 0; i < 3; ++i) {
        engine.SetColour(warnings[i] ? kOrange : kGreen);
        engine.SetAlpha(1);
        BeginSprites(TX_Sprites, false);
        if (warnings[i])
            AddIconSprite(kLayout.lamp_x[i], kLayout.lamp_y, icons[i], kLampWarningDecoration);
        else
            AddIconSprite(kLayout.lamp_x[i], kLayout.lamp_y, kLampInOrder, kLampInOrderDecoration);
        engine.End();
    }
}

void icHUDEngineering::DrawSelector() const {
    FcGraphicsEngine& engine = Engine();
    const bool on_item = m_cursor == IT_Systems;
    const bool held = m_p_hud && m_p_hud->IsCommandHeld() && on_item;
    auto arrow_decoration = [&](uint32_t command) {
        if (!on_item)
            return kArrowIdle;
        // `held` is false when there is no HUD, so the pointer is not followed in that case.
        return held && m_p_hud->HeldCommand() == command ? kArrowHeld : kArrowOnItem;
    };
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, false);
    AddIconSprite(kLayout.lamp_x[0], kLayout.selector_y, SP_ArrowLeft, arrow_decoration(iiHUDMenuNode::MC_Left));
    AddIconSprite(kLayout.lamp_x[1], kLayout.selector_y, SP_ArrowRight, arrow_decoration(iiHUDMenuNode::MC_Right));
    engine.End();
    // Stays empty if the selected system has gone, and the panel is then drawn without a name. The
    // name changes as soon as the selection does, ahead of the detail panel, which fades first.
    FcString name;
    if (const iiShipSystem* system = SelectedSystem()) {
        name = FcLocalisedText::Instance().Field(system->Name());
        name.MakeUpperCase();
    }
    DrawTextPanel(kLayout.selector_panel_x, kLayout.selector_y, name, SP_None, kGreen, PM_Right, on_item,
                  kLayout.selector_panel_width);
    engine.SetColour(kGreen);
    engine.SetAlpha(on_item ? 1 : kUnlitAlpha);
    const float tick_y = kLayout.selector_y + kLayout.selector_tick_drop;
    for (const auto& [from, to] : kLayout.selector_ticks)
        Line(from, tick_y, to, tick_y);
}

void icHUDEngineering::DrawDetail() const {
    if (m_row_count == 0)
        return;
    FcGraphicsEngine& engine = Engine();
    const bool lit = m_cursor == IT_Systems;
    // Three rows give 2 * 35 + 20 = 90 pixels; centred on 160, the first row lies at 115 and the
    // frame starts 9 higher, at 106. The status line counts as a row here.
    const float height = float(m_row_count - 1) * kLayout.row_pitch + kLayout.detail_padding;
    const float top = kLayout.detail_centre - height / 2;
    DrawFrame(kLayout.detail_x, top - kLayout.detail_frame_rise, kLayout.detail_width, height, lit);
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    // Multiplied into the alpha in force so that the page's own fade still applies. The frame is
    // drawn before this and does not fade with its rows.
    engine.SetGlobalAlpha(engine.GlobalAlpha() * m_detail_fade);
    // Must stand in the order of the row numbers, which the loop uses as the index.
    const std::array<float, 5> values{m_health, m_power_use, m_heat_row, m_charge, m_ammo};
    float y = top;
    for (uint32_t row = RW_Health; row <= RW_Ammunition; ++row) {
        if (!m_rows[row])
            continue;
        const sGauge gauge = Gauge(kLayout.detail_x, y, kLayout.row_gauge_length, kRowGaugeStyle, false, kRowIcons[row],
                                   lit, kRowAlarms[row]);
        DrawGauge(gauge, FClamp01(values[row]), MK_None, 0);
        engine.SetColour(kGreen);
        if (row == RW_Power)
            DrawText(F_Small, S_Normal, kLayout.row_text_x, y + kLayout.row_text_drop,
                     FcString::Formatted("%.1f MW", double(m_power_drain)));
        else if (row == RW_Ammunition)
            DrawText(F_Small, S_Normal, kLayout.row_text_x, y + kLayout.row_text_drop,
                     FcString::Formatted("%.0f", double(m_ammo_count)));
        // Moves down only after a row that was drawn, so a missing row leaves no gap.
        y += kLayout.row_pitch;
    }
    if (m_rows[RW_Status]) {
        engine.SetColour(kGreen);
        DrawText(F_Medium, m_on ? S_Bright : S_Normal, kLayout.status_x, y - kLayout.status_rise, m_status_text);
    }
    engine.Pop();
}

void icHUDEngineering::DrawShares(float seconds) {
    FcGraphicsEngine& engine = Engine();
    const float t = GameSeconds();
    constexpr float pi = std::numbers::pi_v<float>;
    const std::array<float, 3> tremors{kTremor * std::sin(kTremorRates[0] * pi * t),
                                       kTremor * std::cos(kTremorRates[1] * pi * t),
                                       kTremor * std::sin(kTremorRates[2] * pi * t)};
    for (uint32_t i = 0; i < 3; ++i) {
        // The tremor goes on a copy. Added to m_gauges, it would disturb the glide and the test
        // for having settled.
        float shown = m_gauges[i];
        if (m_gauge_settled[i] && IsPartFull(shown))
            shown = FClamp01(shown + tremors[i]);
        const sGauge gauge = Gauge(kLayout.shares_x, kLayout.shares_y[i], kLayout.share_length, kWideGaugeStyle, true,
                                   kShareIcons[i], m_cursor == IT_Propulsion + i, 0);
        DrawGauge(gauge, shown, 1, m_markers[i]);
    }
    DrawTextPanel(kLayout.shares_x, kLayout.reset_y, m_texts[TX_ResetShares], kResetIcon, kGreen, PM_Right,
                  m_cursor == IT_Reset, kLayout.reset_width);

    const bool on_shares = m_cursor >= IT_Propulsion && m_cursor <= IT_Reset;
    engine.SetColour(kGreen);
    engine.SetAlpha(on_shares ? 1 : kUnlitAlpha);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Tri]);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    const float texels = kLayout.triangle_texels;
    // The corners go top left, bottom left, top right, bottom right, the order in which a strip
    // makes a full rectangle of two triangles.
    engine.SetTexCoord(0, 0);
    engine.AddVertex(kLayout.triangle_left, kLayout.triangle_top, kDepth);
    engine.SetTexCoord(0, texels);
    engine.AddVertex(kLayout.triangle_left, kLayout.triangle_bottom, kDepth);
    engine.SetTexCoord(texels, 0);
    engine.AddVertex(kLayout.triangle_right, kLayout.triangle_top, kDepth);
    engine.SetTexCoord(texels, texels);
    engine.AddVertex(kLayout.triangle_right, kLayout.triangle_bottom, kDepth);
    engine.End();

    // The marker's goal is the mean of the three corners weighted by the shares. Equal shares give
    // x = (349 + 415 + 283) / 3 = 349 and y of about 294.9; a share of 1 lands on its own corner.
    std::array<float, 2> target{};
    for (uint32_t i = 0; i < 3; ++i) {
        target[0] += m_markers[i] * kLayout.corners[i][0];
        target[1] += m_markers[i] * kLayout.corners[i][1];
    }
    // A position below zero on both axes counts as not yet placed, and the marker goes straight to
    // its goal. A real position cannot look like that, as every corner's coordinates are positive.
    if (m_marker_position[0] < 0 && m_marker_position[1] < 0) {
        m_marker_position = {target[0], target[1], 0};
    } else {
        const float dx = target[0] - m_marker_position[0];
        const float dy = target[1] - m_marker_position[1];
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float step = kMarkerSpeed * seconds;
        // Stops the marker from running past its goal, and keeps a distance of zero out of the
        // divisions below.
        if (distance <= step) {
            m_marker_position = {target[0], target[1], 0};
        } else {
            m_marker_position[0] += dx / distance * step;
            m_marker_position[1] += dy / distance * step;
        }
    }
    // Both axes turn over on the way to the screen, because the position is subtracted from the
    // right and bottom edges. The middle at 349 becomes (430 - 349) * 0.85 + 281 = 349.85.
    const float x = (kLayout.triangle_right - m_marker_position[0]) * kLayout.marker_scale_x + kLayout.marker_origin_x;
    const float y = (kLayout.triangle_bottom - m_marker_position[1]) * kLayout.marker_scale_y + kLayout.marker_origin_y;
    // Counted in double, with only the fraction of a turn kept for the angle, so that the spin
    // stays smooth as the game time grows. At 3000 ms it is 1.5 turns, which leaves half a turn.
    const double turns = double(FnTimeWin32::GameTime()) * kMarkerSpin;
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, true);
    AddSprite(x, y, kMarkerSprite, 0, 2 * pi * float(turns - std::floor(turns)));
    engine.End();
}

void icHUDEngineering::DrawReactor() const {
    FcGraphicsEngine& engine = Engine();
    const icReactor* reactor = PlayerReactor();
    const bool lit = m_cursor == IT_Reactor;
    float v = 0;
    if (reactor) {
        const float maximum = reactor->MaximumOutput();
        // A reactor whose maximum is about zero shows a full gauge, which avoids the division.
        v = std::fabs(maximum) <= kTolerance ? 1 : FiniteOrZero(reactor->OutputPower() / maximum);
        if (m_reactor_settled && IsPartFull(v))
            v += kTremor * std::sin(std::numbers::pi_v<float> * float(FnTimeWin32::GameTime()) / 1000);
        v = FClamp01(v);
    }
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    // Dims the whole row while the cursor is elsewhere, on top of any fade of the page.
    engine.SetGlobalAlpha(engine.GlobalAlpha() * (lit ? 1 : kUnlitAlpha));
    const sGauge gauge =
        Gauge(kLayout.shares_x, kLayout.reactor_y, kLayout.reactor_length, kWideGaugeStyle, true, kPowerIcon, lit, 0);
    DrawGaugeFrame(gauge);
    // Without a reactor the row is an empty frame.
    if (reactor) {
        // The marker stands at the level asked for while the segments show the output, so the gap
        // between them is what the reactor has yet to make up.
        DrawGaugeMarker(gauge, MK_Both, m_requested_level);
        const uint32_t segments = gauge.Segments();
        // The last segment is drawn in part by its alpha: 20 segments at a level of 0.33 make 6.6,
        // so six are drawn in full and the seventh at 0.6.
        const float filled = float(segments) * v;
        // The cap keeps the loop within the gauge's own segments.
        const uint32_t whole = std::min(FTruncate<uint32_t>(filled), segments);
        for (uint32_t i = 0; i < whole; ++i)
            DrawGaugeSegment(gauge, i);
        if (whole < segments && filled > float(whole)) {
            engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
            engine.SetGlobalAlpha(engine.GlobalAlpha() * (filled - float(whole)));
            DrawGaugeSegment(gauge, whole);
            engine.Pop();
        }
        if (v > kReactorFullMark)
            DrawGaugeFullMark(gauge);
        engine.SetColour(kGreen);
        engine.SetAlpha(1);
        Line(kLayout.reactor_tick[0], kLayout.reactor_y, kLayout.reactor_tick[1], kLayout.reactor_y);
        DrawCappedBar(kLayout.readout_x, kLayout.reactor_y, kLayout.readout_width, lit, kReadoutLeftCap,
                      kReadoutRightCap);
        engine.SetColour(kGreen);
        DrawText(F_Medium, lit ? S_Normal : S_Dim, kLayout.readout_text_x, kLayout.reactor_y,
                 FcString::Formatted("%.0f MW", double(m_requested_level * m_present_output)), H_Centre, V_Centre);
    }
    engine.Pop();
}

void icHUDEngineering::DrawBottomRow(const icShip& ship) const {
    FcGraphicsEngine& engine = Engine();
    const float width = m_screen_width - kLayout.bottom_margins;
    // On a screen 640 wide this is (640 - 70 - 3 * 32) / 4 = 118.5 pixels for each gauge.
    const float w = (width - (kBottomGauges - 1) * kLayout.bottom_gap) / kBottomGauges;
    float x = kLayout.shares_x;
    // The HUD's own hull figure is preferred; the page's reading stands in when the page has no
    // HUD.
    const float hull = m_p_hud ? m_p_hud->Hull() : m_hull;
    DrawGauge(Gauge(x, kLayout.bottom_y, w, kWideGaugeStyle, true, kHullIcon, false, kHullAlarm), FClamp01(hull),
              MK_None, 0);

    x += w + kLayout.bottom_gap;
    const sGauge systems = Gauge(x, kLayout.bottom_y, w, kWideGaugeStyle, true, SP_None, false, 0);
    DrawGaugeFrame(systems);
    float light_x = x - kLayout.light_lead;
    // Stays negative if the shown system gets no light, and then no marker is drawn.
    float shown_x = -1;
    const uint32_t shown_id = m_shown_id;
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, false);
    for (const FcSubsim* subsim : ship.SubsimArray()) {
        const auto* system = FCast<iiShipSystem>(subsim);
        if (!system)
            continue;
        // Systems that no longer fit get no light. A gauge of 118.5 pixels has room for 16 lights
        // at a pitch of 7.
        if (light_x >= x - kLayout.light_lead + w - kLayout.light_end)
            break;
        const bool disrupted = system->Flags().IsSet(iiShipSystem::Disrupted);
        // One number serves both of the system's lights, so a disrupted system flickers in the two
        // rows together.
        const float random = disrupted ? FnRandom::Fraction() : 0;
        // The upper light tells the system's condition. The tests run by rank: disruption hides
        // the flag for below zero, which hides damage past half of the hit points.
        FcColour top = kGreen;
        if (disrupted)
            top = kOrange * random;
        else if (system->Flags().IsSet(iiShipSystem::BelowZero))
            top = FcColour(0, 0, 0);
        else if (system->MaxHitPoints() != 0 && system->HitPoints() < system->MaxHitPoints() / 2)
            top = FcColour(1, 0, 0);
        // The lower light tells how much of its power the system draws. One that needs none is
        // shown at full, which also keeps zero out of the division.
        float use = 0;
        if (disrupted)
            use = random;
        else if (system->Flags().IsSet(iiShipSystem::UnderPowered))
            use = 0;
        else if (system->Power() == 0)
            use = 1;
        else
            use = FClamp01(system->PowerDrain() / system->Power());
        engine.SetColour(top);
        AddSprite(light_x, kLayout.bottom_y, kLightSprite);
        engine.SetColour(kOrange * use);
        AddSprite(light_x, kLayout.bottom_light_y, kLightSprite);
        if (system->ID() == shown_id)
            shown_x = light_x;
        light_x += kLayout.light_pitch;
    }
    engine.End();
    // Drawn after the batch of lights has ended. The 4 pixels move the mark from the light's edge
    // towards its middle: the first light, 2 pixels before the gauge, gives 2 / 118.5, or about
    // 0.017.
    if (shown_x >= 0)
        DrawGaugeMarker(systems, MK_Upper, (shown_x - systems.x + kLayout.light_centre) / w);

    x += w + kLayout.bottom_gap;
    // Worked out afresh from the ship, since m_heat carries the lamp's scale and not this gauge's.
    const float heat =
        FClamp01((ship.InternalHeat() + ship.ExternalHeat()) * kBottomHeatScale / icShip::m_heat_damage_threshold);
    DrawGauge(Gauge(x, kLayout.bottom_y, w, kWideGaugeStyle, true, kHeatIcon, false, kHeatAlarm, false), heat, MK_None,
              0);
    x += w + kLayout.bottom_gap;
    // Warns above its level, like the heat beside it, whereas the hull's gauge warns below.
    DrawGauge(Gauge(x, kLayout.bottom_y, w, kWideGaugeStyle, true, kBrightnessIcon, false, kBrightnessAlarm, false),
              FClamp01(ship.Brightness()), MK_None, 0);
}
