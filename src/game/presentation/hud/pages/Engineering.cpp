#include "game/presentation/hud/pages/Engineering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/player/PlayerLDA.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/presentation/hud/menu/MenuNode.h"
#include "game/presentation/hud/pages/PageMaths.h"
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

constexpr const char* kTextKeys[icHUDEngineering::TX_Count] = {
    "hud_engineering_iff",
    "hud_engineering_resettri",
    "hud_engineering_general_enabled",
    "hud_engineering_general_disabled",
    "hud_engineering_powerpod_enabled",
    "hud_engineering_powerpod_disabled",
};
constexpr const char* kPageName = "hud_menu_eng";

// The layout, in pixels of a 640 by 480 screen.
constexpr float kTitleX = 20, kTitleY = 63;
constexpr float kLampY = 108;
constexpr std::array<float, 3> kLampX{39, 74, 109};
constexpr uint32_t kLampInOrder = 52, kLampInOrderDecoration = 16, kLampWarningDecoration = 13;
constexpr uint32_t kHullIcon = 65, kHeatIcon = 62, kPowerIcon = 63, kBrightnessIcon = 64;
constexpr float kSelectorY = 150;
constexpr float kSelectorPanelX = 109, kSelectorPanelWidth = 298;
constexpr uint32_t kArrowIdle = 24, kArrowOnItem = 8, kArrowHeld = 9;
constexpr float kDetailX = 440, kDetailCentre = 160, kDetailWidth = 155, kRowPitch = 35, kRowGaugeLength = 138;
constexpr float kRowTextX = 469, kStatusX = 443;
constexpr std::array<uint32_t, 5> kRowIcons{65, 63, 62, 69, 79};
constexpr std::array<float, 5> kRowAlarms{0.3f, 0.25f, 0, 0, 0};
constexpr float kSharesX = 35;
constexpr std::array<float, 3> kSharesY{212, 247, 282};
constexpr std::array<uint32_t, 3> kShareIcons{66, 67, 68};
constexpr float kShareLength = 217;
constexpr float kResetY = 317, kResetWidth = 209;
constexpr uint32_t kResetIcon = 70;
constexpr float kTriangleLeft = 275, kTriangleTop = 192, kTriangleRight = 430, kTriangleBottom = 347;
constexpr float kTriangleTexels = 0.60546875f;
// The corners of the first, second and third share in the triangle's own space.
constexpr std::array<std::array<float, 2>, 3> kCorners{{{349, 218.68f}, {415, 332.995f}, {283, 332.995f}}};
constexpr uint32_t kMarkerSprite = 45;
constexpr float kReactorY = 362, kReactorLength = 379;
constexpr float kBottomY = 421, kBottomLightY = 433, kLightPitch = 7;
constexpr uint32_t kLightSprite = 18;

FcGraphicsEngine& Engine() {
    return FcGraphicsEngine::Instance();
}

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
    engine.SetTextureImage(nullptr);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    engine.AddVertex(x1, y1, iiHUDElement::kDepth);
    engine.AddVertex(x2, y2, iiHUDElement::kDepth);
    engine.End();
}

/// The charge a system stores over the capacity it is made with; false for one that stores none.
bool StoredCharge(const iiShipSystem& system, float& fraction) {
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
    fraction = FClamp01(FSafeRatio(stored, system.Property("capacity").Float()));
    return true;
}

}  // namespace

icHUDEngineering::icHUDEngineering() : iiHUDMenuElement("hud_menu_engineering", false, false) {
    SetName(kPageName);
    LocaliseTable(TX_Count, kTextKeys, m_texts.data());
}

icHUDEngineering::~icHUDEngineering() = default;

icShip* icHUDEngineering::PlayerShip() {
    const iiPilot* pilot = iiSim::PlayerPilot();
    icShip* ship = pilot ? pilot->Ship() : nullptr;
    return ship && !ship->IsKilled() ? ship : nullptr;
}

icReactor* icHUDEngineering::PlayerReactor() {
    const icShip* ship = PlayerShip();
    return ship ? ship->Reactor() : nullptr;
}

iiShipSystem* icHUDEngineering::SelectedSystem() const {
    return FFind<iiShipSystem>(m_selected_id);
}

iiShipSystem* icHUDEngineering::ShownSystem() const {
    return FFind<iiShipSystem>(m_shown_id);
}

void icHUDEngineering::ListSystems(const icShip* ship) {
    m_systems.Clear();
    if (ship) {
        for (FcSubsim* subsim : ship->SubsimArray()) {
            // Programs and mount points are subsims too, but no systems.
            if (FCast<iiShipSystem>(subsim))
                m_systems.Add(subsim->ID());
        }
    }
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
    for (uint32_t tried = 0; tried < count; ++tried) {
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
        case iiHUDMenuNode::MC_Left:
        case iiHUDMenuNode::MC_Right:
            if (m_cursor == IT_Systems)
                StepSelection(command == iiHUDMenuNode::MC_Left ? -1 : 1);
            break;
        case iiHUDMenuNode::MC_Select:
            if (m_cursor == IT_Systems) {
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
            if (icHUDPageNode* node = Node())
                node->SetCaptionKey(kPageName);
            break;
        default: break;
    }
}

void icHUDEngineering::ShiftShare(uint32_t share, bool raise, float step) {
    std::array<float, 3> shares{iiShipSystem::m_tri_position[0], iiShipSystem::m_tri_position[1],
                                iiShipSystem::m_tri_position[2]};
    float& a = shares[share];
    // The other two in their own order: for the second share, the first and then the third.
    float* first = share == 0 ? &shares[1] : &shares[0];
    float* second = share == 2 ? &shares[1] : &shares[2];
    if (raise) {
        const float rest = *first + *second;
        if (rest <= 0)
            return;
        const float d = std::min(step, 1 - a);
        a += d;
        const float from_first = d * *first / rest;
        *first -= from_first;
        *second -= d - from_first;
    } else {
        const float d = std::min(step, a);
        a -= d;
        *first += d / 2;
        *second += d / 2;
    }
    iiShipSystem::SetTRIPosition(shares[0], shares[1], shares[2]);
}

void icHUDEngineering::ApplyHeld(uint32_t command, float seconds) {
    if (command != iiHUDMenuNode::MC_Left && command != iiHUDMenuNode::MC_Right)
        return;
    const bool raise = command == iiHUDMenuNode::MC_Right;
    const float step = kHoldRate * seconds;
    if (m_cursor >= IT_Propulsion && m_cursor <= IT_Defence) {
        ShiftShare(m_cursor - IT_Propulsion, raise, step);
    } else if (m_cursor == IT_Reactor) {
        // Without a reactor there is no level to move.
        if (icReactor* reactor = PlayerReactor())
            reactor->SetRampTarget(std::clamp(reactor->RampTarget() + (raise ? step : -step), 0.0f, 1.0f));
    }
}

void icHUDEngineering::BuildRows(const iiShipSystem* system) {
    m_rows.fill(false);
    m_row_count = 0;
    if (!system)
        return;
    auto add = [this](eRow row) {
        m_rows[row] = true;
        ++m_row_count;
    };
    add(RW_Health);
    m_health = system->MaxHitPoints() > 0 ? FClamp01(system->HitPoints() / system->MaxHitPoints()) : 1;
    if (system->Power() > 0) {
        add(RW_Power);
        m_power_use = FSafeRatio(system->PowerDrain(), system->Power());
        m_power = std::max(system->Power(), 0.0f);
        m_power_drain = std::max(system->PowerDrain(), 0.0f);
    }
    if (StoredCharge(*system, m_charge))
        add(RW_Charge);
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
        m_ammo = FClamp01(FSafeRatio(count, maximum));
        m_ammo_count = count;
    }
    const float heat_rate = system->MaxHeatRate();
    if (heat_rate > 0 && system->Power() > 0) {
        add(RW_Heat);
        m_heat_row = FFinite(system->HeatRate() / heat_rate * (system->PowerDrain() / system->Power()));
    }
    if (system->IsSwitchable()) {
        m_on = system->IsOn();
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

void icHUDEngineering::GlideShares(float seconds) {
    auto glide = [this](std::array<float, 3>& values, float step) {
        float distance = 0;
        for (uint32_t i = 0; i < 3; ++i)
            distance += std::fabs(m_shares[i] - values[i]);
        if (distance <= step) {
            values = m_shares;
            return;
        }
        for (uint32_t i = 0; i < 3; ++i) {
            const float difference = m_shares[i] - values[i];
            values[i] = FApproach(values[i], m_shares[i], step * std::fabs(difference) / distance);
        }
    };
    glide(m_gauges, kGaugeGlide * seconds);
    glide(m_markers, kMarkerGlide * seconds);
}

void icHUDEngineering::UpdateReadouts(float seconds) {
    const icShip* ship = PlayerShip();
    if (!ship)
        return;
    m_hull = ship->MaxHitPoints() > 0 ? FFinite(ship->HitPoints() / ship->MaxHitPoints()) : 1;
    m_heat = std::min(
        FFinite((ship->InternalHeat() + ship->ExternalHeat()) / icShip::m_heat_damage_threshold) * kHeatScale, 1.0f);
    if (const icReactor* reactor = ship->Reactor()) {
        m_requested_level = reactor->RampTarget();
        m_present_output = reactor->OutputPower();
        m_reactor_settled = std::fabs(reactor->RampLevel() - reactor->RampTarget()) <= 1e-6f;
    } else {
        m_requested_level = 0;
        m_present_output = kNoReactorOutput;
        m_reactor_settled = false;
    }
    m_power_store = ship->Power();
    for (uint32_t i = 0; i < 3; ++i) {
        m_shares[i] = iiShipSystem::m_tri_position[i];
        m_gauge_settled[i] = std::fabs(m_gauges[i] - m_shares[i]) <= kSettledShare;
    }
    GlideShares(seconds);
    BuildRows(ShownSystem());
}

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
    m_title.MakeUpperCase();
}

void icHUDEngineering::DrawPage() {
    iiHUDMenuElement::DrawPage();
    FcGraphicsEngine& engine = Engine();
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    if (FcDeveloperMode::IsEnabled() && m_screen_width == 640 && m_screen_height == 480) {
        engine.SetTextureImage(nullptr);
        engine.SetColour(kGreen);
        engine.SetAlpha(0.3f);
        engine.DrawRect(8, 32, 632, 448);
    }
    const bool fading = m_fade < 1;
    if (fading) {
        m_fade = std::min(m_fade + seconds, 1.0f);
        engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
        engine.SetGlobalAlpha(m_fade);
    }
    if (m_p_hud && m_p_hud->IsCommandHeld() && !m_p_hud->IsMenuLocked())
        ApplyHeld(m_p_hud->HeldCommand(), seconds);
    UpdateReadouts(seconds);
    FadeDetail();
    const icShip* ship = PlayerShip();
    if (ship) {
        BuildTitle(*ship);
        engine.SetColour(kGreen);
        DrawText(F_Medium, S_Dim, kTitleX, kTitleY, m_title);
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
    const std::array<bool, 3> warnings{m_hull < kLowHull, m_heat >= kHighHeat, m_power_store <= 0};
    const std::array<uint32_t, 3> icons{kHullIcon, kHeatIcon, kPowerIcon};
    for (uint32_t i = 0; i < 3; ++i) {
        engine.SetColour(warnings[i] ? kOrange : kGreen);
        engine.SetAlpha(1);
        BeginSprites(TX_Sprites, false);
        if (warnings[i])
            AddIconSprite(kLampX[i], kLampY, icons[i], kLampWarningDecoration);
        else
            AddIconSprite(kLampX[i], kLampY, kLampInOrder, kLampInOrderDecoration);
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
        return held && m_p_hud->HeldCommand() == command ? kArrowHeld : kArrowOnItem;
    };
    engine.SetColour(kGreen);
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, false);
    AddIconSprite(kLampX[0], kSelectorY, SP_ArrowLeft, arrow_decoration(iiHUDMenuNode::MC_Left));
    AddIconSprite(kLampX[1], kSelectorY, SP_ArrowRight, arrow_decoration(iiHUDMenuNode::MC_Right));
    engine.End();
    FcString name;
    if (const iiShipSystem* system = SelectedSystem()) {
        name = FcLocalisedText::Instance().Field(system->Name());
        name.MakeUpperCase();
    }
    DrawTextPanel(kSelectorPanelX, kSelectorY, name, SP_None, kGreen, PM_Right, on_item, kSelectorPanelWidth);
    engine.SetColour(kGreen);
    engine.SetAlpha(on_item ? 1 : 0.5f);
    Line(55, kSelectorY + 1, 60, kSelectorY + 1);
    Line(90, kSelectorY + 1, 95, kSelectorY + 1);
    Line(421, kSelectorY + 1, 426.75f, kSelectorY + 1);
}

void icHUDEngineering::DrawDetail() const {
    if (m_row_count == 0)
        return;
    FcGraphicsEngine& engine = Engine();
    const bool lit = m_cursor == IT_Systems;
    const float height = float(m_row_count - 1) * kRowPitch + 20;
    const float top = kDetailCentre - height / 2;
    DrawFrame(kDetailX, top - 9, kDetailWidth, height, lit);
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    engine.SetGlobalAlpha(engine.GlobalAlpha() * m_detail_fade);
    const std::array<float, 5> values{m_health, m_power_use, m_heat_row, m_charge, m_ammo};
    float y = top;
    for (uint32_t row = RW_Health; row <= RW_Ammunition; ++row) {
        if (!m_rows[row])
            continue;
        const sGauge gauge = Gauge(kDetailX, y, kRowGaugeLength, 1, false, kRowIcons[row], lit, kRowAlarms[row]);
        DrawGauge(gauge, FClamp01(values[row]), MK_None, 0);
        engine.SetColour(kGreen);
        if (row == RW_Power)
            DrawText(F_Small, S_Normal, kRowTextX, y + 1, FcString::Formatted("%.1f MW", double(m_power_drain)));
        else if (row == RW_Ammunition)
            DrawText(F_Small, S_Normal, kRowTextX, y + 1, FcString::Formatted("%.0f", double(m_ammo_count)));
        y += kRowPitch;
    }
    if (m_rows[RW_Status]) {
        engine.SetColour(kGreen);
        DrawText(F_Medium, m_on ? S_Bright : S_Normal, kStatusX, y - 8, m_status_text);
    }
    engine.Pop();
}

void icHUDEngineering::DrawShares(float seconds) {
    FcGraphicsEngine& engine = Engine();
    const float t = float(FnTimeWin32::GameTime()) / 1000;
    constexpr float pi = std::numbers::pi_v<float>;
    const std::array<float, 3> tremors{kTremor * std::sin(pi * t), kTremor * std::cos(1.6f * pi * t),
                                       kTremor * std::sin(1.3f * pi * t)};
    for (uint32_t i = 0; i < 3; ++i) {
        float shown = m_gauges[i];
        if (m_gauge_settled[i] && shown > 1e-6f && shown < 0.999999f)
            shown = FClamp01(shown + tremors[i]);
        const sGauge gauge =
            Gauge(kSharesX, kSharesY[i], kShareLength, 3, true, kShareIcons[i], m_cursor == IT_Propulsion + i, 0);
        DrawGauge(gauge, shown, 1, m_markers[i]);
    }
    DrawTextPanel(kSharesX, kResetY, m_texts[TX_ResetShares], kResetIcon, kGreen, PM_Right, m_cursor == IT_Reset,
                  kResetWidth);

    const bool on_shares = m_cursor >= IT_Propulsion && m_cursor <= IT_Reset;
    engine.SetColour(kGreen);
    engine.SetAlpha(on_shares ? 1 : 0.5f);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Tri]);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    engine.SetTexCoord(0, 0);
    engine.AddVertex(kTriangleLeft, kTriangleTop, kDepth);
    engine.SetTexCoord(0, kTriangleTexels);
    engine.AddVertex(kTriangleLeft, kTriangleBottom, kDepth);
    engine.SetTexCoord(kTriangleTexels, 0);
    engine.AddVertex(kTriangleRight, kTriangleTop, kDepth);
    engine.SetTexCoord(kTriangleTexels, kTriangleTexels);
    engine.AddVertex(kTriangleRight, kTriangleBottom, kDepth);
    engine.End();

    std::array<float, 2> target{};
    for (uint32_t i = 0; i < 3; ++i) {
        target[0] += m_markers[i] * kCorners[i][0];
        target[1] += m_markers[i] * kCorners[i][1];
    }
    if (m_marker_position[0] < 0 && m_marker_position[1] < 0) {
        m_marker_position = {target[0], target[1], 0};
    } else {
        const float dx = target[0] - m_marker_position[0];
        const float dy = target[1] - m_marker_position[1];
        const float distance = std::sqrt(dx * dx + dy * dy);
        const float step = kMarkerSpeed * seconds;
        if (distance <= step) {
            m_marker_position = {target[0], target[1], 0};
        } else {
            m_marker_position[0] += dx / distance * step;
            m_marker_position[1] += dy / distance * step;
        }
    }
    const float x = (kTriangleRight - m_marker_position[0]) * 0.85f + 281;
    const float y = (kTriangleBottom - m_marker_position[1]) * 0.9f + 198;
    const double turns = double(FnTimeWin32::GameTime()) * 0.0005;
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
        v = std::fabs(maximum) <= 1e-6f ? 1 : FFinite(reactor->OutputPower() / maximum);
        if (m_reactor_settled && v > 1e-6f && v < 0.999999f)
            v += kTremor * std::sin(std::numbers::pi_v<float> * float(FnTimeWin32::GameTime()) / 1000);
        v = FClamp01(v);
    }
    engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
    engine.SetGlobalAlpha(engine.GlobalAlpha() * (lit ? 1 : 0.5f));
    const sGauge gauge = Gauge(kSharesX, kReactorY, kReactorLength, 3, true, kPowerIcon, lit, 0);
    DrawGaugeFrame(gauge);
    // Without a reactor the row is an empty frame.
    if (reactor) {
        DrawGaugeMarker(gauge, MK_Both, m_requested_level);
        const uint32_t segments = gauge.Segments();
        const float filled = float(segments) * v;
        const uint32_t whole = std::min<uint32_t>(uint32_t(std::floor(filled)), segments);
        for (uint32_t i = 0; i < whole; ++i)
            DrawGaugeSegment(gauge, i);
        if (whole < segments && filled > float(whole)) {
            engine.Push(FcGraphicsEngine::kStateGlobalAlpha);
            engine.SetGlobalAlpha(engine.GlobalAlpha() * (filled - float(whole)));
            DrawGaugeSegment(gauge, whole);
            engine.Pop();
        }
        if (v > 0.99f)
            DrawGaugeFullMark(gauge);
        engine.SetColour(kGreen);
        engine.SetAlpha(1);
        Line(420, kReactorY, 427, kReactorY);
        DrawCappedBar(440, kReactorY, 152, lit, 40, 41);
        engine.SetColour(kGreen);
        DrawText(F_Medium, lit ? S_Normal : S_Dim, 516, kReactorY,
                 FcString::Formatted("%.0f MW", double(m_requested_level * m_present_output)), H_Centre, V_Centre);
    }
    engine.Pop();
}

void icHUDEngineering::DrawBottomRow(const icShip& ship) const {
    FcGraphicsEngine& engine = Engine();
    const float width = m_screen_width - 70;
    const float w = (width - 96) / 4;
    float x = kSharesX;
    const float hull = m_p_hud ? m_p_hud->Hull() : m_hull;
    DrawGauge(Gauge(x, kBottomY, w, 3, true, kHullIcon, false, 0.2f), FClamp01(hull), MK_None, 0);

    x += w + 32;
    const sGauge systems = Gauge(x, kBottomY, w, 3, true, SP_None, false, 0);
    DrawGaugeFrame(systems);
    float light_x = x - 2;
    float shown_x = -1;
    const uint32_t shown_id = m_shown_id;
    engine.SetAlpha(1);
    BeginSprites(TX_Sprites, false);
    for (const FcSubsim* subsim : ship.SubsimArray()) {
        const auto* system = FCast<iiShipSystem>(subsim);
        if (!system)
            continue;
        if (light_x >= x - 2 + w - 8)
            break;
        const bool disrupted = system->Flags().IsSet(iiShipSystem::Disrupted);
        const float random = disrupted ? float(FnRandom::Draw()) / float(FnRandom::kLargestDraw) : 0;
        FcColour top = kGreen;
        if (disrupted)
            top = kOrange * random;
        else if (system->Flags().IsSet(iiShipSystem::BelowZero))
            top = FcColour(0, 0, 0);
        else if (system->MaxHitPoints() != 0 && system->HitPoints() < system->MaxHitPoints() / 2)
            top = FcColour(1, 0, 0);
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
        AddSprite(light_x, kBottomY, kLightSprite);
        engine.SetColour(kOrange * use);
        AddSprite(light_x, kBottomLightY, kLightSprite);
        if (system->ID() == shown_id)
            shown_x = light_x;
        light_x += kLightPitch;
    }
    engine.End();
    if (shown_x >= 0)
        DrawGaugeMarker(systems, MK_Upper, (shown_x - systems.x + 4) / w);

    x += w + 32;
    const float heat = FClamp01((ship.InternalHeat() + ship.ExternalHeat()) * 0.75f / icShip::m_heat_damage_threshold);
    DrawGauge(Gauge(x, kBottomY, w, 3, true, kHeatIcon, false, 0.75f, false), heat, MK_None, 0);
    x += w + 32;
    DrawGauge(Gauge(x, kBottomY, w, 3, true, kBrightnessIcon, false, 0.8f, false), FClamp01(ship.Brightness()), MK_None,
              0);
}
