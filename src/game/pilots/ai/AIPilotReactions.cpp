// How the AI pilot answers the shots of players and heavy damage on its own.

#include <algorithm>
#include <cmath>

#include "engine/frame/script/Args.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/server/ServerResolver.h"
#include "engine/utils/maths/Scalar.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

bool icAIPilot::IsPlayersPilot(const iiPilot* pilot) {
    return pilot && pilot == iiSim::PlayerPilot();
}

bool icAIPilot::IsPlayersShip(const iiSim& sim) {
    const icShip* ship = FCast<icShip>(&sim);
    if (!ship)
        return false;
    // A server flies no player's pilot: each player's ship there follows the one that his client flies, and the
    // server knows it as that client's ship. What else the client launched, its missiles, decoys and cargo pods,
    // is its proxy too, but no player.
    if (iiSim::IsServerSession()) {
        const FcServerResolver* resolver = FcServerResolver::Instance();
        const FcServer* server = resolver ? resolver->Server() : nullptr;
        return server && ship->IsServerProxyOfClientSim() && server->ClientIndexFromID(ship->ID()) >= 0;
    }
    return IsPlayersPilot(ship->Pilot());
}

float icAIPilot::HealthRatio(const iiSim& sim) {
    // Unset most hit points would divide by 0: such a sim counts as unhurt.
    return sim.MaxHitPoints() > 0 ? sim.HitPoints() / sim.MaxHitPoints() : 1.0f;
}

float icAIPilot::Strength(const iiSim& sim) {
    const icShip* ship = FCast<icShip>(&sim);
    // The ship's own Threat divides by the most hit points even while they are unset.
    return ship ? ship->Property("threat").Float() * HealthRatio(sim) : 0.0f;
}

bool icAIPilot::OnAttack(iiSim* attacker) {
    if (!attacker)
        return true;
    const icShip* enemy = FCast<icShip>(attacker);
    icShip* ship = Ship();
    if (!enemy || !IsPlayersShip(*enemy) || !ship)
        return false;

    // A friend forgives the player a few stray shots.
    const icFaction* own = ship->Faction();
    const icFaction* theirs = enemy->Faction();
    if (own && theirs && own->Feeling(theirs->ID()) > icFactions::FeelingLevel(icFactions::Neutral) &&
        !ship->IsPissedWithPlayer())
        return false;

    const float attacker_strength = Strength(*enemy);
    const float own_strength = Strength(*ship);
    // A strength this close to 0 cannot weigh anything, so the attack is ignored.
    if (attacker_strength < own_strength * m_ignore_ratio || std::fabs(own_strength) < kTolerance) {
        if (IsReactionFired(IgnoreFired))
            return false;
        m_reaction_flags |= IgnoreFired;
        if (m_ignore_script.Length() == 0)
            return false;
        StartReactionScript(m_ignore_script, ship->ID(), attacker->ID());
        m_ignore_script = FcString();
        return true;
    }
    if (attacker_strength < own_strength * m_fight_ratio) {
        if (IsReactionFired(FightFired))
            return false;
        m_reaction_flags |= FightFired;
        if (m_fight_script.Length() == 0) {
            Fight(attacker);
        } else {
            StartReactionScript(m_fight_script, ship->ID(), attacker->ID());
            m_fight_script = FcString();
        }
        return true;
    }
    if (IsReactionFired(FleeFired))
        return false;
    m_reaction_flags |= FleeFired;
    if (m_flee_script.Length() == 0) {
        Flee("DefaultReactiveFlee", attacker, false);
    } else {
        StartReactionScript(m_flee_script, ship->ID(), attacker->ID());
        m_flee_script = FcString();
    }
    return true;
}

bool icAIPilot::OnDamage(iiSim* attacker) {
    if (!attacker)
        return true;
    icShip* ship = Ship();
    if (!ship || IsReactionFired(FleeFired) || HealthRatio(*ship) > m_wimpy_fraction)
        return false;
    const icAIOrder* current = CurrentOrder();
    if (current && current->Agent() == icAIOrder::Flee)
        return false;
    m_reaction_flags |= FleeFired;
    if (m_wimpy_script.Length() != 0)
        StartReactionScript(m_wimpy_script, ship->ID(), attacker->ID());
    else
        Flee("DefaultWimpyFlee", attacker, true);
    return true;
}

void icAIPilot::Fight(iiSim* attacker) {
    AddOrder(icAIOrder("DefaultReactiveAttack", icAIServices::DefaultAttack(attacker), icAIOrder::Attack,
                       icAIOrder::Reactive));
}

void icAIPilot::Flee(const FcString& name, iiSim* attacker, bool wimpy) {
    icAITarget::cData data = icAIServices::DefaultFlee(attacker);
    // A wounded ship keeps running from a new attacker once the first is gone.
    if (wimpy)
        data.m_order_flags |= icAIAttackAgent::Persistent;
    AddOrder(icAIOrder(name, data, icAIOrder::Flee, icAIOrder::Reactive));
}

FcArgs icAIPilot::FormScriptArgs(uint32_t ship, uint32_t attacker) {
    FcArgs args;
    args.AddInt(int32_t(ship));
    args.AddInt(int32_t(attacker));
    return args;
}

void icAIPilot::StartReactionScript(const FcString& script, uint32_t ship, uint32_t attacker) {
    FcScriptEngine::Instance().StartTask(script, FormScriptArgs(ship, attacker));
}

void icAIPilot::SetIgnoreFightFlee(float ignore_ratio, float fight_ratio) {
    m_ignore_ratio = ignore_ratio;
    m_fight_ratio = fight_ratio;
}

void icAIPilot::SetIgnoreFightFlee(const FcString& ignore, const FcString& fight, const FcString& flee) {
    m_ignore_script = ignore;
    m_fight_script = fight;
    m_flee_script = flee;
}

void icAIPilot::SetIgnore(const FcString& script) {
    m_ignore_script = script;
    m_reaction_flags &= ~uint32_t(IgnoreFired);
}

void icAIPilot::SetFight(const FcString& script) {
    m_fight_script = script;
    m_reaction_flags &= ~uint32_t(FightFired);
}

void icAIPilot::SetFlee(const FcString& script) {
    m_flee_script = script;
    m_reaction_flags &= ~uint32_t(FleeFired);
}

void icAIPilot::SetWimpy(float fraction) {
    m_wimpy_fraction = fraction;
}

void icAIPilot::SetWimpy(const FcString& script) {
    m_wimpy_script = script;
    m_reaction_flags &= ~uint32_t(FleeFired);
}
