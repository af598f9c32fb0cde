/*
 * Guards a charge by stacking other agents above this one: a formation agent while things are
 * quiet, an attack agent during a fight. Think runs a state machine, and after pushing an agent it
 * sets Observing so that the pilot keeps calling it from below. To change course it sets its next
 * state and answers TakeOver; the pilot then pops what lies above and lets it think again, as the
 * top agent, in the same frame. The charge's id and the leash are what the steps share.
 */
#include "game/pilots/ai/AIEscortAgent.h"

#include <cmath>

#include "engine/sim/world/Group.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIFormateAgent.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

const FcString icAIEscortAgent::m_name = "Escort";

namespace {

using cData = icAITarget::cData;

}  // namespace

icAIEscortAgent::icAIEscortAgent(const icAIOrder& order, icAIPilot* pilot) {
    SetPilot(pilot);
    m_formation_data = order.Data();
    // The completion velocity is taken out as the leash and zeroed below, or the formation agent
    // would be handed a distance as a speed.
    m_leash = m_formation_data.m_completion_velocity;
    m_leash_squared = m_leash * m_leash;
    m_formation_data.m_completion_velocity = 0;
    icShip* ship = Ship();
    if (!ship)
        return;
    unsigned missiles = 0;
    unsigned others = 0;
    ship->CountWeapons(missiles, others);
    if (missiles == 0 && others == 0) {
        // Nothing to fight with, so nothing to look for.
        m_armed = false;
        // Cleared in the saved copy, so that each later return to formation also starts without
        // them.
        m_formation_data.ClearFlag(cData::GenericTarget | cData::PollingTimer);
    }
    // The pilot undoes this: ExecuteOrder saved the ship's setting before making the agent, and
    // RestoreSpeedLimit puts it back when the order goes.
    ship->SetIgnoreSpeedLimit(true);
}

// Runs at each entry to TakeUpFormation, since a fight may leave other target data in the
// controller. The saved copy is not changed here, so the group flag can be read again each time.
// Only the flag is cleared in the controller; the group's id stays in m_target_group, where
// GroupAttacker looks for it.
void icAIEscortAgent::CreateFormateData(icAITarget& controller) {
    controller.SetData(m_formation_data);
    controller.ValidateTargetSim(false);
    cData& data = controller.Data();
    m_escorting_group = data.IsFlagSet(cData::TargetGroupSet);
    if (m_escorting_group)
        data.ClearFlag(cData::TargetGroupSet);
    m_escorted = data.m_target_sim;
}

bool icAIEscortAgent::ShouldReturn(iiSim* a, iiSim* b) const {
    if (!a || !b)
        return true;
    const FcGenericVector<float> d = FPositionSubtract(b->Position(), a->Position());
    // The axes are a cheap first test, and the squared length catches the corners of that box.
    // With a leash of 1000, an offset of (600, 0, 900) passes on each axis, but 360000 + 810000 =
    // 1170000 exceeds 1000000, so the answer is true.
    if (std::fabs(d.x) > m_leash || std::fabs(d.y) > m_leash || std::fabs(d.z) > m_leash ||
        d.LengthSquared() > m_leash_squared)
        return true;
    const iiThrusterSim* thruster = FCast<iiThrusterSim>(a);
    return thruster && thruster->IsLDSEngaged();
}

// Measures from the charge to the escort itself and ignores the opponent passed in.
bool icAIEscortAgent::ShouldReturnBasedOnOurDistance(iiSim* escorted, iiSim*) const {
    icShip* ship = Ship();
    return !ship || ShouldReturn(escorted, ship);
}

iiSim* icAIEscortAgent::IsHostileLastAggressor(iiSim* s) const {
    if (!s)
        return nullptr;
    const uint32_t aggressor_id = s->LastAggressor(false);
    const icFaction* own = s->Faction();
    iiSim* aggressor = aggressor_id ? FFind<iiSim>(aggressor_id) : nullptr;
    if (!aggressor || !own)
        return nullptr;
    // Sims of one group do not fight each other; sims without a group belong to no common one.
    if (s->Group() && s->Group() == aggressor->Group())
        return nullptr;
    // An aggressor without a faction skips the feeling test but can still be caught by the player
    // test below.
    const icFaction* theirs = aggressor->Faction();
    if (theirs && icFactions::Instance())
        if (icFactions::FeelingType(own->Feeling(theirs->ID())) < icFactions::Like)
            return aggressor;
    // A friend turns on the player only after enough of the player's shots.
    const icShip* ship = FCast<icShip>(s);
    if (ship && aggressor == iiSim::PlayerShip() && ship->IsPissedWithPlayer())
        return aggressor;
    return nullptr;
}

// Null is allowed, because sim is touched only once an aggressor has been found for it. An
// aggressor judged not hostile stays on record and is judged again next time.
iiSim* icAIEscortAgent::Check(iiSim* sim) const {
    iiSim* aggressor = IsHostileLastAggressor(sim);
    if (aggressor)
        sim->SetLastAggressor(0);  // One aggression starts one fight.
    return aggressor;
}

// Asks the charge first and the escort's own side second. It stops at the first hit, so
// aggressions against sims further along are kept for a later call.
iiSim* icAIEscortAgent::GroupAttacker() const {
    if (!m_armed)
        return nullptr;
    const cData& data = Controller().Data();
    if (m_escorting_group && data.m_target_group) {
        if (FcGroup* group = FFind<FcGroup>(data.m_target_group)) {
            FcGroup::cSimIterator sims(*group);
            for (sims.First(); !sims.Done(); sims.Next())
                if (iiSim* aggressor = Check(FCast<iiSim>(&sims.Item())))
                    return aggressor;
        }
    } else if (data.IsFlagSet(cData::TargetSimSet)) {
        if (iiSim* aggressor = Check(FFind<iiSim>(data.m_target_sim)))
            return aggressor;
    }

    icShip* ship = Ship();
    if (!ship)
        return nullptr;
    FcGroup* own_group = ship->Group();
    if (!own_group)
        return Check(ship);
    FcGroup::cSimIterator sims(*own_group);
    for (sims.First(); !sims.Done(); sims.Next())
        if (iiSim* aggressor = Check(FCast<iiSim>(&sims.Item())))
            return aggressor;
    return nullptr;
}

// The attack agent lands above the formation agent, which stays in the stack until a TakeOver pops
// both.
void icAIEscortAgent::ExplicitAttack(iiSim* sim) {
    cData data;
    data.SetTargetSim(sim->ID());
    Pilot()->PushAgent(std::make_unique<icAIAttackAgent>(data, Pilot()));
    SetState(Fighting);
    SetFlag(Observing);
}

// Leaves the state to the caller, because the same fight serves both Fighting, which still watches
// the charge, and FightingAlone, which has none.
void icAIEscortAgent::GenericFight() {
    cData data;
    data.SetFlag(cData::TargetSimSet);
    data.m_target_sim = 0;
    data.m_order_flags |= icAIAttackAgent::Persistent;
    data.SetFlag(cData::GenericTarget | cData::PollingTimer);
    data.m_poll_time = m_fight_poll_time;
    Pilot()->PushAgent(std::make_unique<icAIAttackAgent>(data, Pilot()));
    SetFlag(Observing);
}

icAIAgent::eAgentReturnCode icAIEscortAgent::Think(float) {
    if (!Ship())
        return Continue;
    if (const auto answer = WaitOrAbort())
        return *answer;

    switch (State()) {
        case TakeUpFormation:
            CreateFormateData(Controller());
            if (!FFind<iiSim>(m_escorted)) {
                SetState(AboutToFightAlone);
                return Continue;
            }
            Pilot()->PushAgent(std::make_unique<icAIFormateAgent>(Controller().Data(), Pilot()));
            SetState(InFormation);
            SetFlag(Observing);
            return Continue;
        case InFormation: return InFormationStep();
        case AboutToFight:
            GenericFight();
            SetState(Fighting);
            return Continue;
        case Fighting: return FightingStep();
        case AboutToFightAlone:
            GenericFight();
            SetState(FightingAlone);
            return Continue;
        case Done: Cleanup(); return Finished;
        // FightingAlone ends up here: the attack agent above does the work and is not interrupted.
        default: return Continue;
    }
}

icAIAgent::eAgentReturnCode icAIEscortAgent::InFormationStep() {
    iiSim* escorted = FFind<iiSim>(m_escorted);
    if (!escorted) {
        // A group offers its next ship to guard; a lone charge leaves the escort to fight on its own.
        if (m_escorting_group) {
            SetState(TakeUpFormation);
            ClearFlag(Observing);
        } else {
            SetState(AboutToFightAlone);
        }
        return TakeOver;
    }
    cData& data = Controller().Data();
    if (data.m_target_sim != m_escorted) {
        // The controller has been pointed elsewhere, at a target of its contact list.
        iiSim* other = FFind<iiSim>(data.m_target_sim);
        // A target within the leash of the charge is fought; one that is gone or too far is
        // dropped by aiming the controller at the charge again.
        if (!other || ShouldReturn(escorted, other)) {
            data.SetTargetSim(m_escorted);
            return Continue;
        }
        SetState(AboutToFight);
        ClearFlag(Observing);
        return TakeOver;
    }
    iiSim* attacker = GroupAttacker();
    if (attacker && attacker != Ship())
        ExplicitAttack(attacker);
    return Continue;
}

icAIAgent::eAgentReturnCode icAIEscortAgent::FightingStep() {
    icAITarget& controller = Controller();
    controller.ValidateTargetSim(false);
    if (!controller.TargetSim()) {
        SetState(TakeUpFormation);
        ClearFlag(Observing);
        return TakeOver;
    }
    iiSim* escorted = FFind<iiSim>(m_escorted);
    if (!escorted) {
        // After losing a lone charge the current fight goes on. Once its target is gone too,
        // TakeUpFormation finds no charge and moves on to AboutToFightAlone.
        if (!m_escorting_group)
            return Continue;
        SetState(TakeUpFormation);
        ClearFlag(Observing);
        return TakeOver;
    }
    const icShip* escorted_ship = FCast<icShip>(escorted);
    // Tested before the leash, because ShouldReturn answers true for a charge under LDS whatever
    // the distance.
    if (escorted_ship && escorted_ship->IsLDSRunningOrWarmingUp())
        return Continue;
    // A generic fight is bound by the target's distance from the charge, an explicit one by the
    // escort's own. With a leash of 1000, a target at 1500 and the escort at 800, the generic
    // fight ends and the explicit one goes on.
    const bool back = controller.Data().IsFlagSet(cData::GenericTarget)
                          ? ShouldReturn(escorted, controller.TargetSim())
                          : ShouldReturnBasedOnOurDistance(escorted, controller.TargetSim());
    if (!back)
        return Continue;
    SetState(TakeUpFormation);
    ClearFlag(Observing);
    return TakeOver;
}
