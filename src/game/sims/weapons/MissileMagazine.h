#pragma once

#include "game/sims/weapons/Magazine.h"

class icShip;

/// A magazine of guided missiles, remote missiles or launched craft. Fired by itself it launches now and then,
/// the more rarely the emptier it is, but steadily while its AI runs at a target as a missile boat; an LDSI
/// magazine launches only at ships in LDS that are not yet disrupted. A launched craft escorts the launcher.
class icMissileMagazine : public icMagazine {
    ZELK_CLASS(icMissileMagazine, icMagazine)

public:
    static inline float m_missile_boat_launch_likelihood = 0.08f;
    static inline float m_missile_launch_likelihood_per_ammo_fraction = 0.02f;
    /// A muzzle this close to the ship's nose launches along the ship's own heading.
    static constexpr float kAlongShipDot = 0.95f;

    icMissileMagazine() = default;
    icMissileMagazine(const icMissileMagazine&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    eFireResult IsReadyToFire() const override;
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;

    /// The chance of a launch on one tick in automatic mode.
    float LaunchLikelihood() const;

private:
    void GiveEscortOrder(icShip* craft) const;
};

/// A magazine of decoys. It aims at nothing of its own: the ship hands it an incoming missile, which it answers
/// on the next attempt, at full load with an even chance, and then forgets.
class icCounterMeasureMagazine : public icMagazine {
    ZELK_CLASS(icCounterMeasureMagazine, icMagazine)

public:
    icCounterMeasureMagazine() = default;
    icCounterMeasureMagazine(const icCounterMeasureMagazine&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;

protected:
    bool MarksShipFireTarget() const override { return false; }
};
