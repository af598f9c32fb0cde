// The player pilot's frame: the autopilot's messages, the remote link's upkeep, the input, the cautions and the
// yoke that goes to the ship.

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/career/Comms.h"
#include "game/career/SaveGame.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/LDSClearance.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/system/Geography.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/SolarSystem.h"

namespace {

/// The name of the one station of the story whose avoidance is never announced; content may set it.
const FcString g_unannounced_avoidance_station;

// Cautions.
constexpr float kHullCriticalFraction = 0.105f;
constexpr float kBrightnessCritical = 0.8f;
constexpr float kPortSpeedMargin = 1.5f;
constexpr float kWeakLink = 0.5f;

/// The LDS speed of a throttle setting rises exponentially from this speed, metres a second.
constexpr float kLDSBaseSpeed = 1000;
/// The stage of a capsule jump at which the ship waits its turn at the L-point.
constexpr uint32_t kQueuingStage = 3;

}  // namespace

void icPlayerPilot::Think(float seconds) {
    UpdateAutopilotMessages(seconds);
    UpdateRemoteLink();
    if (AutopilotEngaged()) {
        m_autopilot_ai.Think(seconds);
        if (!m_autopilot_ai.CurrentOrder())
            SetAutopilot(AP_Off);
    }
    m_skipping = false;
    const icComms* comms = icComms::Instance();
    if (comms && comms->IsResponding())
        m_comms_lock = kLockFrames;
    else if (m_comms_lock > 0)
        --m_comms_lock;
    const icHUD* hud = icHUD::Instance();
    if (hud && hud->IsMenuOpen())
        m_menu_lock = kLockFrames;
    else if (m_menu_lock > 0)
        --m_menu_lock;
    if (!IsInputDisabled())
        HandleMessages();
    if (!Ship())
        return;
    TryLagrangePointJump();
    UpdateIncomingMissiles();
    RaiseCautions();
    TakeAutopilotYoke();
    ApplyLDSThrottle();
    KeepLDSClearOfBodies(seconds);
    UpdateAimAssistAndZoom();
}

void icPlayerPilot::UpdateAutopilotMessages(float seconds) {
    icLog* log = Log();
    const icAITarget& steering = m_autopilot_ai.Target();
    if (!AutopilotEngaged() || !log || !steering.IsAuxiliaryTarget()) {
        // What was told ended with the order; the next order tells its own.
        m_autopilot_told.fill(std::nullopt);
        return;
    }
    m_autopilot_message_timer -= seconds;
    if (m_autopilot_message_timer >= 0)
        return;
    m_autopilot_message_timer = -1;
    m_autopilot_message_index = (m_autopilot_message_index + 3) % 4;
    const iiSim* sim = steering.TargetSim();
    bool holds = false;
    icLog::eEvent event = icLog::E_LDSAvoidance;
    switch (m_autopilot_message_index) {
        case 3:
            holds = steering.IsFlagSet(icAITarget::CapsuleJumpTarget) && steering.CapsuleJumpStage() == kQueuingStage &&
                    sim;
            event = icLog::E_QueuingForLP;
            break;
        case 2:
            holds = steering.IsCapsuleDriveCharging();
            event = icLog::E_CapsuleDriveCharging;
            break;
        case 1:
            holds = steering.IsFlagSet(icAITarget::CapsuleJumpTarget) && sim;
            event = icLog::E_UsingLPRoute;
            break;
        default: holds = steering.IsFlagSet(icAITarget::AvoidanceTarget) && sim && IsAvoidanceAnnounced(*sim); break;
    }
    // A status is told once while it holds: again only once it has ceased and come back, or names another body.
    std::optional<uint32_t>& told = m_autopilot_told[m_autopilot_message_index];
    if (!holds) {
        told.reset();
        return;
    }
    const bool named = event != icLog::E_CapsuleDriveCharging;
    const uint32_t subject = named ? sim->ID() : 0;
    if (told == subject)
        return;
    told = subject;
    if (named)
        log->LogEvent(event, *sim, 0);
    else
        log->LogEvent(event, FcString());
    m_autopilot_message_timer = m_ai_inform_update_time;
}

bool icPlayerPilot::IsAvoidanceAnnounced(const iiSim& sim) {
    if (sim.IsSimFlagSet(FiSim::kHidden))
        return false;
    if (!g_unannounced_avoidance_station.IsEmpty() && sim.Name() == g_unannounced_avoidance_station)
        return false;
    // The message names the body, which must not give away one that the map keeps secret.
    const auto* body = FCast<icGeography>(&sim);
    const auto* system = body ? FCast<icSolarSystem>(body->World()) : nullptr;
    const icSaveGame* save = icSaveGame::Instance();
    return !(system && save && save->IsHiddenOnMap(*system, body->GeographyIndex()));
}

void icPlayerPilot::UpdateRemoteLink() {
    if (!m_remote_piloting) {
        m_remote_link_strength = 0;
        return;
    }
    const icShip* ship = Ship();
    const icShip* true_ship = TrueShip();
    if (ship && true_ship && !ship->IsKilled() && !true_ship->IsKilled() && ship->World() == true_ship->World()) {
        const double distance = (ship->Position() - true_ship->Position()).Length();
        const double half = m_max_rem_range * 0.5;
        if (distance <= m_max_rem_range) {
            m_remote_link_strength = distance <= half ? 1.0f : float(1 - (distance - half) / (m_max_rem_range - half));
            return;
        }
    }
    SeverRemoteLink();
}

void icPlayerPilot::TryLagrangePointJump() {
    // The player jumps by flying through the nearest point; the point itself decides whether the ship may go.
    const icPlayerContactList* list = icPlayerContactList::Instance();
    const icContact* nearest = list ? list->NearestLagrangePoint() : nullptr;
    if (const auto* point = nearest ? FFind<icLagrangePointWaypoint>(nearest->sim) : nullptr)
        point->TryToJump(*Ship(), false, nullptr);
}

void icPlayerPilot::UpdateIncomingMissiles() {
    const icShip* ship = Ship();
    m_nearest_incoming_missile = FLT_MAX;
    for (uint32_t index = 0; index < m_incoming_missiles.Count();) {
        // A missile that went for a decoy or another ship is no longer a threat to this one.
        const icMissile* missile = FFind<icMissile>(m_incoming_missiles[index]);
        if (!missile || missile->Target() != ship->ID()) {
            // The last entry takes the place of the one that goes.
            m_incoming_missiles.Remove(index);
            continue;
        }
        const float distance = FPositionSubtract(missile->Position(), ship->Position()).ApproxMagnitude();
        m_nearest_incoming_missile = std::min(m_nearest_incoming_missile, distance);
        ++index;
    }
}

void icPlayerPilot::OnIncomingMissile(const iiSim& missile) {
    for (const uint32_t id : m_incoming_missiles) {
        if (id == missile.ID())
            return;
    }
    m_incoming_missiles.Add(missile.ID());
    if (const icShip* ship = Ship()) {
        const float distance = FPositionSubtract(missile.Position(), ship->Position()).ApproxMagnitude();
        m_nearest_incoming_missile = std::min(m_nearest_incoming_missile, distance);
    }
    if (icLog* log = Log())
        log->LogEvent(icLog::E_WarningIncomingMissile);
}

void icPlayerPilot::RaiseCautions() {
    icLog* log = Log();
    const icShip* ship = Ship();
    if (!log || !ship)
        return;
    // Guns held on the trigger at the threshold take the heat over it and back with every shot, and the caution
    // would come and go with them: it is one overheat until the ship has cooled clearly below.
    m_overheated = ship->IsOverheated() || (m_overheated && !ship->HasCooled());
    if (m_remote_piloting) {
        log->LogEvent(m_remote_link_strength >= kWeakLink ? icLog::E_REMLinkActive : icLog::E_REMRangeWarning);
    } else if (ship->HitPoints() < kHullCriticalFraction * ship->MaxHitPoints()) {
        log->LogEvent(icLog::E_HullCritical);
    } else if (m_overheated) {
        log->LogEvent(icLog::E_TemperatureCritical);
        if (ship->IsOverheated() && ship->IsLDSEngaged())
            m_lds_request = false;
    } else if (ship->Brightness() > kBrightnessCritical) {
        log->LogEvent(icLog::E_BrightnessCritical);
    } else if (ship->IsSpeedLimited() && ship->Velocity().ApproxMagnitude() > kPortSpeedMargin * ship->SpeedLimit()) {
        log->LogEvent(icLog::E_ExceedingPortSpeed);
    }
}

void icPlayerPilot::TakeAutopilotYoke() {
    if (!AutopilotEngaged())
        return;
    const bool undock = m_yoke.undock;
    const sYoke& autopilot = m_autopilot_ai.Yoke();
    if (m_autopilot == AP_MatchVelocity) {
        // The player still steers, on top of the autopilot's thrust.
        m_yoke.lateral = m_yoke.lateral + autopilot.lateral;
        m_yoke.mode = sYoke::Direct;
    } else {
        m_yoke = autopilot;
    }
    m_yoke.undock = m_yoke.undock || undock;
}

void icPlayerPilot::ApplyLDSThrottle() {
    const icShip* ship = Ship();
    const icLDSDrive* drive = ship->LDSDrive();
    if (!drive || !ship->IsLDSEngaged() || AutopilotEngaged())
        return;
    // Without a top speed above the base there is no curve to follow: the throttle stays as set.
    const float range = drive->MaximumSpeed() - kLDSBaseSpeed;
    if (!(range >= 1))
        return;
    m_yoke.throttle = std::pow(range, m_throttle_setting) / range;
}

void icPlayerPilot::KeepLDSClearOfBodies(float seconds) {
    icShip* ship = Ship();
    const icLDSDrive* drive = ship->LDSDrive();
    if (!m_lds_request || AutopilotEngaged() || !drive)
        return;
    const icLDSClearance way = icLDSClearance::Ahead(*ship);
    const bool underway = ship->IsLDSRunningOrWarmingUp();
    // A run starts only where the autopilot's would, and ends where the autopilot's ends short of its target,
    // which leaves the ship the room to brake from the drive's base speed.
    const bool stop = underway ? way.SpeedLimit(seconds) < icLDSDrive::kBaseSpeed : !way.AllowsEngaging();
    if (stop) {
        m_lds_request = false;
        if (icLog* log = Log())
            log->LogEvent(underway ? icLog::E_LDSDisengaged : icLog::E_LDSInhibited);
        return;
    }
    if (ship->IsLDSEngaged() && drive->MaximumSpeed() > 0)
        m_yoke.throttle = std::min(m_yoke.throttle, way.SpeedLimit(seconds) / drive->MaximumSpeed());
}
