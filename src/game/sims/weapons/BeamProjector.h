#pragma once

#include "game/sims/weapons/Weapon.h"

class icBeam;
class iiSim;

/// A weapon that keeps one beam in the world at its muzzle while it fires, draining its stored energy. A beam
/// starts only above a minimum charge but then burns until the charge is spent. A replica of another machine's
/// projector keeps firing for a moment after each reported shot.
class icBeamProjector : public iiWeapon {
    ZELK_CLASS(icBeamProjector, iiWeapon)

public:
    static inline float m_heat_scale = 1.0f;
    /// The range of a projector that has no beam.
    static constexpr float kDefaultRange = 1500;
    /// Seconds a replica fires after each shot reported from its machine.
    static constexpr float kNetworkFireTime = 0.25f;

    icBeamProjector() = default;
    /// The copy has its own clone of the beam, empty.
    icBeamProjector(const icBeamProjector& other);
    ~icBeamProjector() override;

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    eFireResult AttemptToActivateWeapon(float seconds) override;
    eFireResult IsReadyToFire() const override;
    float Range() const override;
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    void SetExplicitNetworkFiring() override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;

    /// Takes the beam out of its world; it is kept for the next shot.
    void StopBeam();
    icBeam* Beam() const;
    float StoredEnergy() const { return m_stored_energy; }
    void SetStoredEnergy(float energy) { m_stored_energy = energy; }
    bool WasFiring() const { return m_was_firing; }

private:
    void Charge(float seconds);
    /// The beam begins a shot: answers false when there is too little energy.
    bool StartBeam();

    FcString m_beam_template;
    float m_capacity = 0;
    float m_beam_power_drain = 0;
    float m_min_fire_energy = 0;
    float m_ai_charge_per_second = 0;
    float m_beam_range = 0;
    float m_stored_energy = 0;
    uint32_t m_beam = 0;
    bool m_firing = false;
    bool m_was_firing = false;
    float m_network_fire_time = 0;
};

/// A ramming shield. Raised at full charge, it stays up for its duration; while it is up every contact of the
/// ship inside its forward cone hurts the other sim by the ship's speed, and the ship a share of that. A CPU with
/// the right program raises it by itself before an impact.
class icAggressorShield : public iiWeapon {
    ZELK_CLASS(icAggressorShield, iiWeapon)

public:
    static inline float m_penetration_armour_factor = 0.7f;
    static inline float m_max_damage_factor = 5.0f;
    static inline float m_min_damage_factor = 0.25f;
    static constexpr uint32_t kAutomaticShieldProgram = 0x1000;

    icAggressorShield();
    icAggressorShield(const icAggressorShield& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    float Range() const override { return 0; }
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    void Fire(const FcVector&, const unsigned int&) override { m_active = true; }
    bool ComputeFiringSolution(const FcObject*, FcVector& direction) const override;

    virtual bool OnContact(iiSim& other, const FcDoubleVector&, const FcVector&) { return OnContact(other); }
    /// Whether the shield rammed the other sim.
    bool OnContact(iiSim& other);
    float ImpactDamage(float speed) const;

    bool IsActive() const { return m_active; }
    float StoredEnergy() const { return m_stored_energy; }
    void SetStoredEnergy(float energy) { m_stored_energy = energy; }

private:
    float m_duration = 0;
    float m_capacity = 0;
    float m_coverage = 0;
    float m_sweet_speed = 2000;
    float m_damage_factor = 0;
    float m_self_damage_factor = 0;
    float m_stored_energy = 0;
    bool m_active = false;
};
