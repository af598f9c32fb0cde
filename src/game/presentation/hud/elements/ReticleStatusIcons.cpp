// The ring of status icons about the sight: each shows only while it has something to say, many with a ring of
// dots for a share (warm-up, charge, missiles, a readout's value).

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Truncate.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/elements/Reticle.h"
#include "game/presentation/hud/toolkit/HUDMaths.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CapsuleDrive.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/Region.h"

namespace {

constexpr float kRing = 80;  ///< The radius from which the icons' radii are counted.
// The count of dots in a full ring. It also sets their spacing, pi / 12 or 15 degrees, and the
// size of the sine and cosine tables.
constexpr uint32_t kDots = 24;
constexpr float kDotRadius = 18;
constexpr uint32_t kDot = 20;
// A part-filled last dot is drawn at an alpha equal to its share; at this share or less it is left
// out.
constexpr float kFaintestDot = 0.05f;
constexpr float kReadoutHold = 2;  ///< Seconds a readout stays after its value last changed.
constexpr float kNearLagrangePoint = 50000;
constexpr float kDestinationGap = 24;

// Icon sprites that change with the state shown, and the decorations of iiHUDElement::AddIconSprite.
constexpr int32_t kLDSRunning = 25;
constexpr int32_t kLDSInhibited = 26;
constexpr int32_t kDocked = 27;
constexpr int32_t kDirectThrust = 28;
constexpr int32_t kLateralThrust = 29;
constexpr uint32_t kRingedIcon = 11;   ///< Backdrop, spinning ring, alternative backdrop.
constexpr uint32_t kPulsingIcon = 13;  ///< Backdrop, pulse, alternative backdrop.
constexpr uint32_t kQuietIcon = 9;     ///< Backdrop and alternative backdrop.

/// The autopilot icon of each mode, by the mode's number; off and unknown modes have none.
constexpr std::array<int32_t, 5> kAutopilotIcon{-1, icHUDReticle::I_AutopilotFormate, icHUDReticle::I_AutopilotApproach,
                                                icHUDReticle::I_AutopilotDock, icHUDReticle::I_AutopilotPursuit};

// The order must match the icons from I_TeamAlpha on, since UpdateStatusIcons pairs the two by
// adding the index here to I_TeamAlpha.
constexpr std::array<const char*, 4> kTeamProperties{"mp_on_team_alpha", "mp_on_team_beta", "mp_has_opponent_flag",
                                                     "mp_has_bomb"};

/// The dots stand round their icon from its top, clockwise: a table of one more than their count closes the turn.
using tDotTable = std::array<float, kDots + 1>;

// Samples the function at steps of 15 degrees. Entry 6 stands at a quarter turn, where the sine is
// 1 and the cosine 0, so that dot falls straight to the right of the icon; entry 24 comes back to
// the top.
tDotTable DotTable(float (*function)(float)) {
    tDotTable table{};
    for (uint32_t i = 0; i < table.size(); ++i)
        table[i] = function(float(i) * kPi / (kDots / 2));
    return table;
}

const tDotTable kDotSines = DotTable([](float a) { return std::sin(a); });
const tDotTable kDotCosines = DotTable([](float a) { return std::cos(a); });

// Leaves sprite and colour alone, so a caller whose sprite depends on the state sets it as well.
void Show(icHUDReticle::sStatusIcon& icon, uint32_t flags, float fill) {
    icon.m_visible = true;
    icon.m_icon_flags = flags;
    icon.m_fill = fill;
}

/// The controller heads for a capsule jump with its route queued: the point it enters by and the one it comes
/// out of.
bool IsJumpQueued(const icAITarget& steering) {
    // The flag alone is not enough: there must be a lagrange point to enter by, and the target sim
    // must itself be a lagrange point waypoint for the cast to succeed.
    return steering.IsFlagSet(icAITarget::CapsuleJumpTarget) && steering.TargetLP() &&
           FFind<icLagrangePointWaypoint>(steering.ActiveData().m_target_sim);
}

}  // namespace

// The angle runs clockwise from the top in half turns, and y grows downwards. Half a half turn
// with a radius of 20 gives an angle of pi / 2 and a distance of 100, so x is 100 and y is 0.
// Members are initialised in the order the class declares them, so m_angle and m_radius must be
// declared before m_x and m_y, which read them. The floor keeps icons on whole coordinates.
icHUDReticle::sStatusIcon::sStatusIcon(float half_turns, float radius, int32_t sprite, const FcColour& colour,
                                       uint32_t flags)
    : m_sprite(sprite),
      m_angle(half_turns * kPi),
      m_radius(kRing + radius),
      m_x(std::floor(std::sin(m_angle) * m_radius)),
      m_y(std::floor(-std::cos(m_angle) * m_radius)),
      m_colour(colour),
      m_icon_flags(flags) {}

// Settles the state of the icons first and then draws the visible ones in a single batch. The
// icons live on between calls, so a branch that leaves a field alone keeps its earlier value.
void icHUDReticle::UpdateStatusIcons(const icShip* ship, const icPlayerPilot* pilot, float frame_seconds) {
    if (ship) {
        UpdateLDSIcon(*ship, pilot);
        UpdateCapsuleIcon(*ship, pilot);
        UpdateDockingIcon(*ship, pilot);
    } else {
        // Without a ship these three updates do not run, so their icons must be hidden here or
        // they would stay as last shown.
        m_icons[I_LDS].m_visible = m_icons[I_Capsule].m_visible = m_icons[I_Docking].m_visible = false;
    }

    // No pilot counts as mode 0, which has no icon. The cast to unsigned turns a negative mode
    // into a huge one, which the size check on the next line rejects.
    const uint32_t mode = pilot ? uint32_t(pilot->Autopilot()) : 0;
    const int32_t shown = mode < kAutopilotIcon.size() ? kAutopilotIcon[mode] : -1;
    // Sets the flag both ways, so that leaving a mode also hides its icon. The comparison is
    // signed because shown may be -1, which matches no icon.
    for (int32_t k = I_AutopilotApproach; k <= int32_t(I_AutopilotDock); ++k)
        m_icons[uint32_t(k)].m_visible = k == shown;

    // The team icons change only in a session; outside one they keep what they last showed.
    const FiNetworkDevice* network = FiNetworkDevice::Instance();
    if (ship && network && network->IsClientSession()) {
        for (uint32_t i = 0; i < kTeamProperties.size(); ++i)
            m_icons[I_TeamAlpha + i].m_visible = ship->IsProperty(kTeamProperties[i]);
    }

    sStatusIcon& missiles = m_icons[I_Missiles];
    missiles.m_visible = m_p_hud->IsMissileBlinkOn();
    // One dot for each incoming missile: 3 missiles give 3 / 24 = 0.125, which DrawStatusIcon
    // turns back into 3 dots. From 24 on the ring stays full.
    missiles.m_fill = std::clamp(float(pilot ? pilot->IncomingMissileCount() : 0) / float(kDots), 0.0f, 1.0f);

    UpdateReadoutIcon(m_icons[I_Heat], m_p_hud->Heat(), m_p_hud->IsHeatHigh(), frame_seconds);
    UpdateReadoutIcon(m_icons[I_Reactor], m_p_hud->ReactorOutput(), m_p_hud->IsReactorLow(), frame_seconds);
    UpdateReadoutIcon(m_icons[I_Signature], m_p_hud->Brightness(), m_p_hud->IsBrightnessHigh(), frame_seconds);

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetAlpha(1);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    engine.SetTexture(m_textures[TX_Sprites]);
    engine.SetTextureFilter(FcGraphicsEngine::TF_None);
    // One texture and one batch serve the whole set; DrawStatusIcon must run between this Begin
    // and the End, and changes just colour and alpha on its way.
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    for (const sStatusIcon& icon : m_icons) {
        if (icon.m_visible)
            DrawStatusIcon(icon);
    }
    engine.End();
}

// Hidden unless one of three cases holds. Inhibition is tested first and so outranks warming up
// and running.
void icHUDReticle::UpdateLDSIcon(const icShip& ship, const icPlayerPilot* pilot) {
    sStatusIcon& icon = m_icons[I_LDS];
    icon.m_visible = false;
    const icLDSDrive* lds = ship.LDSDrive();
    if (!lds)
        return;
    if (ship.IsLDSInhibited() || lds->State() == icLDSDrive::Inhibited) {
        icon.m_sprite = kLDSInhibited;
        // Starts from the drive's scramble strength if the drive itself is inhibited. The region
        // below can raise this but not lower it, so the ring shows the stronger of the two.
        float fill = lds->State() == icLDSDrive::Inhibited ? lds->ScrambleStrength() : 0;
        // Deeper inside an inhibition region, the fuller the ring.
        if (const icLDSIRegion* region = pilot ? pilot->LDSIRegion() : nullptr; region && region->Radius() > 0) {
            // At 250 from the centre of a region of radius 1000 the share is 1 - 0.25 = 0.75, or
            // 18 dots. At the edge it falls to 0, and outside the region has no say.
            const float distance = float((ship.Position() - region->Position()).Length());
            if (distance < region->Radius())
                fill = std::max(fill, 1 - distance / region->Radius());
        }
        // The finite check comes before the clamp because std::clamp does not weed out a NaN.
        Show(icon, kPulsingIcon, std::clamp(FiniteOrZero(fill), 0.0f, 1.0f));
    } else if (lds->State() == icLDSDrive::WarmingUp) {
        icon.m_sprite = kLDSRunning;
        const float warm_up = lds->WarmUpTime();
        // With 4 of 10 seconds left the fill is 0.6. A drive with no warm-up time gets an empty
        // ring instead of a division by zero.
        Show(icon, kPulsingIcon, warm_up > 0 ? std::clamp(1 - lds->WarmUpTimeRemaining() / warm_up, 0.0f, 1.0f) : 0.0f);
    } else if (lds->State() == icLDSDrive::Running) {
        icon.m_sprite = kLDSRunning;
        Show(icon, kRingedIcon, 0);
    }
}

// Three reasons to show the icon, in order: the drive is charging, a lagrange point is targeted
// and near, or the autopilot has a jump queued. The second may add its caption to a charge already
// shown; the third counts when neither of the others holds.
void icHUDReticle::UpdateCapsuleIcon(const icShip& ship, const icPlayerPilot* pilot) {
    sStatusIcon& icon = m_icons[I_Capsule];
    icon.m_visible = false;
    const icCapsuleDrive* capsule = ship.CapsuleDrive();
    if (!capsule)
        return;
    // Cleared because the branch for a near point passes m_fill back to Show: it must find this
    // call's charge there or nothing, not the charge of an earlier call.
    icon.m_fill = 0;
    if (capsule->State() == icCapacitor::Charging && capsule->Charge() > 0)
        Show(icon, kPulsingIcon, std::clamp(ReadoutFraction(capsule->Charge(), capsule->Capacity()), 0.0f, 1.0f));

    const icHUD::sContact* target = m_p_hud->Target();
    // The contact's type is checked before its sim is cast, and a null point carries through to a
    // null destination below.
    const auto* point = target && target->m_type == iiSim::T_LagrangePoint
                            ? FCast<icLagrangePointWaypoint>(static_cast<FcObject*>(target->m_p_sim))
                            : nullptr;
    const icLagrangePointWaypoint* destination = point ? point->Destination() : nullptr;
    if (destination && destination->World() && ship.DistanceBetween(point) < kNearLagrangePoint) {
        Show(icon, kPulsingIcon, icon.m_fill);
        FcLocalisedText& texts = FcLocalisedText::Instance();
        const FcString text = FcString::Formatted("%s (%s)", texts.Field(destination->Name()).CString(),
                                                  texts.Field(destination->World()->Name()).CString());
        // The text is set again only when it differs, so a caption that stays the same is not
        // restarted at each update.
        if (text != m_destination_caption.Text())
            m_destination_caption.SetText(text);
        // Drawn at once, before UpdateStatusIcons opens its sprite batch. Taking off half a line
        // height centres the text on the icon.
        m_destination_caption.Draw(S_Normal, icon.m_x + kDestinationGap, icon.m_y - m_fonts[F_Small].line_height / 2);
    } else if (!icon.m_visible && pilot && IsJumpQueued(pilot->AutopilotAI().Target())) {
        // The autopilot is taking the ship to a capsule jump.
        Show(icon, kRingedIcon, 0);
    }
}

// Docked outranks the thrust icons, and lateral thrust outranks direct mode. The present m_fill is
// handed back to Show, so it stays unchanged.
void icHUDReticle::UpdateDockingIcon(const icShip& ship, const icPlayerPilot* pilot) {
    sStatusIcon& icon = m_icons[I_Docking];
    icon.m_visible = false;
    // A ship held firmly by a parent is docked. One with no parent is docked if it firmly holds a
    // child that is not itself a ship. A weak parent gives neither, as the children are then not
    // looked at.
    bool docked = ship.Parent() && !ship.IsWeaklyParented();
    if (!ship.Parent()) {
        for (const FiSim* child : ship.Children())
            docked = docked || (!child->IsWeaklyParented() && !FCast<icShip>(child));
    }
    if (docked) {
        icon.m_sprite = kDocked;
        Show(icon, kPulsingIcon, icon.m_fill);
        return;
    }
    // Under autopilot the thrust icons stay hidden; the docked icon has already been dealt with.
    if (pilot && pilot->AutopilotEngaged())
        return;
    const iiPilot::sYoke& yoke = ship.Yoke();
    if (yoke.lateral.x != 0 || yoke.lateral.y != 0) {
        icon.m_sprite = kLateralThrust;
        Show(icon, kPulsingIcon, icon.m_fill);
    } else if (yoke.mode == iiPilot::sYoke::Direct) {
        icon.m_sprite = kDirectThrust;
        Show(icon, kPulsingIcon, icon.m_fill);
    }
}

void icHUDReticle::UpdateReadoutIcon(sStatusIcon& icon, float value, bool alarm, float frame_seconds) {
    // The comparison is exact, so the smallest change starts the hold again, as does each update
    // under alarm. With steady updates of 0.5 seconds the hold runs 1.5, 1, 0.5, 0 and the icon
    // goes out at the fourth.
    if (value == icon.m_last_value && !alarm) {
        icon.m_hold_time -= frame_seconds;
        icon.m_visible = icon.m_hold_time > 0;
    } else {
        icon.m_last_value = value;
        icon.m_visible = true;
        icon.m_hold_time = kReadoutHold;
    }
    if (!icon.m_visible)
        return;
    // Stored unclamped: DrawStatusIcon limits it to a full ring and draws no dots for zero or
    // less.
    icon.m_fill = value;
    icon.m_icon_flags = alarm ? kPulsingIcon : kQuietIcon;
    icon.m_colour = alarm ? kRed : kOrange;
}

void icHUDReticle::DrawStatusIcon(const sStatusIcon& icon) const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(icon.m_colour);
    AddIconSprite(icon.m_x, icon.m_y, uint32_t(icon.m_sprite), icon.m_icon_flags);
    if (icon.m_fill <= 0)
        return;
    // A fill of 0.3 gives 7.2 dots: seven at full alpha, and an eighth at about 0.2.
    const float dots = std::min(icon.m_fill, 1.0f) * float(kDots);
    const uint32_t whole = FTruncate<uint32_t>(std::floor(dots));
    engine.SetAlpha(1);
    for (uint32_t i = 0; i < whole; ++i)
        AddSprite(icon.m_x + kDotRadius * kDotSines[i], icon.m_y - kDotRadius * kDotCosines[i], kDot);
    // With a full ring whole is 24 and there is no further place for a part-filled dot.
    if (const float rest = dots - float(whole); rest > kFaintestDot && whole < kDots) {
        engine.SetAlpha(rest);
        AddSprite(icon.m_x + kDotRadius * kDotSines[whole], icon.m_y - kDotRadius * kDotCosines[whole], kDot);
    }
}
