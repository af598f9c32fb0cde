/*
 * Lets a decoy draw missiles off a ship and hand them back. The decoy's Simulate starts both
 * halves: when its engage time runs out it calls Decoy on the missiles aimed at its launcher, and
 * once it is destroyed it calls OnDecoyGone on those aimed at itself. The missile remembers the
 * target it was drawn from in between, and that ID doubles as the mark of being decoyed.
 */
#include "game/sims/ordnance/CounterMeasure.h"

#include "engine/sim/world/World.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icSimTrackingMissile, Property("level", &icSimTrackingMissile::m_level),
              StaticProperty("max_range_for_decoying_level_zero_missile", &m_max_range_for_decoying_level_zero_missile),
              StaticProperty("min_range_for_stopping_level_one_missile_reacquisition",
                             &m_min_range_for_stopping_level_one_missile_reacquisition));
ZELK_REGISTER(icCounterMeasure, Property("engage_time", &icCounterMeasure::m_engage_time));

icSimTrackingMissile::icSimTrackingMissile(const icSimTrackingMissile& other)
    : icMissile(other), m_level(other.m_level) {}

std::unique_ptr<FcObject> icSimTrackingMissile::Clone() const {
    return std::make_unique<icSimTrackingMissile>(*this);
}

void icSimTrackingMissile::Decoy(const icCounterMeasure& decoy) {
    Brain().ValidateTargetSim(false);
    const iiSim* target = Brain().TargetSim();
    // A missile already decoyed is refused, as a second decoy would overwrite the real target it
    // has to return to.
    if (!target || IsDecoyed())
        return;
    // The reach shrinks as the level rises: with the default of 500, level 0 gives 500, level 0.6
    // gives 200 and level 1 gives 0.
    if (target->DistanceBetweenCentres(&decoy) <= (1 - m_level) * m_max_range_for_decoying_level_zero_missile) {
        m_decoyed_from = target->ID();
        SetTarget(decoy.ID());
    }
}

void icSimTrackingMissile::OnDecoyGone(const icCounterMeasure& decoy) {
    Brain().ValidateTargetSim(false);
    if (Brain().TargetSim() != &decoy || !IsDecoyed())
        return;
    // A higher level finds its way back from farther off: with the default of 5000, a missile of
    // level 0.5 gives up beyond 2500.
    if (decoy.DistanceBetweenCentres(this) > m_min_range_for_stopping_level_one_missile_reacquisition * m_level) {
        SetTarget(0);
        m_decoyed_from = 0;
        return;
    }
    SetTarget(m_decoyed_from);
    m_decoyed_from = 0;
    Brain().ValidateTargetSim(false);
    // The ship hears of the missile again, so that the player is warned and another decoy can go up.
    SemaphoreCounterMeasureLaunch();
}

// The counter-measure.

icCounterMeasure::icCounterMeasure() {
    SetSensorType(eSensorType(0));
}

icCounterMeasure::icCounterMeasure(const icCounterMeasure& other)
    : iiProjectile(other), m_engage_time(other.m_engage_time) {}

std::unique_ptr<FcObject> icCounterMeasure::Clone() const {
    return std::make_unique<icCounterMeasure>(*this);
}

void icCounterMeasure::Simulate(float seconds) {
    FcWorld* world = World();
    if (world) {
        const bool was_engaging = m_engage_timer > 0;
        m_engage_timer -= seconds;
        // True only on the tick in which the timer runs out, so the decoy engages once and a
        // missile aimed at the ship later is not drawn. A decoy never launched has a timer of 0
        // and does not engage.
        if (was_engaging && m_engage_timer <= 0)
            for (FiSim* sim : world->Sims())
                if (auto* missile = FCast<icSimTrackingMissile>(sim); missile && missile->Target() == Aggressor())
                    missile->Decoy(*this);
    }
    iiProjectile::Simulate(seconds);
    // Looked at after the base step, so that an end which comes in that step is seen too.
    if (world && IsSimFlagSet(FcFlags{kDestroyed}))
        for (FiSim* sim : world->Sims())
            if (auto* missile = FCast<icSimTrackingMissile>(sim); missile && missile->Target() == ID())
                missile->OnDecoyGone(*this);
}

void icCounterMeasure::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    iiSim::OnCollision(other, point, normal);
    // Goes by sensor type and not by class: a mine sets type 2 and is not destroyed here.
    if (const auto* sim = FCast<iiSim>(&other); sim && uint32_t(sim->SensorType()) == kMissileSensorType)
        other.Destroy();
    Destroy();
}
