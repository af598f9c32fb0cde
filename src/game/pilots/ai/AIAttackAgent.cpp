/*
 * Runs a fight as a state machine advanced by Think. Plan weighs both sides, sets up the weapons,
 * writes a manoeuvre into the controller's data and enters that manoeuvre's first state; later
 * thinks watch the controller's progress and adjust the same data. The re-plan timer, a change of
 * target or too few missiles leads back to Plan. Losing the target ends the attack or, for a
 * persistent one, starts a wait for another.
 */
#include "game/pilots/ai/AIAttackAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/RandomIndex.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Weapon.h"

const FcString icAIAttackAgent::m_name = "Attack";

namespace {

using cData = icAITarget::cData;

/// Flies at a point with the nose on the target rather than along the way.
void FacePositionTarget(cData& data) {
    data.SetFlag(cData::PositionComponent | cData::OrientationComponent);
    data.ClearFlag(cData::VelocityComponent | cData::CombinedTarget);
    data.SetFlag(cData::OrientForTarget);
}

}  // namespace

icAIAttackAgent::icAIAttackAgent(const icAIOrder& order, icAIPilot* pilot) {
    Construct(order.Data(), pilot);
}

icAIAttackAgent::icAIAttackAgent(const icAITarget::cData& data, icAIPilot* pilot) {
    Construct(data, pilot);
}

icAIAttackAgent::~icAIAttackAgent() {
    Cleanup();
}

// Both constructors end here. The order is kept twice: the controller's copy is rewritten as the
// fight goes on, while m_order_data still tells OnTargetLost whether HoldPosition was ordered.
void icAIAttackAgent::Construct(const icAITarget::cData& data, icAIPilot* pilot) {
    SetPilot(pilot);
    m_missile_timer = 0;
    m_replan_timer = m_replan_time;
    icAITarget& controller = Controller();
    controller.SetData(data);
    m_order_data = data;
    m_persistent = (data.m_order_flags & Persistent) != 0;
    // GiveUp has to be set after SetData, which would otherwise overwrite it. OnTargetLost later
    // tests this flag instead of looking at the sensor and contact list again.
    icShip* ship = Ship();
    if (m_persistent && (!ship || !ship->Sensor() || !ship->ContactList()))
        controller.Data().m_order_flags |= GiveUp;
    if (ship)
        ship->SetIgnoreSpeedLimit(true);
}

// Runs from the CleanUp state and again from the destructor, so it has to bear repetition and a
// missing ship.
void icAIAttackAgent::Cleanup() {
    if (icShip* ship = Ship())
        ship->ConfigureWeaponsForAI(nullptr);
}

// Ranges of 5000, 9000 and 30000 give halves of 2500, 4500 and 15000: the first is below 3000 and
// skipped, so the result is 4500. If no weapon qualifies, the starting value of 20000 stands.
float icAIAttackAgent::MinHalfWeaponsRange(const icShip& ship) {
    // The shortest reach of the ship's weapons sizes its manoeuvres; short-range guns are not worth closing for.
    float best = m_max_half_weapons_range;
    for (const FcSubsim* subsim : ship.SubsimArray()) {
        const iiWeapon* weapon = FCast<iiWeapon>(subsim);
        if (!weapon)
            continue;
        const float half = 0.5f * weapon->Range();
        if (half < best && half >= m_min_half_weapons_range)
            best = half;
    }
    return best;
}

// Weighs missiles against other weapons at six to one, rounded down. Twelve missiles count as 2,
// so one other weapon still allows a missile boat and two do not.
bool icAIAttackAgent::IsMissileBoatWorthy() const {
    const icShip* ship = Ship();
    if (!ship)
        return false;
    unsigned missiles = 0;
    unsigned others = 0;
    ship->CountWeapons(missiles, others);
    if (missiles == 0)
        return false;
    return FTruncate<uint32_t>(float(missiles) / m_missiles_per_weapon) > others;
}

// Fills the measures that ChooseManoeuvre compares, so it has to run before the choice. A target
// that is no thruster sim rates 0 for manoeuvrability.
void icAIAttackAgent::CalculateStanding(iiSim* target) {
    const icShip* ship = Ship();
    m_our_strength = ship ? icAIPilot::Strength(*ship) : 0;
    m_our_manoeuvrability = ship ? ship->ManeuverabilityRating() : 0;
    const iiThrusterSim* thruster = FCast<iiThrusterSim>(target);
    m_target_manoeuvrability = thruster ? thruster->ManeuverabilityRating() : 0;
    m_target_strength = target ? icAIPilot::Strength(*target) : 0;
}

void icAIAttackAgent::GetNewStrafeVector(const iiSim* target, FcGenericVector<float>& vector) {
    // Flipping z puts the next point on the opposite side of the target, which is what carries the
    // ship past it.
    vector.z = -vector.z;
    float x = FnRandom::Fraction() - 0.5f;
    const float y_draw = FnRandom::Fraction();
    float y = y_draw - 0.5f;
    // Moves x off zero so that the length cannot vanish when y is drawn near zero too.
    while (std::fabs(x) < kTolerance)
        x += 0.0001f;
    const float length = std::sqrt(x * x + y * y);
    if (length >= kTolerance) {
        x /= length;
        y /= length;
    }
    // A draw of 0.3 and -0.4 has been scaled to 0.6 and -0.8; with a bounds radius of 100 the side
    // is 300 and the offsets are 180 and -240.
    const float side = m_strafe_offset_radii * (target ? target->BoundsRadius() : 0.0f);
    vector.x = x * side;
    vector.y = y * side;
}

void icAIAttackAgent::Strafe(cData& data, iiSim* target) {
    SetAttackMode(AM_Strafe);
    const float d = std::min(m_max_run_distance, FnRandom::Uniform(2.0f, 2.5f) * m_standoff_range);
    // GetNewStrafeVector flips z, so the first point lies at -d. A standoff of 3000 and a draw of
    // 2.2 give a d of 6600; from a standoff of 5000 the 10000 cap applies.
    data.SetLocalTargetVector({0, 0, d});
    GetNewStrafeVector(target, data.m_target_vector);
    if (FnRandom::Fraction() < 0.25f)
        data.SetCombinedTarget();
    else
        FacePositionTarget(data);
    data.m_completion_radius = FnRandom::Uniform(0.1f, 0.2f) * d;
}

void icAIAttackAgent::TailBite(cData& data) {
    SetAttackMode(AM_TailBite);
    const float d = std::min(m_max_run_distance, FnRandom::Uniform(0.9f, 1.1f) * m_standoff_range);
    data.SetLocalTargetVector({0, 0, -d});
    data.SetCombinedTarget();
    data.m_completion_radius = 0.2f * d;
}

// The standoff is at least 3000 by the time this runs, so the draw and the cap leave a radius
// between 2700 and 3000.
void icAIAttackAgent::GunPlatform(cData& data) {
    SetAttackMode(AM_GunPlatform);
    data.SetRadius(std::min(m_max_station_radius, FnRandom::Uniform(0.9f, 1.1f) * m_standoff_range));
    data.m_completion_radius = 50;
    data.m_completion_velocity = 0.1f;
    data.SetCombinedTarget();
    data.SetFlag(cData::CompleteWithinRadius);
}

void icAIAttackAgent::FacingAttack(cData& data) {
    SetAttackMode(AM_FacingAttack);
    const float r = std::min(m_max_station_radius, FnRandom::Uniform(0.9f, 1.1f) * m_standoff_range + 1000);
    data.SetRadius(r);
    FacePositionTarget(data);
    data.m_completion_radius = 0.05f * r;
}

void icAIAttackAgent::MissileBoat(cData& data) {
    SetAttackMode(AM_MissileBoat);
    data.SetRadius(m_missile_boat_radius + m_missile_boat_radius_spread * FnRandom::Fraction());
    data.m_completion_radius = 100;
    data.m_poll_time = 2;
    data.SetCombinedTarget();
    data.SetFlag(cData::GenericTarget | cData::PollingTimer);
}

bool icAIAttackAgent::IsCapitalShip() const {
    const icShip* ship = Ship();
    if (!ship)
        return false;
    const iiSim::eType type = ship->Type();
    return type == iiSim::T_Destroyer || type == iiSim::T_Cruiser || type == iiSim::T_Carrier;
}

// The first test that passes wins. Equal ships, with manoeuvrability 10 and strength 5, fail the
// tail bite (60 < 10) and the strafe (12.5 < 10, 10 < 5) and get a facing attack (8 <= 10, 5 <
// 20). If they have just flown one, a re-plan falls through to the random draw.
icAIAttackAgent::eAttackMode icAIAttackAgent::ChooseManoeuvre(bool replan) const {
    // On a re-plan, the manoeuvre just flown is passed over.
    const auto fresh = [&](eAttackMode mode) { return !replan || m_attack_mode != mode; };
    if (IsMissileBoatWorthy() && fresh(AM_MissileBoat))
        return AM_MissileBoat;
    if (m_target_manoeuvrability * 6 < m_our_manoeuvrability && m_target_strength < 2 * m_our_strength &&
        fresh(AM_TailBite))
        return AM_TailBite;
    if ((m_target_manoeuvrability * 1.25f < m_our_manoeuvrability || 2 * m_our_strength < m_target_strength) &&
        fresh(AM_Strafe))
        return AM_Strafe;
    if (m_target_manoeuvrability * 0.8f <= m_our_manoeuvrability && m_our_strength < 4 * m_target_strength &&
        fresh(AM_FacingAttack))
        return AM_FacingAttack;
    // The draw covers modes 0 to 3, so chance can pick a gun platform for an ordinary ship but not
    // a missile boat. Rejecting one mode leaves three, so the loop ends.
    eAttackMode pick;
    do {
        pick = eAttackMode(FRandomIndex(4));
    } while (replan && pick == m_attack_mode);
    return pick;
}

// The standoff is set first because the manoeuvre functions size their distances by it. If several
// forcing flags are set, the first one tested wins. Forced modes and capital ships disregard
// replan and repeat their manoeuvre.
void icAIAttackAgent::GetSensibleManeuver(iiSim* target, cData& data, bool replan) {
    data.ResetPositionInformation();
    data.ResetOrientationInformation();
    const icShip* ship = Ship();
    m_standoff_range = ship ? MinHalfWeaponsRange(*ship) : m_default_standoff;

    eAttackMode mode;
    const uint32_t forced = data.m_order_flags;
    if (forced & AlwaysGunPlatform)
        mode = AM_GunPlatform;
    else if (forced & AlwaysStrafe)
        mode = AM_Strafe;
    else if (forced & AlwaysTailBite)
        mode = AM_TailBite;
    else if (forced & AlwaysFacingAttack)
        mode = AM_FacingAttack;
    else if (forced & AlwaysMissileBoat)
        mode = AM_MissileBoat;
    else if (IsCapitalShip())
        mode = AM_GunPlatform;
    else
        mode = ChooseManoeuvre(replan);

    switch (mode) {
        case AM_Strafe: Strafe(data, target); break;
        case AM_TailBite: TailBite(data); break;
        case AM_GunPlatform: GunPlatform(data); break;
        case AM_FacingAttack: FacingAttack(data); break;
        case AM_MissileBoat: MissileBoat(data); break;
    }
    data.SetTargetSim(target ? target->ID() : 0);
}

icAIAttackAgent::eState icAIAttackAgent::FirstState(eAttackMode mode) {
    switch (mode) {
        case AM_Strafe: return StrafingRun;
        case AM_TailBite: return TailBiteApproach;
        case AM_GunPlatform: return GunPlatformApproach;
        case AM_FacingAttack: return Facing;
        case AM_MissileBoat: return MissileBoating;
    }
    return Plan;
}

// While waiting, it returns early so that the search is not set up again on each think. With
// GiveUp set, the state becomes CleanUp, and Think goes on to its switch despite the Continue
// returned here.
icAIAgent::eAgentReturnCode icAIAttackAgent::OnTargetLost() {
    if (!m_persistent)
        return Finished;
    if (State() == WaitingForTarget)
        return Continue;
    icAITarget& controller = Controller();
    if (controller.Data().m_order_flags & GiveUp) {
        SetState(CleanUp);
        return Continue;
    }
    // The controller chooses a new target from the contact list.
    controller.ResetOrientationInformation(true);
    controller.ResetPositionInformation(true);
    cData& data = controller.Data();
    // With 0 stored here, the identifier of a newly found target differs from it, and Think
    // notices the change and plans.
    data.SetTargetSim(0);
    data.SetFlag(cData::TargetSimSet);
    if (m_order_data.IsFlagSet(cData::HoldPosition))
        data.SetFlag(cData::HoldPosition);
    data.SetFlag(cData::GenericTarget);
    m_replan_timer = m_replan_time;
    SetState(WaitingForTarget);
    return Continue;
}

void icAIAttackAgent::MarkAsPlayersEnemy(const iiSim* target) const {
    // A ship that goes for the player shows as hostile on the player's screens, whatever its faction.
    const icShip* target_ship = FCast<icShip>(target);
    icPlayerContactList* players_list = icPlayerContactList::Instance();
    if (target_ship && players_list && icAIPilot::IsPlayersPilot(target_ship->Pilot()))
        players_list->SetSimAsHostile(Ship()->ID());
}

icAIAgent::eAgentReturnCode icAIAttackAgent::Think(float seconds) {
    icShip* ship = Ship();
    if (!ship)
        return Continue;
    if (const auto answer = WaitOrAbort())
        return *answer;
    icAITarget& controller = Controller();
    // The target is compared by identifier: the sim of the last think may have been deleted since.
    const uint32_t target_at_entry = controller.Data().m_target_sim;

    if (!controller.ValidateTargetSim(false)) {
        const eAgentReturnCode code = OnTargetLost();
        // Only an attack that gives up goes on, to clean up.
        if (State() != CleanUp)
            return code;
    }

    bool replan = false;
    // When the time is up, planning happens within this same think and replan bars the manoeuvre
    // just flown. CleanUp is exempt, or a ship that is giving up would start to fight again.
    m_replan_timer -= seconds;
    if (m_replan_timer < 0 && State() != CleanUp) {
        SetState(Plan);
        m_replan_timer = m_replan_time;
        replan = true;
    }

    cData& data = controller.Data();
    iiSim* target = controller.TargetSim();
    // Weapons are configured in Plan, so a new target has to pass through it. On this path replan
    // stays false at the next think unless the timer expires, and the same manoeuvre may be chosen
    // again.
    if (State() != Plan && State() != CleanUp && data.m_target_sim != target_at_entry) {
        SetState(Plan);
        return Continue;
    }

    switch (State()) {
        case Plan: {
            CalculateStanding(target);
            if (data.m_order_flags & HoldFire)
                ship->LockDownWeapons();
            else
                ship->ConfigureWeaponsForAI(target);
            GetSensibleManeuver(target, data, replan);
            MarkAsPlayersEnemy(target);
            SetState(FirstState(m_attack_mode));
            return Continue;
        }
        case TailBiteApproach:
            // Halving the radius here and doubling it on the way back cancel out, so it does not
            // shrink over repeated changes: a planned 600 becomes 300 for closing in and 600 again
            // afterwards.
            if (controller.IsComplete(false)) {
                FacePositionTarget(data);
                data.m_completion_radius *= 0.5f;
                SetState(TailBiteCloseIn);
            }
            return Continue;
        case TailBiteCloseIn:
            if (controller.ScalarDistance() > data.m_completion_radius) {
                data.SetCombinedTarget();
                data.m_completion_radius *= 2;
                SetState(TailBiteApproach);
            }
            return Continue;
        case StrafingRun:
            if (controller.IsPositionComplete())
                GetNewStrafeVector(target, data.m_target_vector);
            return Continue;
        case MissileBoating:
            if (m_missile_timer <= m_missile_check_time) {
                m_missile_timer += seconds;
                return Continue;
            }
            m_missile_timer = 0;
            if (IsMissileBoatWorthy())
                return Continue;
            // The forcing flag has to go too, or GetSensibleManeuver would pick the missile boat
            // again at once.
            m_order_data.m_order_flags &= ~uint32_t(AlwaysMissileBoat);
            data.m_order_flags &= ~uint32_t(AlwaysMissileBoat);
            SetState(Plan);
            return Continue;
        case GunPlatformApproach:
            if (controller.IsPositionComplete() || (data.m_order_flags & HoldStationAtOnce)) {
                data.SetFlag(cData::PositionComponent);
                data.ClearFlag(cData::VelocityComponent | cData::CombinedTarget);
                data.SetFlag(cData::HoldPosition);
                // A capital ship's guns are in turrets: it need not turn to bring them to bear.
                if (!IsCapitalShip()) {
                    data.SetFlag(cData::OrientationComponent);
                    data.SetFlag(cData::OrientForTarget);
                }
                SetState(GunPlatformHold);
            }
            return Continue;
        case GunPlatformHold:
            // Arrival is judged with a completion radius of 50 but the hold is left beyond 500,
            // and that gap keeps the ship from switching back and forth. HoldStationAtOnce
            // suppresses the move, since such a ship may hold far from its station.
            if (controller.ScalarDistance() > m_gun_platform_drift && !(data.m_order_flags & HoldStationAtOnce)) {
                data.SetCombinedTarget();
                data.ClearFlag(cData::HoldPosition);
                SetState(GunPlatformApproach);
            }
            return Continue;
        case CleanUp: Cleanup(); return Finished;
        // Facing has no phases of its own: the controller flies the planned settings until the
        // next plan.
        default: return Continue;
    }
}
