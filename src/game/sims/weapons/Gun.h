#pragma once

#include "game/sims/weapons/Weapon.h"

class icBullet;
class iiSim;

/// A weapon that fires copies of one bullet template, after a refire delay, inside its fire arcs, at a point
/// that leads a moving target. The shot being prepared has one speed for every gun (m_modified_muzzle_speed):
/// readiness sets it to the muzzle speed, a close target's firing solution may slow it, and Fire launches at it,
/// all within one attempt. A slowed shot flies longer, so that it still reaches as far.
///
/// Against a large target an AI's aim wanders by its skill, drawn from the ship's random generator so that every
/// machine of a network game draws the same.
class iiGun : public iiWeapon {
    ZELK_CLASS(iiGun, iiWeapon)

public:
    static inline float m_min_travel_time = 0.4f;
    static inline float m_min_speed_fraction = 0.75f;
    static inline float m_max_jitter_angle = 1.0f;
    static inline float m_max_jitter_radius = 2.0f;
    static inline float m_modified_muzzle_speed = 0;
    /// Targets smaller than this are never aimed off.
    static constexpr float kMinJitterRadius = 40;
    /// The least jitter level: a ship whose CPU runs the targeting program, or an AI of full skill.
    static constexpr int32_t kBestJitterLevel = 1;
    static constexpr int32_t kWorstJitterLevel = 4;
    static constexpr uint32_t kTargetingProgram = 0x40;
    /// Twice a degree in radians: the jitter angle is 2 x f^2 x the setting, in degrees.
    static constexpr float kJitterAngleScale = 0.034906585f;

    iiGun() = default;
    /// The copy's refire timer starts at 0; it shares the prototype bullet.
    iiGun(const iiGun& other);

    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    float Range() const override { return m_range * TRIWeight(); }
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;

    /// Where to aim, in the muzzle's frame, to meet a target at `position` moving at `velocity`; `speed` comes
    /// back as the speed the shot must fly at.
    static FcVector FindAimPoint(const FcVector& position, const FcVector& velocity, float& speed);
    /// The arcs are full widths in degrees.
    static bool IsInFireArc(const FcVector& direction, float horizontal_arc, float vertical_arc);

    const icBullet* Projectile() const { return m_p_projectile; }
    const FcString& ProjectileTemplate() const { return m_projectile_template; }
    float MuzzleSpeed() const { return m_muzzle_speed; }
    float HorizontalArc() const { return m_horizontal_arc; }
    float VerticalArc() const { return m_vertical_arc; }
    bool SniperZoom() const { return m_sniper_zoom; }
    float RefireDelay() const { return m_refire_delay / TRIWeight(); }
    float RefireTimer() const { return m_refire_timer; }

private:
    /// The point moved off by the ship's aim error; unchanged when the gun aims true.
    void Jitter(const iiSim& target, FcVector& position) const;

    // What only aiming and firing read comes first; the reload state that every tick reads comes last, so that
    // it shares one cache line with the derived gun's own per-tick state.
    float m_horizontal_arc = 0;
    float m_vertical_arc = 0;
    float m_range = 0;
    bool m_no_jitter = false;
    bool m_sniper_zoom = false;
    FcString m_projectile_template;
    const icBullet* m_p_projectile = nullptr;  ///< The sim cache's.
    float m_refire_timer = 0;
    float m_refire_delay = 0;
    float m_muzzle_speed = 0;
};

/// A gun that fires from a stored charge, which it refills from the ship's power, and heats the player's ship
/// with every shot. One that needs no power is always ready.
class icCannon : public iiGun {
    ZELK_CLASS(icCannon, iiGun)

public:
    static inline float m_heat_scale = 1.0f;
    /// The heat of a shot from a gun at full health, as a share of the most it can be.
    static constexpr float kHealthyHeatShare = 0.6f;

    icCannon() = default;
    /// The copy is empty.
    icCannon(const icCannon& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    float StoredEnergy() const { return m_stored_energy; }
    float Capacity() const { return m_capacity; }
    float ShotEnergyCost() const { return m_shot_energy_cost; }

private:
    float m_capacity = 0;
    float m_shot_energy_cost = 0;
    float m_stored_energy = 0;
};

/// A gun that fires from a count of rounds.
class icSlugThrower : public iiGun {
    ZELK_CLASS(icSlugThrower, iiGun)

public:
    icSlugThrower() = default;
    icSlugThrower(const icSlugThrower&) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    /// Seeds the ship's generator from the ship and the round, so every machine jitters this shot alike.
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    unsigned int AmmoCount() const { return unsigned(m_ammo_count); }
    void SetAmmoCount(unsigned int count) { m_ammo_count = int32_t(count); }
    unsigned int MaxAmmoCount() const { return unsigned(m_max_ammo_count); }
    /// The share of a full load; 0 for a gun that holds none.
    float Ammo() const { return m_max_ammo_count != 0 ? float(m_ammo_count) / float(m_max_ammo_count) : 0; }

private:
    int32_t m_max_ammo_count = 0;
    int32_t m_ammo_count = 0;
};
