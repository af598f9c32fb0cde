// The steering controller's set-up, its think and the geometry of its target.

#include "game/pilots/steering/AITarget.h"

#include <cmath>
#include <cstddef>

#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/memory/CacheLine.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/Drive.h"
#include "game/sims/systems/Thrusters.h"
#include "game/world/factions/Faction.h"
#include "game/world/system/LagrangePoint.h"

ZELK_REGISTER(icAITarget);

icAIServices* icAITarget::m_p_services = nullptr;

namespace {

/// Completion radii are brought into this range when a target is taken.
constexpr float kMaximumCompletionRadius = 3000;
/// A system at this share of its efficiency or less gives no authority; above it authority grows linearly.
constexpr float kEfficiencyFloor = 0.25f;
/// Added along z before a vector to the target is normalised, so that a zero vector still points ahead.
constexpr float kForwardBias = 0.001f;
/// A sim in a world that is not drawn is put straight on its target once this close.
constexpr float kSnapDistanceOutOfView = 100;
/// A follower this close to its place jumps along with its leader.
constexpr float kFollowJumpDistance = 4000;
/// Ships of this allegiance know every L-point.
constexpr int32_t kAllKnowingAllegiance = 17;

float Authority(float efficiency) {
    return efficiency > kEfficiencyFloor ? (efficiency - kEfficiencyFloor) * (4.0f / 3.0f) : 0;
}

}  // namespace

// The fields start as the two partial resets would leave a controller with no sim and no auxiliary target.
icAITarget::icAITarget() {
    // What a think reads and writes, from the active description's pointer to the first part of the description,
    // fits four lines once it starts one (the AI pilot places it so).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(icAITarget, m_p_data) == sizeof(FcObject));
    // Taking off the size of FcObject measures the span from m_p_data, the first field after the
    // base. New fields placed ahead of m_target_group can stop the build here.
    static_assert(offsetof(icAITarget, m_data) + offsetof(cData, m_target_group) - sizeof(FcObject) <=
                  4 * kCacheLineSize);
#pragma GCC diagnostic pop
}

// The pointer is shared by all controllers and fetched on first use. It is dereferenced unchecked,
// so the services must exist before a controller asks for them.
icAIServices& icAITarget::Services() {
    if (!m_p_services)
        m_p_services = icAIServices::Instance();
    return *m_p_services;
}

// Looks the target up by its ID, so a sim that is gone gives null. The description read is the
// active one, which may be an auxiliary target.
iiSim* icAITarget::TargetSim() const {
    return m_p_data->IsFlagSet(cData::TargetSimSet) ? FFind<iiSim>(m_p_data->m_target_sim) : nullptr;
}

icAITarget::icAITarget(const icAITarget& other) : FcObject(other) {
    CopyFrom(other);
}

// The self check matters: without it, the auxiliary description would be deleted and then copied
// from. It is freed before CopyFrom, which overwrites the only pointer to it.
icAITarget& icAITarget::operator=(const icAITarget& other) {
    if (this != &other) {
        FcObject::operator=(other);
        DeleteAuxiliaryTarget();
        CopyFrom(other);
    }
    return *this;
}

icAITarget::~icAITarget() {
    DeleteAuxiliaryTarget();
}

void icAITarget::CopyFrom(const icAITarget& other) {
    m_data = other.m_data;
    // A copy must not point into the other controller: it gets its own heap description for an
    // auxiliary target, or the address of its own m_data.
    m_p_data = other.IsAuxiliaryTarget() ? new cData(*other.m_p_data) : &m_data;
    m_flags = other.m_flags;
    m_p_sim = other.m_p_sim;
    m_p_ship = other.m_p_ship;
    m_thruster_efficiency = other.m_thruster_efficiency;
    m_drive_efficiency = other.m_drive_efficiency;
    m_skill_level = other.m_skill_level;
    m_vector_to_target = other.m_vector_to_target;
    m_direction_to_target = other.m_direction_to_target;
    m_target_velocity = other.m_target_velocity;
    m_scalar_distance = other.m_scalar_distance;
    m_direction_error = other.m_direction_error;
    m_lateral_velocity_request = other.m_lateral_velocity_request;
    m_lateral_yoke = other.m_lateral_yoke;
    m_angles = other.m_angles;
    m_angular_velocity_request = other.m_angular_velocity_request;
    m_angular_yoke = other.m_angular_yoke;
    m_p_target_sim = other.m_p_target_sim;
    m_poll_timer = other.m_poll_timer;
    m_capsule_destination = other.m_capsule_destination;
    m_queue_position = other.m_queue_position;
    m_best_smallest_collision_time = other.m_best_smallest_collision_time;
    m_best_greatest_urgency = other.m_best_greatest_urgency;
    m_avoidance_sim = other.m_avoidance_sim;
    m_avoidance_vector = other.m_avoidance_vector;
    m_avoiding = other.m_avoiding;
    m_target_orientation = other.m_target_orientation;
    m_avoidance_point = other.m_avoidance_point;
    m_local_avoidance_offset = other.m_local_avoidance_offset;
    m_trolley_position = other.m_trolley_position;
}

// Leaves m_p_data on m_data, so the pointer stays usable and a second call has nothing to delete.
void icAITarget::DeleteAuxiliaryTarget() {
    if (IsAuxiliaryTarget())
        delete m_p_data;
    m_p_data = &m_data;
}

void icAITarget::CleanAuxiliaryTarget() {
    if (!IsAuxiliaryTarget())
        return;
    // A jump in hand gives its place in the L-point's line back.
    if (icLagrangePointWaypoint* point = FFind<icLagrangePointWaypoint>(m_p_data->m_target_sim)) {
        m_queue_position = -1;
        point->RemoveJumper(m_p_sim);
    }
    DeleteAuxiliaryTarget();
    ClearFlag(AvoidanceTarget | CapsuleJumpTarget | PollLPQueuing | PollWorldChange | PollForJumping);
}

void icAITarget::SetSim(iiThrusterSim* sim) {
    if (!sim) {
        m_p_sim = nullptr;
        m_p_ship = nullptr;
        return;
    }
    m_p_sim = sim;
    if (icShip* ship = FCast<icShip>(sim))
        m_p_ship = ship;
    m_target_orientation = sim->Orientation();
}

// Replaces the whole order: old state is cleared, the description copied and its limits enforced,
// then the route worked out. The argument must not be the auxiliary description, which the reset
// deletes before the copy is made.
void icAITarget::SetData(const cData& data) {
    // A caller may pass the controller's own m_data to start the order afresh; the resets must
    // then leave the description alone, or there would be nothing left to copy.
    const bool reset_data = &data != &m_data;
    ResetPositionInformation(reset_data);
    ResetOrientationInformation(reset_data);
    m_p_target_sim = nullptr;
    ValidateTargetSim(false);

    m_data = data;
    ClearFlag(SpeedLimitLifted);

    // The markers are sentinel radii, so they are compared exactly.
    if (m_data.m_radius == icAIServices::InnerMarkerIdentifier()) {
        SetFlag(InnerMarkerRadius);
    } else {
        ClearFlag(InnerMarkerRadius);
        if (m_data.m_radius == icAIServices::OuterMarkerIdentifier())
            SetFlag(OuterMarkerRadius);
        else
            ClearFlag(OuterMarkerRadius);
    }
    // For a target group the radii are not recomputed here, even if the radius is a marker.
    if (IsFlagSet(InnerMarkerRadius | OuterMarkerRadius) && !m_data.IsFlagSet(cData::TargetGroupSet))
        RecomputeRadii();

    // A requested radius of 5000 becomes 3000, and one below the minimum is raised to it.
    m_data.m_completion_radius =
        std::clamp(m_data.m_completion_radius, m_min_completion_radius, kMaximumCompletionRadius);
    // A negative completion velocity is left as given rather than raised to the minimum.
    if (m_data.m_completion_velocity >= 0)
        m_data.m_completion_velocity = std::max(m_data.m_completion_velocity, m_min_completion_velocity);

    m_poll_timer = 0;
    if (m_data.m_poll_time != 0 && m_data.IsFlagSet(cData::PollingTimer)) {
        // The random first interval spreads out controllers that get their orders together: with a
        // poll time of 4, the first poll falls somewhere within 4 seconds and later ones come
        // about 4 apart.
        m_poll_timer = FnRandom::Between(0, m_data.m_poll_time);
        m_data.m_poll_time = std::max(m_data.m_poll_time, m_minimum_poll_time);
    }

    // Routing comes last because it works from the finished description.
    if (!ComputeLPRouting()) {
        InformNoLPRoute();
        FailTarget();
    }
}

void icAITarget::ResetPositionInformation(bool reset_data) {
    // This comes first so that m_p_data is back on m_data; the avoidance exception cleared further
    // down is then the main description's.
    CleanAuxiliaryTarget();
    if (reset_data) {
        m_data.ResetPositionInformation();
        if (m_p_sim)
            ClearLDSTrolley();
    }
    m_vector_to_target = {};
    m_direction_to_target = {};
    m_target_velocity = {};
    m_lateral_velocity_request = {};
    m_lateral_yoke = {};
    m_trolley_position = {};
    m_scalar_distance = 0;
    m_direction_error = 0;
    m_capsule_destination = 0;
    m_queue_position = -1;
    m_p_data->m_avoidance_exception = 0;
    m_avoidance_sim = 0;
    m_avoiding = false;
    // The limit is put back only if this controller lifted it, so a setting made by others is not
    // disturbed.
    if (IsFlagSet(SpeedLimitLifted)) {
        if (m_p_sim)
            m_p_sim->SetIgnoreSpeedLimit(false);
        ClearFlag(SpeedLimitLifted);
    }
    ClearFlag(PositionComplete | LateralControl | AvoidanceTarget | CapsuleJumpTarget | PollLPQueuing |
              PollWorldChange | PollForJumping | LDSTrolley);
}

void icAITarget::ResetOrientationInformation(bool reset_data) {
    if (reset_data)
        m_data.ResetOrientationInformation();
    m_angles = {};
    m_angular_velocity_request = {};
    m_angular_yoke = {};
    ClearFlag(OrientationComplete | AngularControl | SettingPitch | SettingYaw);
}

// A combined target is judged by position alone; otherwise each component present must be
// complete, and a description with neither is complete at once. An auxiliary target counts only if
// asked for, as reaching a waypoint does not fulfil the order.
bool icAITarget::IsComplete(bool including_auxiliary) const {
    if (IsAuxiliaryTarget() && !including_auxiliary)
        return false;
    if (m_p_data->IsFlagSet(cData::CombinedTarget))
        return IsFlagSet(PositionComplete);
    if (m_p_data->IsFlagSet(cData::PositionComponent) && !IsFlagSet(PositionComplete))
        return false;
    if (!m_p_data->IsFlagSet(cData::OrientationComponent))
        return true;
    return IsFlagSet(OrientationComplete);
}

// An order that asks for no position, combined target or velocity has nothing to reach and counts
// as complete.
bool icAITarget::IsPositionComplete() const {
    if (IsAuxiliaryTarget())
        return false;
    if (!m_p_data->IsFlagSet(cData::PositionComponent | cData::CombinedTarget | cData::TargetVelocitySet))
        return true;
    return IsFlagSet(PositionComplete);
}

// Returns true when there was nothing to steer: no sim, a ship without a pilot, a sim held by a
// strong parent, or a target no longer valid. A normal think returns false, even if it completes
// the target.
bool icAITarget::Think(float seconds) {
    icAIServices& services = Services();
    services.Reset();
    // Only a sim with a parent can have a strong one; asking a ship whether it is carried costs a look at its pilot.
    if (!m_p_sim || (m_p_ship && !m_p_ship->Pilot()) || (m_p_sim->Parent() && m_p_sim->StrongParent())) {
        ResetAvoidance();
        return true;
    }

    Reset();
    if (IsFlagSet(PollLPQueuing | PollWorldChange | PollForJumping))
        PollForCapsuleJump();
    if (!ValidateTargetSim(false)) {
        FailTarget();
        ResetAvoidance();
        return true;
    }

    // The services hold working data for one sim at a time. ToLocal and ComputeTargetVector read
    // it, so sim and target must be set before any control is computed.
    services.SetSim(m_p_sim);
    services.SetTarget(m_p_target_sim);
    UpdateThrusterEfficiency();
    UpdateSkillLevel();

    // The second flag is tested first, so the mark of a jump moves on by one stage per think. Set
    // in one think, it becomes JumpLeadFrame2 in the next and goes in the one after, which gives
    // followers time to see it whatever the order of thinking.
    if (IsFlagSet(JumpLeadFrame2))
        ClearFlag(JumpLeadFrame1 | JumpLeadFrame2);
    else if (IsFlagSet(JumpLeadFrame1)) {
        ClearFlag(JumpLeadFrame1);
        SetFlag(JumpLeadFrame2);
    }
    FollowJumpingLeader();

    // Aborting and engaging are alternatives, so a drive given up in this think is not engaged
    // again before the next.
    if (IsFlagSet(LDS)) {
        if (!m_p_sim->IsLDSAvailable() || m_p_sim->IsLDSInhibited())
            AbortLDS();
    } else if (ShouldEngageLDS()) {
        EngageLDS();
    }

    // Avoidance needs lateral control even when the order itself has no position to reach.
    if (m_p_data->IsFlagSet(cData::PositionComponent | cData::CombinedTarget | cData::TargetVelocitySet) ||
        IsFlagSet(Avoiding)) {
        if (IsFlagSet(LDS))
            ComputeLateralLDSControl(seconds);
        else
            ComputeLateralControl(seconds);
    }
    if (m_p_data->IsFlagSet(cData::OrientationComponent | cData::CombinedTarget))
        ComputeAngularControl(seconds);

    ResetAvoidance();
    // Auxiliary targets are included here, because completing one is what moves the controller on
    // to the next stage or back to its order.
    if (IsComplete(true))
        CheckAuxiliaryTarget();

    if (m_p_data->IsFlagSet(cData::PollingTimer)) {
        m_poll_timer -= seconds;
        if (m_poll_timer < 0) {
            Poll();
            // The interval is read after Poll and restarts in full; time overshot is not carried
            // over.
            m_poll_timer = m_p_data->m_poll_time;
        }
    }
    return false;
}

// A capsule jump runs through several auxiliary targets. While there is a further stage it takes
// over; after the last one the main description is restored and routed anew from where the sim now
// is.
void icAITarget::CheckAuxiliaryTarget() {
    if (!IsFlagSet(AvoidanceTarget | CapsuleJumpTarget | PollLPQueuing | PollWorldChange | PollForJumping))
        return;
    Reset();
    if (IsCapsuleJumping() && GetNewCapsuleJumpStage(nullptr, nullptr, m_queue_position))
        return;
    CleanAuxiliaryTarget();
    if (!ComputeLPRouting()) {
        InformNoLPRoute();
        FailTarget();
    }
}

// A sim that is not a ship, or a ship without thrusters, steers with full authority.
void icAITarget::UpdateThrusterEfficiency() {
    const icThrusters* thrusters = m_p_ship ? m_p_ship->Thrusters() : nullptr;
    if (!thrusters) {
        m_thruster_efficiency = m_drive_efficiency = 1;
        return;
    }
    // The ship's copies of the systems' efficiencies lie on a line of the ship that the think reads anyway.
    const float thrusters_efficiency = m_p_ship->ThrustersEfficiency();
    m_thruster_efficiency = Authority(thrusters_efficiency);
    // A ship without a drive is rated by its thrusters here too.
    m_drive_efficiency = Authority(m_p_ship->Drive() ? m_p_ship->DriveEfficiency() : thrusters_efficiency);
}

void icAITarget::UpdateSkillLevel() {
    const icAIPilot* pilot = m_p_ship ? m_p_ship->AIPilot() : nullptr;
    m_skill_level = pilot ? pilot->SkillLevel() : 1.0f;
}

void icAITarget::FollowJumpingLeader() {
    // A leader is the controller of a target ship; only such targets can be followed through a jump.
    icShip* target_ship = FCast<icShip>(m_p_target_sim);
    icAIPilot* target_pilot = target_ship ? target_ship->AIPilot() : nullptr;
    if (!target_pilot)
        return;
    const icAITarget& leader = target_pilot->Target();
    if (leader.IsFlagSet(JumpLeadFrame1 | JumpLeadFrame2))
        SetFlag(PollLeadFinishJump);
    // Once both leader and follower are through with jumping, the follower works out its route
    // afresh, since either may now be in another world.
    if (IsFlagSet(PollLeadFinishJump) && !leader.IsCapsuleJumping() && !leader.IsFlagSet(PollWorldChange) &&
        !IsCapsuleJumping() && !IsFlagSet(PollWorldChange)) {
        ClearFlag(PollLeadFinishJump);
        if (!ComputeLPRouting()) {
            InformNoLPRoute();
            FailTarget();
        }
    }
    // A follower close by jumps along with its leader, forcing the point to take it; one that cannot holds
    // its place until the leader has arrived.
    if (leader.IsCapsuleJumping() && leader.IsFlagSet(PollWorldChange) && !IsFlagSet(PollLeadFinishJump)) {
        const icLagrangePointWaypoint* point = FCast<icLagrangePointWaypoint>(leader.TargetSim());
        const icFaction* faction = m_p_sim->Faction();
        const bool known = point && ((faction && faction->Allegiance() == kAllKnowingAllegiance) || point->IsKnown());
        icLagrangePointWaypoint* destination = leader.TargetLP();
        // The order of the tests matters: known is false for a null point, which guards the call,
        // and TryToJump comes last because it acts rather than just asks.
        if (known && m_scalar_distance < kFollowJumpDistance &&
            point->TryToJump(*m_p_sim, destination, true, destination)) {
            SetFlag(JumpLeadFrame1);
        } else {
            AbortLDS();
            m_p_data->SetFlag(cData::HoldPosition);
        }
        // Set whether or not the jump succeeded: it keeps this branch from running again while the
        // leader waits, and arms the rerouting above.
        SetFlag(PollLeadFinishJump);
    }
}

FcGenericVector<float> icAITarget::ToWorld(const FcGenericVector<float>& local) const {
    return m_p_sim->DirectionToWorld(local);
}

// Valid only after Think has given the services this controller's sim, as the transpose is theirs
// and not read from m_p_sim.
FcGenericVector<float> icAITarget::ToLocal(const FcGenericVector<float>& world) const {
    return world * Services().SimTranspose();
}

// Works out vector, direction, distance and heading error in the ship's axes, and returns whether
// the target is reached. While TargetVectorComputed is set, further calls return false without
// computing, so only the first caller gets the answer.
bool icAITarget::ComputeTargetVector() {
    if (IsFlagSet(TargetVectorComputed))
        return false;
    SetFlag(TargetVectorComputed);
    const cData& data = *m_p_data;
    bool reached = data.IsFlagSet(cData::VelocityComponent);

    FcGenericVector<float> v;
    if (m_p_target_sim) {
        v = Services().TargetVector();
        if (data.IsFlagSet(cData::TargetVectorSet))
            v += data.IsFlagSet(cData::LocalTargetVector) ? m_p_target_sim->DirectionToWorld(data.m_target_vector)
                                                          : data.m_target_vector;
    } else if (data.IsFlagSet(cData::TargetVectorSet)) {
        // The subtraction is done in double and narrowed afterwards: at 10,000,000 from the origin
        // a float can only step by whole units, while the difference is usually small.
        v = FcGenericVector<float>(FcGenericVector<double>(data.m_target_vector) - m_p_sim->Position());
    }
    const bool ship_vector = data.IsFlagSet(cData::ShipVectorSet);
    const bool local_ship_vector = data.IsFlagSet(cData::LocalShipVector);
    // An offset in world axes has to come off before the rotation into the ship's axes, and one in
    // the ship's own axes after it.
    if (ship_vector && !local_ship_vector)
        v -= data.m_ship_vector;
    v = ToLocal(v);
    if (ship_vector && local_ship_vector)
        v -= data.m_ship_vector;

    float distance = v.Length();
    // A target at practically no distance counts as straight ahead, which avoids a division by
    // zero.
    m_direction_to_target = distance < kTolerance ? FcGenericVector<float>(0, 0, 1) : v / distance;
    m_vector_to_target = v;

    if (data.IsFlagSet(cData::RadiusSet) || IsFlagSet(LDS)) {
        distance -= data.m_radius;
        if (IsFlagSet(LDS) && m_p_ship && m_p_ship->IsLDSEngaged() && !IsFlagSet(LDSTrolley))
            distance -= m_lds_stand_off;
        // Steers for the edge of the sphere, not its centre. At 1000 with a radius of 300 the
        // vector is 700 long; at 200 the distance is -100, so the vector points outwards.
        m_vector_to_target = m_direction_to_target * distance;
        m_direction_to_target = (m_vector_to_target + FcGenericVector<float>(0, 0, kForwardBias)).Normalised();
        if (data.IsFlagSet(cData::CompleteWithinRadius) || (IsFlagSet(LDS) && !data.IsFlagSet(cData::Fleeing))) {
            // Being inside is enough for this kind of order, and the direction is turned back
            // towards the centre. Otherwise the ship must come to the edge from either side, so
            // the distance loses its sign.
            if (distance < 0) {
                reached = true;
                m_direction_to_target = (v + FcGenericVector<float>(0, 0, kForwardBias)).Normalised();
            }
        } else {
            distance = std::fabs(distance);
        }
    }
    m_scalar_distance = distance;
    if (distance < data.m_completion_radius)
        reached = true;
    // In the ship's axes the z of a unit vector is the cosine of the angle off the nose: 1 dead
    // ahead, 0 abeam and -1 astern.
    m_direction_error = m_direction_to_target.z;

    if (m_p_sim->World() != FcWorld::ActiveWorld() && distance < kSnapDistanceOutOfView) {
        // The vector has been shortened by the radius already, so the sim lands on the edge of the
        // sphere where one is set, and on the target point otherwise.
        m_p_sim->SetPosition(m_p_sim->Position() + FcGenericVector<double>(ToWorld(m_vector_to_target)));
        m_vector_to_target = {};
        m_scalar_distance = 0;
    }
    return reached;
}
