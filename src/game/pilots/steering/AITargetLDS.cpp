// LDS: when the controller engages the fast drive, how it flies under it as one forward speed demand, and the
// trolley, on which followers ride attached to their leader so that a formation travels as one.

#include <algorithm>
#include <cmath>

#include "engine/sim/world/Group.h"
#include "engine/sim/world/World.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/sims/systems/LDSDrive.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Geography.h"
#include "game/world/system/Planet.h"
#include "game/world/system/SolarSystem.h"

namespace {

/// Marks the drive of a sim carried on a trolley.
constexpr uint32_t kTrolleyDriveFlag = 2;
/// Under this the LDS is not worth it, so the controller drops out.
constexpr float kMinimumLDSSpeed = 1000;
/// Leaders faster than this are never caught up with.
constexpr float kCatchUpSpeedLimit = 1000000;
/// A rider this close to its place has arrived.
constexpr float kTrolleyArrivalDistance = 50;
/// A rider never loses more than this share of the ground the trolley carried it.
constexpr float kMostGroundLost = 0.99f;
/// Pushing out of other bodies: the least radius, the passes and the spare room.
constexpr float kMinimumSafeRadius = 5;
constexpr int kSafePasses = 16;
constexpr float kSafeMargin = 1.1f;
/// A planet or sun is passed at this many of its radii beyond its heat distance.
constexpr float kLDSDangerMargin = 1.1f;
/// Keeps the way ahead defined when the target lies dead astern.
constexpr float kHeadingBias = 0.0001f;

}  // namespace

bool icAITarget::LeaderWaitsForFollower() const {
    const FcGroup* group = m_p_sim->Group();
    if (!group || group->Leader() != m_p_sim)
        return false;
    const icShip* player = iiSim::PlayerShip();
    if (player && group->Leader() == player)
        return false;
    for (uint32_t i = 0; i < group->SimCount(); ++i) {
        const icShip* ship = FCast<icShip>(group->Sim(i));
        if (!ship || ship == m_p_sim || ship == player)
            continue;
        const icAITarget* follower = ship->AITarget();
        if (follower && follower->Data().m_target_sim == m_p_sim->ID() &&
            follower->Data().IsFlagSet(cData::FormationFollower) && ship->IsLDSInhibited())
            return true;
    }
    return false;
}

bool icAITarget::ShouldEngageLDS() {
    if (IsAvoiding() || !m_p_sim->LDSDrive() || m_p_data->IsFlagSet(cData::DoNotUseLDS) || !m_p_sim->IsLDSAvailable() ||
        m_p_sim->IsLDSInhibited() || LeaderWaitsForFollower() || m_direction_error < m_lds_minimum_dot)
        return false;
    if (ShouldUseTrolley()) {
        PutOnTrolley();
        return true;
    }
    return m_scalar_distance > m_lds_entry_distance;
}

bool icAITarget::ShouldUseTrolley() const {
    const iiThrusterSim* leader = FCast<iiThrusterSim>(m_p_target_sim);
    return m_p_sim->Type() != iiSim::T_Weapon && leader && leader->IsLDSRunningOrWarmingUp() &&
           !m_p_data->IsFlagSet(cData::DoNotUseLDSTrolley) && m_p_sim->Root() != leader->Root();
}

void icAITarget::PutOnTrolley() {
    SetFlag(LDSTrolley);
    if (icLDSDrive* drive = m_p_sim->LDSDrive()) {
        drive->SetLDSDriveFlag(kTrolleyDriveFlag);
        drive->ResetFractionToCatchUpPerSec();
    }
}

void icAITarget::ClearLDSTrolley() {
    m_trolley_position = {};
    FiSim* parent = m_p_sim->Parent();
    if (!parent) {
        ClearFlag(LDSTrolley);
        return;
    }
    if (IsFlagSet(LDSTrolley) && FCast<iiThrusterSim>(parent)) {
        parent->DetachChild(m_p_sim);
        ClearFlag(LDSTrolley);
    }
    if (icLDSDrive* drive = m_p_sim->LDSDrive())
        drive->ClearLDSDriveFlag(kTrolleyDriveFlag);
}

void icAITarget::AbortLDS() {
    if (IsFlagSet(LDS) && m_p_sim)
        ClearLDSTrolley();
    ClearFlag(LDS | LDSTrolley);
}

void icAITarget::AbortLDS(float seconds) {
    AbortLDS();
    ComputeLateralControl(seconds);
    ClearFlag(PositionComplete);
}

void icAITarget::ComputeLateralLDSControl(float seconds) {
    m_lateral_velocity_request = {};
    if (IsFlagSet(LDSTrolley)) {
        ComputeLateralLDSControlInFormation(seconds);
        return;
    }
    if (ShouldUseTrolley())
        PutOnTrolley();
    const cData& data = *m_p_data;
    if (m_direction_error < m_lds_minimum_dot && !data.IsFlagSet(cData::IgnoreLDSDotCheck)) {
        AbortLDS();
        return;
    }
    if (ComputeTargetVector()) {
        if (IsAuxiliaryTarget())
            SetFlag(PositionComplete);
        else
            AbortLDS(seconds);
        return;
    }
    if (!IsFlagSet(AvoidanceTarget))
        CheckLDSAvoidance();

    // The remaining distance in fifty steps, on top of the target's own speed.
    float speed = m_vector_to_target.z / (seconds * m_lds_time_step_multiplier);
    if (m_p_target_sim)
        speed += ToLocal(m_p_target_sim->Velocity()).z;
    if (speed < kMinimumLDSSpeed) {
        AbortLDS(seconds);
        return;
    }
    if (m_direction_error < m_lds_maximum_speed_dot)
        speed *= m_direction_error * m_direction_error;
    const icLDSDrive* drive = m_p_sim->LDSDrive();
    const float top = drive ? drive->MaximumSpeed() : 0;
    speed = std::clamp(speed, kMinimumLDSSpeed, std::max(top, kMinimumLDSSpeed));
    m_lateral_yoke = {0, 0, top == 0 ? 0 : speed / top};
    SetFlag(LateralControl);
}

void icAITarget::ComputeLateralLDSControlInFormation(float seconds) {
    m_lateral_velocity_request = {};
    const iiThrusterSim* leader = FCast<iiThrusterSim>(m_p_target_sim);
    if (!leader) {
        AbortLDS(seconds);
        return;
    }
    if (!leader->IsLDSEngaged() && !leader->IsLDSWarmingUp()) {
        // The leader has dropped out: far from the formation point the ship goes on in its own LDS.
        ClearFlag(PositionComplete | OrientationComplete | LDS);
        ComputeTargetVector();
        SetFlag(LDS);
        if (m_scalar_distance > m_lds_approach_distance)
            ClearLDSTrolley();
        else
            AbortLDS();
        return;
    }
    if (leader->IsLDSWarmingUp())
        return;
    ComputeTargetVector();
    if (m_p_sim->Parent() == m_p_target_sim) {
        RideTrolley(seconds);
        return;
    }
    // Board the trolley where the ship is now, keeping its attitude relative to the leader.
    const FcGenericVector<float> offset = m_p_target_sim->PointToLocal(m_p_sim->Position());
    const FcGenericUnitQuaternion<float> attitude = FInverse(m_p_target_sim->Orientation()) * m_p_sim->Orientation();
    m_p_target_sim->AttachChild(m_p_sim, offset, attitude);
}

void icAITarget::TurnOnTrolley(float seconds) {
    const FcGenericVector<float> leader_nose = m_p_target_sim->DirectionToWorld({0, 0, 1});
    const bool near = m_scalar_distance < m_trolley_true_facing_turn_distance;
    if (near) {
        const FcGenericVector<float> nose = m_p_sim->DirectionToWorld({0, 0, 1});
        const FcGenericVector<float> gap = nose - leader_nose;
        const bool equal =
            std::fabs(gap.x) < kTolerance && std::fabs(gap.y) < kTolerance && std::fabs(gap.z) < kTolerance;
        if (equal || FDotProduct(nose, leader_nose) > m_trolley_snap_dot) {
            m_p_sim->SetOrientation(m_p_target_sim->Orientation());
            return;
        }
    }
    const FcGenericVector<float> wanted_world =
        near ? leader_nose : FcGenericVector<float>(m_p_target_sim->Position() - m_p_sim->Position());
    const FcGenericVector<float> wanted =
        (m_p_sim->DirectionToLocal(wanted_world) + FcGenericVector<float>(0, 0, 0.0001f)).Normalised();
    const float angle = std::acos(std::clamp(wanted.z, -1.0f, 1.0f));
    if (angle < kTolerance)
        return;
    const float share = std::min(m_trolley_slerp_velocity * seconds / angle, 1.0f);
    const FcGenericUnitQuaternion<float> turn =
        FSlerp(FcGenericUnitQuaternion<float>(), FRotationBetween(FcGenericVector<float>(0, 0, 1), wanted), share);
    m_p_sim->SetOrientation(m_p_sim->Orientation() * turn);
}

bool icAITarget::MayCatchUp() const {
    const icShip* leader_ship = FCast<icShip>(m_p_target_sim);
    if (m_p_ship) {
        if (const icCPU* cpu = m_p_ship->CPU(); cpu && cpu->HoldsProgram(icCPU::P_JumpTracker))
            return true;
    }
    // A ship angry with the player, or marked as the player's enemy, never catches the player up.
    if (leader_ship && leader_ship->IsPlayerShip() && m_p_ship) {
        const icPlayerContactList* players_list = icPlayerContactList::Instance();
        if (m_p_ship->IsPissedWithPlayer() || (players_list && players_list->IsExplicitHostile(m_p_ship->ID())))
            return false;
    }
    const auto fleeing = [](const icShip* ship) {
        const icAIPilot* pilot = ship ? ship->AIPilot() : nullptr;
        const icAIOrder* order = pilot ? pilot->CurrentOrder() : nullptr;
        return order && order->Agent() == icAIOrder::Flee;
    };
    const icAITarget* leader_steering = leader_ship ? leader_ship->AITarget() : nullptr;
    if (leader_steering && leader_steering->Data().m_target_sim == m_p_sim->ID() &&
        (fleeing(leader_ship) || fleeing(m_p_ship)))
        return false;
    if (m_p_target_sim->Velocity().Length() < kCatchUpSpeedLimit)
        return true;
    const icFaction* mine = m_p_sim->Faction();
    const icFaction* theirs = m_p_target_sim->Faction();
    if (mine && theirs)
        return mine == theirs || icFactions::FeelingType(theirs->Feeling(mine->FactionID())) >= icFactions::Neutral;
    return false;
}

void icAITarget::RideTrolley(float seconds) {
    TurnOnTrolley(seconds);
    const icLDSDrive* drive = m_p_sim->LDSDrive();
    const FcGenericVector<double> here = m_p_sim->Position();
    if (MayCatchUp()) {
        const float fraction = drive ? drive->FractionToCatchUpPerSec() : 0;
        m_p_sim->SetPosition(here + FcGenericVector<double>(ToWorld(m_vector_to_target * (fraction * seconds))));
    } else if (std::fabs(m_trolley_position.x) >= FcDoubleVector::kShortestLength) {
        // A ride has stored a trolley position (it is zero until then). Losing ground, but never more than the
        // trolley carried the ship since the last step.
        FcGenericVector<double> loss(ToWorld(m_vector_to_target * -m_trolley_percentage_lost_per_sec));
        const double carried = (m_trolley_position - here).Length();
        const double length = loss.Length();
        if (carried < length && length > 0)
            loss = loss * (kMostGroundLost * carried / length);
        m_p_sim->SetPosition(here + loss);
    }
    if (m_scalar_distance < m_trolley_true_facing_turn_distance)
        ForceSimPositionToBeSafe(*m_p_sim);
    m_trolley_position = m_p_sim->Position();
    if (m_scalar_distance < kTrolleyArrivalDistance)
        SetFlag(PositionComplete);
}

void icAITarget::ForceSimPositionToBeSafe(iiSim& sim) {
    FcWorld* world = sim.World();
    if (!world)
        return;
    const float radius = std::max(sim.BoundsRadius(), kMinimumSafeRadius);
    bool moved = true;
    for (int pass = 0; pass < kSafePasses && moved; ++pass) {
        moved = false;
        for (FiSim* other : world->Sims()) {
            if (other == &sim || !other->CanCollide() || other->StrongRoot() == sim.StrongRoot())
                continue;
            const float reach = radius + other->BoundsRadius();
            const FcGenericVector<float> gap(sim.Position() - other->Position());
            if (std::fabs(gap.x) > reach || std::fabs(gap.y) > reach || std::fabs(gap.z) > reach ||
                gap.LengthSquared() > reach * reach)
                continue;
            if (!sim.CanCollideWith(*other) || !other->CanCollideWith(sim))
                continue;
            const FcGenericVector<float> away =
                gap.Length() < kTolerance ? FcGenericVector<float>(0, 1, 0) : gap.Normalised();
            sim.SetPosition(other->Position() + FcGenericVector<double>(away * (reach * kSafeMargin)));
            moved = true;
        }
    }
}

bool icAITarget::IsLDSObstacle(const FiSim& sim) {
    const iiSim* body = FCast<iiSim>(&sim);
    return body && (body->Type() == iiSim::T_Planet || body->Type() == iiSim::T_Star);
}

void icAITarget::CheckLDSAvoidance() {
    const FcWorld* world = FcWorld::ActiveWorld();
    if (!world)
        return;
    // Travel axes: the way to the target is +z.
    const FcGenericVector<float> heading =
        (ToWorld(m_direction_to_target) + FcGenericVector<float>(0, 0, kHeadingBias)).Normalised();
    const FcGenericUnitQuaternion<float> to_travel = FRotationBetween(heading, FcGenericVector<float>(0, 0, 1));

    const FiSim* nearest = nullptr;
    FcGenericVector<float> nearest_p;
    float nearest_distance = 0, nearest_danger = 0;
    const auto consider = [&](const FiSim* body) {
        if (body == m_p_sim || !IsLDSObstacle(*body))
            return;
        const FcGenericVector<float> offset = FPositionSubtract(body->Position(), m_p_sim->Position());
        const float r = offset.Length();
        if (r == 0 || r > m_scalar_distance || (nearest && r >= nearest_distance))
            return;
        const FcGenericVector<float> p = to_travel.Rotate(offset);
        const float danger = (icPlanet::HeatDistanceAsRadiusMultiplier() + kLDSDangerMargin) * body->Radius();
        if (p.z < 0 || p.z - body->Radius() > m_scalar_distance || std::fabs(p.x) > danger || std::fabs(p.y) > danger ||
            p.x * p.x + p.y * p.y > danger * danger)
            return;
        nearest = body;
        nearest_p = p;
        nearest_distance = r;
        nearest_danger = danger;
    };
    // A star system keeps its planets and suns in a list of their own; any other world is searched whole.
    if (const icSolarSystem* system = FCast<icSolarSystem>(world)) {
        for (const icGeography* body : system->LDSObstacles())
            consider(body);
    } else {
        for (const FiSim* body : world->Sims())
            consider(body);
    }
    if (!nearest)
        return;

    // Aim past the tangent of the danger sphere, pushed out to the target's distance.
    const FcGenericVector<float>& p = nearest_p;
    const float r = nearest_distance;
    const float lateral = std::sqrt(p.x * p.x + p.y * p.y);
    const float a = r <= nearest_danger ? kHalfPi : std::asin(nearest_danger / r);
    const float b = r <= lateral ? kHalfPi : std::asin(lateral / r);
    const FcGenericVector<float> away = FcGenericVector<float>(-p.x + 0.0001f, -p.y, 0).Normalised();
    const FcGenericVector<float> to_body = FPositionSubtract(nearest->Position(), m_p_sim->Position());
    FcGenericVector<float> offset = FInverse(to_travel).Rotate(away * (std::tan(a - b) * p.z + lateral)) + to_body;
    // A body abeam gives no distance to scale by; pushing the point out without end would leave no target at
    // all, so its tangent point is taken as it is.
    if (std::fabs(p.z) >= kTolerance)
        offset = offset * (m_scalar_distance / p.z);
    offset -= to_body;

    if (IsCapsuleJumping())
        CleanAuxiliaryTarget();
    auto* detour = new cData;
    detour->m_target_vector = offset;
    detour->SetFlag(cData::TargetVectorSet);
    detour->SetTargetSim(nearest->ID());
    detour->SetCombinedTarget();
    detour->SetFlag(cData::CompleteWithinRadius);
    detour->m_completion_radius = m_scalar_distance - p.z;
    detour->m_completion_velocity = -1;
    DeleteAuxiliaryTarget();
    m_p_data = detour;
    SetFlag(AvoidanceTarget);
}
