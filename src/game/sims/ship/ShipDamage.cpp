// How a ship takes hits: point defence first, then the hull, then criticals on the systems near the blow, which
// may set the hull on fire; who counts as a friend; how the pilot is woken; and the disruptor's switching off.

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/Group.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/DockPort.h"
#include "game/sims/systems/HeatSink.h"
#include "game/sims/systems/LDA.h"
#include "game/world/effects/ElectricEffectAvatar.h"
#include "game/world/effects/VisualEffects.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

namespace {

/// Every hit tries at least this many criticals.
constexpr uint32_t kLeastCriticals = 2;
/// The first critical lands on the nearest system at full strength; the later ones, anywhere, at this.
constexpr float kLaterCriticalFactor = 0.4f;
/// Fire is drawn at most this big, and otherwise at this share of the ship's radius.
constexpr float kLargestFire = 10;
constexpr float kFireScale = 0.05f;

constexpr const char* kDisruptorEffect = "ini:/sfx/disruptor/node";
constexpr const char* kDisruptorSound = "ini:\\audio\\sfx\\disruptor";
/// How far the disruptor's bolts reach beyond the ship's models.
constexpr float kDisruptorMargin = 25;

// The group must not be null. A group with no parent is its own root, so two sims share a root
// when their groups hang from the same top one.
const FcGroup* RootGroup(const FcGroup* group) {
    return group->Parent() ? group->Parent()->Root() : group;
}

/// The turn that takes the z axis onto the normal.
FcUnitQuaternion TurnOnto(const FcVector& normal) {
    // The cross product below vanishes when the normal lies along z, leaving no axis to normalise,
    // so both ends are handled first: no turn for +z, half a turn about y for -z.
    if (std::fabs(normal.z - 1) < kTolerance)
        return {};
    if (std::fabs(normal.z + 1) < kTolerance)
        return FcUnitQuaternion::FromAxisAngle(FcVector(0, 1, 0), std::numbers::pi_v<float>);
    const FcVector axis = FCrossProduct(FcVector(0, 0, 1), normal).Normalised();
    // A normal of (1, 0, 0) gives the axis (0, 1, 0) and acos(0), a quarter turn. The clamp keeps
    // rounding from pushing z outside the range of acos.
    return FcUnitQuaternion::FromAxisAngle(axis, std::acos(std::clamp(normal.z, -1.0f, 1.0f)));
}

/// The player's own ship, or the one the player flies by remote link.
bool IsFlownByPlayer(const icShip& ship) {
    const iiPilot* player = iiSim::PlayerPilot();
    return ship.IsPlayerShip() || (player && player->Ship() == &ship);
}

}  // namespace

// The tests run from strongest to weakest: the player's own faction, a shared root group, then
// faction feeling. The feeling is this ship's faction's towards the other, so asking the other way
// round may give another answer.
bool icShip::IsFriendly(const iiSim& other) const {
    if (IsPlayerShip() && Faction() && Faction() == other.Faction())
        return true;
    if (Group() && other.Group() && RootGroup(Group()) == RootGroup(other.Group()))
        return true;
    if (!Faction() || !other.Faction())
        return false;
    return Faction()->Feeling(other.Faction()->FactionID()) > icFactions::FeelingLevel(icFactions::Neutral);
}

// The band between Dislike and Like overlaps IsFriendly, which needs only a feeling above Neutral.
// A caller that wants neutral but not friendly must test both, as CheckForReactives does.
bool icShip::IsNeutral(const iiSim& other) const {
    if (!Faction() || !other.Faction())
        return false;
    const float feeling = Faction()->Feeling(other.Faction()->FactionID());
    return feeling > icFactions::FeelingLevel(icFactions::Dislike) &&
           feeling < icFactions::FeelingLevel(icFactions::Like);
}

void icShip::CheckReaction(iiSim* attacker) {
    if (IsKilled() || !m_p_pilot)
        return;
    // OnAttack is called only when OnDamage returns false.
    if (!m_p_pilot->OnDamage(attacker))
        m_p_pilot->OnAttack(attacker);
}

void icShip::MarkHostileToPlayer(uint32_t attacker) const {
    if (icPlayerContactList* contacts = icPlayerContactList::Instance())
        contacts->SetSimAsHostile(attacker);
}

// Decides whether a blow is held against whoever dealt it. An aggressor that can't be found counts
// as a friend and is dropped, and the ship's own damage, such as SimulateHeat deals, provokes
// nothing.
void icShip::CheckForReactives(uint32_t attacker_id) {
    iiSim* attacker = FFind<iiSim>(attacker_id);
    const bool friendly = !attacker || IsFriendly(*attacker);
    if (attacker == this)
        return;
    if (friendly) {
        // Only the player's fire is noticed from friends, and only up to a point.
        if (!attacker || !attacker->IsPlayerShip() || IsMissionCritical())
            return;
        // With a limit of 4, the player's first four hits on a friend pass without reaction and
        // the fifth goes on to the code below. Nothing here lowers the count again.
        if (++m_player_shots <= uint32_t(m_max_player_shots_before_aggressive))
            return;
    }
    SetLastAggressor(attacker ? attacker->ID() : attacker_id);
    CheckReaction(attacker);
    if (IsFlownByPlayer(*this) && !IsInSession() && attacker && !friendly && IsNeutral(*attacker))
        MarkHostileToPlayer(attacker_id);
}

// The reaction comes before the damage because CheckReaction ignores a ship already killed.
void icShip::ApplyDamage(float amount, eDamageSource source, uint32_t aggressor) {
    CheckForReactives(aggressor);
    iiSim::ApplyDamage(amount, source, aggressor);
}

float icShip::ApplyWeaponDamage(float damage, float penetration, const FcDoubleVector& point, const FcVector& direction,
                                const iiSim& weapon, uint32_t aggressor, eDamageSource source) {
    const FcClass* counter_measure = FcRegistry::Instance().FindClass("icCounterMeasure");
    if (counter_measure && weapon.IsKindOf(counter_measure))
        return 0;
    iiSim* attacker = FFind<iiSim>(aggressor);
    // Judged before the damage is applied, so the test after the kill uses the relation that held
    // when the shot arrived.
    const bool friendly = !attacker || IsFriendly(*attacker);

    if (source == DS_Weapon) {
        FcVector travel = weapon.Velocity();
        // A weapon almost at rest keeps its tiny velocity as it is, since normalising it would
        // give no meaningful direction.
        if (travel.Length() >= kTolerance)
            travel = travel.Normalised();
        // The first system to intercept ends the hit: no hull damage and no criticals, but the
        // shooter is still noticed.
        for (uint32_t i = 0; i < SubsimArray().Count(); ++i)
            if (auto* lda = FCast<iiLDA>(SubsimArray()[i]); lda && lda->AttemptIntercept(point, weapon.ID(), travel)) {
                CheckForReactives(aggressor);
                return 0;
            }
    }

    // Remembered so that only the hit that kills, and not later ones on the wreck, counts as the
    // killing shot.
    const bool was_killed = IsKilled();
    const float done = iiSim::ApplyWeaponDamage(damage, penetration, point, direction, weapon, aggressor, source);
    // A friend's killing shot is never forgiven.
    if (!was_killed && IsKilled() && attacker && friendly && attacker->IsPlayerShip()) {
        SetLastAggressor(attacker->ID());
        CheckReaction(attacker);
        if (IsFlownByPlayer(*this))
            MarkHostileToPlayer(aggressor);
    }
    if (SubsimArray().Count() > 0 && !IsInSession())
        ApplyCriticals(damage, done, point, direction, weapon);
    return done;
}

// Needs at least one subsim, as the picks below are taken from 0 to count - 1. The chance of a
// later critical follows the weapon's raw damage, while its strength follows the damage actually
// done.
void icShip::ApplyCriticals(float damage, float damage_done, const FcDoubleVector& point, const FcVector& direction,
                            const iiSim& weapon) {
    const FcVector local = PointToLocal(point);
    const uint32_t count = SubsimArray().Count();
    // At the default 0.2 per subsim, 24 subsims give 4.8, cut to 4 attempts; 7 give 1, raised to
    // 2. The loop stops early if the number of subsims changes, because the indices are drawn for
    // the old count.
    const uint32_t attempts = std::max(FTruncate<uint32_t>(float(count) * m_criticals_per_impact), kLeastCriticals);
    float largest_ratio = 0;
    for (uint32_t attempt = 0; attempt < attempts && SubsimArray().Count() == count; ++attempt) {
        const uint32_t start = uint32_t(m_random.Int(0, int32_t(count) - 1));
        uint32_t chosen = start;
        float factor = 1;
        if (attempt == 0) {
            float nearest = FLT_MAX;
            for (uint32_t step = 0; step < count; ++step) {
                // Searching from a random start and keeping only strictly nearer subsims lets
                // chance settle ties in distance.
                const uint32_t index = (start + step) % count;
                const float distance = (SubsimArray()[index]->Position() - local).LengthSquared();
                if (distance < nearest) {
                    nearest = distance;
                    chosen = index;
                }
            }
        } else {
            // With the default scale of 12, damage of 10 against 240 hull points left gives a
            // chance of 0.5. A hull at 0 always passes.
            const float chance = HitPoints() > 0 ? m_critical_chance_scale * damage / HitPoints() : FLT_MAX;
            if (FnRandom::Fraction() > chance)
                continue;
            chosen = uint32_t(m_random.Int(0, int32_t(count) - 1));
            factor = kLaterCriticalFactor;
        }
        auto* system = FCast<iiShipSystem>(SubsimArray()[chosen]);
        // An attempt that lands on something other than a working system is lost, not passed on to
        // a neighbour.
        if (!system || system->HitPoints() <= 0 || IsIndestructible())
            continue;
        // With the default scale of 0.2, 50 points done cost the nearest system 10 and a later one
        // 4.
        const float inflicted = m_critical_damage_scale * factor * damage_done;
        system->InflictDamage(inflicted, false);
        // A system with no maximum cannot say how hard it was hit.
        const float ratio = system->MaxHitPoints() > 0 ? inflicted / system->MaxHitPoints() : 0;
        largest_ratio = std::max(largest_ratio, ratio);
    }
    if (largest_ratio > 0)
        StartPlasmaFire(largest_ratio, local, direction, weapon);
}

void icShip::StartPlasmaFire(float largest_ratio, const FcVector& local_point, const FcVector& direction,
                             const iiSim& weapon) {
    icVisualEffects* effects = icVisualEffects::Instance();
    if (!effects || !Avatar())
        return;
    const float health = MaxHitPoints() > 0 ? HitPoints() / MaxHitPoints() : 1;
    // The worse the hull and the harder the hit, the likelier the fire: at a quarter health, a
    // ratio of 0.4 gives 2 * 0.75 * 0.4 = 0.6. A hull at full health, or one with no maximum,
    // never catches fire.
    if (2 * (1 - health) * largest_ratio <= FnRandom::Fraction())
        return;
    const FcVector normal = DirectionToLocal(weapon.ID() > ID() ? -direction : direction).Normalised();
    // Point and turn are both in the ship's own frame. A radius of 100 gives a fire of 5, and from
    // 200 up the cap of 10 holds.
    effects->CreateEffect(icVisualEffects::PlasmaFire, *this, local_point, TurnOnto(normal),
                          std::min(kFireScale * Radius(), kLargestFire));
}

void icShip::OnKilled() {
    // A client's own ship skips this block unless it is flagged to be destroyed locally. Drifting
    // makes Think zero the yoke and Simulate stop flying on it.
    if (!(NetRole() == eNetRole::Owned && IsClientSession() && !IsSimFlagSet(kDestroyLocally))) {
        m_drifting = true;
        // A ship flown by remote link hands the player back to their own.
        if (icPlayerPilot* player = icPlayerPilot::Instance();
            player && player->IsRemotePiloting() && player->Ship() == this)
            player->SeverRemoteLink();
    }
    // The pilot is read afresh here, since severing the remote link may have changed who flies the
    // ship.
    if (m_p_pilot && m_p_pilot->LDSEngaged())
        m_p_pilot->ClearLDSFlag();
    iiSim::OnKilled();
}

// Disruption.

void icShip::Disrupt(float seconds, bool lda_only) {
    // Disruptions don't add up: 4 seconds on top of 6 remaining leaves 6. The time must be
    // positive, as CountDownDisruption ends only a disruption with time left to run.
    m_disruption_time = std::max(m_disruption_time, seconds);
    if (FiSceneNode* avatar = Avatar()) {
        if (icElectricEffectAvatar* effect = ElectricEffect(*avatar)) {
            // A bolt effect already on the avatar is given the new time, so repeated hits don't
            // pile up effects, lights and sounds.
            effect->SetTime(m_disruption_time);
        } else if (auto node = FCast<icElectricEffectAvatar>(FcObject::Create(kDisruptorEffect))) {
            node->FitToSim(*this, kDisruptorMargin);
            node->SetTime(m_disruption_time);
            node->AddLight();
            node->AddSound(kDisruptorSound);
            avatar->Adopt(std::move(node));
        }
    }
    // A ship with no avatar to show it, as on a server, is switched off all the same.
    OnBeginDisruption(lda_only);
}

void icShip::OnBeginDisruption(bool lda_only) {
    for (FcSubsim* subsim : SubsimArray()) {
        auto* system = FCast<iiShipSystem>(subsim);
        // Heat sinks and docking ports keep working through a disruption.
        if (!system || FCast<icHeatSink>(subsim) || FCast<icDockPort>(subsim))
            continue;
        if (lda_only && !FCast<iiLDA>(subsim))
            continue;
        system->BeginDisrupt();
    }
}

// Cuts a disruption short, removing the bolts as well. One that runs out in CountDownDisruption
// calls only OnEndDisruption and leaves the effect to the time it was set.
void icShip::EndDisruption() {
    if (m_disruption_time <= 0)
        return;
    OnEndDisruption();
    m_disruption_time = 0;
    if (FiSceneNode* avatar = Avatar())
        delete ElectricEffect(*avatar);
}

void icShip::OnEndDisruption() {
    // Every system is told, even heat sinks, docking ports and those spared by a point-defence
    // disruption, so EndDisrupt must cope with a system that was never switched off.
    for (FcSubsim* subsim : SubsimArray())
        if (auto* system = FCast<iiShipSystem>(subsim))
            system->EndDisrupt();
}
