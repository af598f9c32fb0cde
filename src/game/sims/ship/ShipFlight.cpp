// A ship's tick: the pilot decides, the yoke becomes thrust and torque as far as the drive and the thrusters allow,
// and then the systems run on the tick's pools of power, repair and heat.

#include <algorithm>
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Subsim.h"
#include "engine/utils/maths/Truncate.h"
#include "game/career/Log.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Autorepair.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/sims/systems/Thrusters.h"

namespace {

/// The angular demands of the client's own ship go out in eight bits, so it flies on what its peers will see.
constexpr float kDemandSteps = 127;

// How a human's controls are shaped: a gentler push at low throttle, and weaker braking and climbing.
constexpr float kThrottleFloor = 0.2f;
constexpr float kThrottleShare = 0.8f;
constexpr float kReverseShare = 0.8f;
constexpr float kDownShare = 0.75f;
/// Braking is eased at low speed, by these shares below these speeds.
constexpr std::array<std::pair<float, float>, 3> kBrakingBySpeed = {{{25, 0.125f}, {50, 0.25f}, {100, 0.5f}}};

/// At or below this efficiency a propulsion system does nothing.
constexpr float kDeadEfficiency = 0.25f;

/// The speed gauge over-reads for ships the player does not fly, so that theirs move their animations sooner.
constexpr float kPlayerGaugeScale = 2;
constexpr float kOtherGaugeScale = 4;

/// The controller's flags that say it steers to a place or a velocity, and so avoids what is in its way.
constexpr uint32_t kAvoidingTargets = 0x4009;
/// Two threats this close in time are as soon as each other.
constexpr float kThreatTimeTolerance = 0.008f;
/// Metres by which the search for where a course enters the avoidance sphere may stop short of it.
constexpr float kInterceptSlack = 10;
/// How well lined up with the target the controller must be before it may snap the ship round.
constexpr float kSnapAlignment = 0.9f;

/// a / b, or 0 when b is 0, as the limits of a template that sets none are.
float Ratio(float a, float b) {
    return b != 0 ? a / b : 0;
}

/// What reaches the ship of a propulsion system's work, by its efficiency. As it fails the `first` axis goes,
/// then the `second`, and the `third` lasts longest.
FcVector Degrade(FcVector v, float efficiency, int first, int second, int third) {
    if (efficiency >= 1)
        return v;
    if (efficiency <= kDeadEfficiency)
        return {};
    const float k = (efficiency - kDeadEfficiency) * 4 / 3;
    if (k < 0.25f) {
        FcVector only;
        only[size_t(third)] = 4 * k * v[size_t(third)];
        return only;
    }
    if (k < 0.5f) {
        v[size_t(first)] = 0;
        v[size_t(second)] *= (k - 0.25f) * 4;
    } else if (k < 0.75f) {
        v[size_t(first)] *= (k - 0.5f) * 4;
    }
    return v;
}

}  // namespace

void icShip::ZeroYokeDemands() {
    m_yoke.angular = {};
    m_yoke.lateral = {};
    m_yoke.throttle = 0;
    m_yoke.mode = iiPilot::sYoke::Throttle;
}

void icShip::Think(float seconds) {
    iiThrusterSim::Think(seconds);
    if (m_drifting) {
        ZeroYokeDemands();
        return;
    }
    if (m_p_pilot) {
        CopyPilotYoke(seconds);
        return;
    }
    // A replicated ship flies on the yoke its owner sent.
    if (NetRole() != eNetRole::Proxy && NetRole() != eNetRole::Replica)
        ZeroYokeDemands();
}

void icShip::CopyPilotYoke(float seconds) {
    iiPilot* pilot = m_p_pilot;
    pilot->Think(seconds);
    // Thinking may make or cut a remote link, and so change who flies this ship.
    if (m_p_pilot != pilot || !m_p_pilot)
        return;
    m_yoke = pilot->Yoke();
    if (NetRole() != eNetRole::Owned)
        return;
    for (float* demand : {&m_yoke.angular.yaw, &m_yoke.angular.pitch, &m_yoke.angular.roll})
        *demand = float(int8_t(FTruncate<int32_t>(*demand * kDemandSteps))) * (1 / kDemandSteps);
}

bool icShip::IsLocalHumanPilot() const {
    return m_p_pilot && !AIPilot() && NetRole() == eNetRole::Local;
}

void icShip::Simulate(float seconds) {
    if (!m_drifting && !IsOnTrolley())
        FlyOnYoke(seconds);
    iiThrusterSim::Simulate(seconds);
    CountDownDisruption(seconds);
    SimulateSystems(seconds);

    if (!m_drifting && !IsOnTrolley())
        if (icAITarget* steering = AITarget(); steering && steering->IsFlagSet(icAITarget::AngularControl) &&
                                               steering->DirectionError() > kSnapAlignment) {
            SetOrientation(steering->TargetOrientation());
            SetAngularVelocity({});
        }

    if (IsInSession()) {
        // In a network game nothing outruns the forward speed, so that peers can follow it.
        const float s = BaseSpeed().z;
        const FcVector v = Velocity();
        SetVelocity({std::clamp(v.x, -s, s), std::clamp(v.y, -s, s), std::clamp(v.z, -s, s)});
    }
}

void icShip::FlyOnYoke(float seconds) {
    bool velocity_mode = m_yoke.mode == iiPilot::sYoke::Throttle;
    if (IsDisrupted()) {
        ZeroYokeDemands();
        velocity_mode = true;
    }
    FcVector lateral = m_yoke.lateral;
    if (velocity_mode)
        lateral.z = m_yoke.throttle;

    FcVector granted_thrust = MaxThrust();
    FcVector granted_torque = MaxTorque();
    const bool human = IsLocalHumanPilot();
    if (human) {
        if (m_p_drive)
            granted_thrust = granted_thrust * m_p_drive->TRIWeight();
        if (m_p_thrusters)
            granted_torque = granted_torque * m_p_thrusters->TRIWeight();
    }
    FcVector force;
    FcVector torque;
    ComputeForceAndTorque(seconds, m_yoke.angular, lateral, velocity_mode, granted_thrust, granted_torque, force,
                          torque);

    // A forward demand always gets at least its share of the thrust, whatever the speed.
    const auto push = [&](int axis, float demand) {
        const float least = granted_thrust[size_t(axis)] * demand;
        if (demand > 0)
            force[size_t(axis)] = std::max(force[size_t(axis)], least);
        else if (demand < 0)
            force[size_t(axis)] = std::min(force[size_t(axis)], least);
    };
    push(2, m_yoke.lateral.z);
    if (human) {
        push(0, m_yoke.lateral.x);
        push(1, m_yoke.lateral.y);
        ShapeForHumanPilot(velocity_mode, force);
    }
    if (const icLDSDrive* lds = LDSDrive();
        lds && (lds->State() == icLDSDrive::WarmingUp || lds->State() == icLDSDrive::Running))
        force = {};
    ApplyThrusterBurns(force, torque);

    if (m_p_pilot && m_p_pilot->Yoke().undock) {
        Undock(false, false);
        m_p_pilot->ResetUndock();
    }
}

void icShip::ShapeForHumanPilot(bool velocity_mode, FcVector& force) const {
    if (velocity_mode && m_yoke.lateral.z == 0 && force.z > 0 && m_yoke.throttle > 0)
        force.z *= m_yoke.throttle * kThrottleShare + kThrottleFloor;
    if (force.z < 0)
        force.z *= kReverseShare;
    if (force.y < 0)
        force.y *= kDownShare;
    if (FDotProduct(DirectionToWorld(force), Velocity()) >= 0)
        return;
    const float speed = Velocity().Length();
    for (const auto& [below, share] : kBrakingBySpeed)
        if (speed < below) {
            force = force * share;
            return;
        }
}

void icShip::ApplyThrusterBurns(FcVector force, FcVector torque) {
    // The systems' efficiencies as this sim keeps them, which a missing system leaves at 1.
    const float thrusters = ThrustersEfficiency();
    float drive = DriveEfficiency();
    if (m_p_thrusters && !m_p_drive && !IsPlayerShip())
        drive = thrusters;
    // A disruptor stops the drive's work, not its health.
    if (IsDisrupted())
        drive = std::max(drive, 1.0f);
    // Roll goes first as thrusters fail, then yaw; pitch lasts longest. The drive loses lift, then sideways thrust.
    torque = Degrade(torque, thrusters, 2, 1, 0);
    force = Degrade(force, drive, 1, 0, 2);
    ApplyForce(force);
    ApplyTorque(torque);
    UpdateAvatarChannels(force, torque);
}

void icShip::UpdateAvatarChannels(const FcVector& force, const FcVector& torque) const {
    FiSceneNode* avatar = Avatar();
    if (!avatar)
        return;
    if (StrongParent()) {
        for (const char* channel : {"lx", "ly", "lz", "ry", "rp", "rr", "burn", "v"})
            avatar->SetChannelValue(channel, 0);
        return;
    }
    const FcVector thrust = MaxThrust();
    const FcVector& most_torque = MaxTorque();
    avatar->SetChannelValue("lx", Ratio(force.x, thrust.x));
    avatar->SetChannelValue("ly", Ratio(force.y, thrust.y));
    avatar->SetChannelValue("lz", Ratio(force.z, thrust.z));
    avatar->SetChannelValue("ry", Ratio(torque.y, most_torque.y));
    avatar->SetChannelValue("rp", Ratio(torque.x, most_torque.x));
    avatar->SetChannelValue("rr", Ratio(torque.z, most_torque.z));
    if (!AIPilot())
        avatar->SetChannelValue("burn", m_yoke.lateral.z > 0 ? 1.0f : 0.0f);

    float gauge = 0;
    const icLDSDrive* lds = LDSDrive();
    if (!m_drifting && !(lds && lds->State() == icLDSDrive::Running)) {
        // A cheap length: the largest component, plus shares of the other two.
        const float a = std::fabs(Velocity().x);
        const float b = std::fabs(Velocity().y);
        const float c = std::fabs(Velocity().z);
        float p = std::max(b, c);
        const float q = std::min(b, c);
        float r = a;
        if (p < a) {
            r = p;
            p = a;
        }
        const float scale = IsPlayerShip() ? kPlayerGaugeScale : kOtherGaugeScale;
        gauge = std::clamp(Ratio((p + 0.34375f * q + 0.25f * r) * scale, MaxSpeed(false).z), 0.0f, 1.0f);
    }
    avatar->SetChannelValue("v", gauge);
}

void icShip::CountDownDisruption(float seconds) {
    if (m_disruption_time <= 0)
        return;
    m_disruption_time -= seconds;
    if (m_disruption_time <= 0) {
        m_disruption_time = 0;
        OnEndDisruption();
    }
}

void icShip::SimulateSystems(float seconds) {
    m_power = m_p_reactor ? 0 : kMaxPower;
    m_repair_rate = 0;
    m_heat_rate = 0;
    // The systems lie apart from the ship and from each other, so all are asked for before the first ticks: the
    // ship then waits for them together instead of for each in turn.
    for (const FcSubsim* subsim : SubsimArray())
        FPrefetch<kCacheLineSize, alignof(FcSubsim)>(subsim);
    for (FcSubsim* subsim : SubsimArray())
        if (const auto* system = FCast<iiShipSystem>(subsim))
            system->PrefetchTickLine();
    // Index loop: a system's tick may add or remove subsims.
    for (uint32_t i = 0; i < SubsimArray().Count(); ++i)
        if (auto* system = FCast<iiShipSystem>(SubsimArray()[i]))
            system->Simulate(seconds);
    if (m_p_autorepair && !IsKilled())
        SetHitPoints(std::min(HitPoints() + m_p_autorepair->Output() * seconds, MaxHitPoints()));
    SimulateHeat(seconds);
}

void icShip::SimulateHeat(float seconds) {
    if (m_heat_rate > 0) {
        m_internal_heat += m_heat_gain_factor * seconds * m_heat_rate;
    } else {
        // Cooling takes the heat of the hull's surface first.
        const float cooling = m_heat_loss_factor * seconds * m_heat_rate;
        if (-cooling > m_external_heat) {
            m_internal_heat += cooling + m_external_heat;
            m_external_heat = 0;
        } else {
            m_external_heat += cooling;
        }
    }
    m_internal_heat = std::clamp(m_internal_heat, 0.0f, m_heat_damage_threshold);
    m_external_heat = std::clamp(m_external_heat, 0.0f, m_heat_damage_threshold);
    // Heat from outside, once it is most of the ship's, burns the hull.
    const float total = TotalHeat();
    if (total > m_heat_damage_threshold && m_external_heat >= total / 2) {
        if (LastAggressor(false) == 0)
            SetLastAggressor(ID());
        ApplyDamage((total - m_heat_damage_threshold) * m_heat_damage_rate, DS_Heat, ID());
    }
}

bool icShip::HeedsPotentialCollisions(const icAITarget* steering) const {
    if (StrongParent())
        return false;
    // In a crowd this runs for every pair of ships within the avoidance range, so which is the player's ship is
    // asked only of a ship that would not steer round the other anyway, and then of the few near enough to matter.
    const bool steers_round = steering && (uint32_t(steering->Data().Flags()) & kAvoidingTargets) != 0;
    return steers_round || IsPlayerShip();
}

float icShip::PotentialCollisionClearance(float radius) {
    return icAITarget::AvoidanceShare(radius) + kInterceptSlack / 2;
}

/// Whatever the ship heeds of another ship, the other heeds as much of it, so its clearance counts even when it
/// heeds nothing itself.
FiSim::sHeed icShip::PotentialCollisionHeed(uint32_t others) const {
    sHeed heed{PotentialCollisionClearance(BoundsRadius()), 0, false};
    const icAITarget* steering = AITarget();
    if (!HeedsPotentialCollisions(steering))
        return heed;
    heed.heeding = true;
    // As OnPotentialCollision looks ahead, at the latest: a threat that the controller takes may be held up to the
    // tolerance later than the last, once for each of the others.
    const float held = steering ? steering->BestSmallestCollisionTime() : 0;
    heed.look_ahead =
        std::max(held, icAITarget::m_max_avoidance_time) + kThreatTimeTolerance * (static_cast<float>(others) + 1);
    return heed;
}

void icShip::OnPotentialCollision(const FiSim& other, const FcVector& offset) {
    icAITarget* steering = AITarget();
    if (!HeedsPotentialCollisions(steering))
        return;
    const float radius = icAITarget::AvoidanceFunction(other.BoundsRadius(), BoundsRadius());
    const FcVector closing = Velocity() - other.Velocity();
    // A ship flown by hand keeps no threat record. It is warned of what it would meet within the time that a
    // steering controller looks ahead, and not of a station that the slightest drift would reach in a day.
    const float best_time = steering ? steering->BestSmallestCollisionTime() : icAITarget::m_max_avoidance_time;
    const float best_ahead = steering ? steering->BestGreatestUrgency() : 0;
    // Neither the present course nor the one turned to, which are flown no faster than these, comes within the
    // radius before that time: in a crowd most of the ships round a ship are that far off.
    const float fastest = std::sqrt(std::max(closing.LengthSquared(), Velocity().LengthSquared()));
    const float reach = radius + fastest * (best_time + kThreatTimeTolerance) + kInterceptSlack;
    if (offset.LengthSquared() > reach * reach)
        return;
    const auto* game_sim = FCast<iiSim>(&other);
    if (!game_sim || !m_should_avoid[game_sim->Type()])
        return;
    const icShip* player_ship = PlayerShip();
    const bool player = player_ship == this;
    const bool other_is_player = player_ship && static_cast<const iiSim*>(player_ship) == game_sim;
    if (other.BoundsRadius() < icAITarget::m_min_avoidance_factor * BoundsRadius() && !other_is_player)
        return;

    float time = 0;
    FcVector point;
    const bool direct = icAITarget::Intercept(offset, closing, radius, time, point);
    if (!direct) {
        // Not on the present course: perhaps on the one the controller is turning to.
        if (!steering || std::fabs(steering->ScalarDistance()) < kTolerance)
            return;
        const FcVector heading = DirectionToWorld(steering->VectorToTarget()).Normalised() * Velocity().Length();
        if (!icAITarget::Intercept(offset, heading, radius, time, point))
            return;
    }
    if (time > best_time + kThreatTimeTolerance)
        return;
    FcVector local = DirectionToLocal(offset);
    local.x += 0.0001f;
    const float ahead = std::fabs(local.Normalised().z);
    if (time >= best_time - kThreatTimeTolerance && ahead < best_ahead)
        return;
    if (steering)
        steering->SetAvoidanceParameters(point, time, ahead, other.ID());
    if (player && direct)
        if (icLog* log = icLog::Instance())
            log->LogEvent(icLog::E_ProximityWarning);
}
