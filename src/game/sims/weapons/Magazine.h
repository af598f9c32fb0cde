#pragma once

#include <cstdint>
#include <list>

#include "game/sims/weapons/Weapon.h"

class icMissileLauncher;

/// A weapon that holds a count of rounds and launches one sim per shot, made afresh from its projectile template
/// and sent off along the muzzle at the launch speed. A plain magazine launches rockets and other projectiles;
/// fired by itself it launches only when its target lies on the muzzle's line, and then only now and then, the
/// more rarely the emptier it is. Magazines hang on a ship's launchers, whose place and muzzle they take.
class icMagazine : public iiWeapon {
    ZELK_CLASS(icMagazine, iiWeapon)

public:
    static inline float m_rocket_launch_likelihood_per_ammo_fraction = 0.1f;
    /// Added to the target's radius: how far off the line a target may be. A distance, whatever its name says.
    static inline float m_squared_radius_firing_tolerance = 15.0f;
    static constexpr float kRange = 5000;
    /// The longest flight to the target that a launch is worth.
    static constexpr float kMaxInterceptTime = 30;

    icMagazine();
    /// A copy starts full, on no launcher.
    icMagazine(const icMagazine& other);
    ~icMagazine() override;

    std::unique_ptr<FcObject> Clone() const override;
    /// Fails unless the template makes ordnance or a ship; an LDSI missile makes an LDSI magazine.
    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;
    eFireResult IsReadyToFire() const override;
    float Range() const override { return kRange; }
    void GetHUDInfo(bool& show, unsigned int& value) const override;
    void Fire(const FcVector& direction, const unsigned int& target) override;
    bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    bool HasAmmo() const { return m_ammo_count > 0; }
    unsigned int AmmoCount() const { return unsigned(m_ammo_count); }
    void SetAmmoCount(unsigned int count) { m_ammo_count = int32_t(count); }
    unsigned int MaxAmmoCount() const { return unsigned(m_max_ammo_count); }
    void SetMaxAmmoCount(unsigned int count) { m_max_ammo_count = int32_t(count); }
    /// The share of a full load; 0 for a magazine that holds none.
    float Ammo() const { return m_max_ammo_count != 0 ? float(m_ammo_count) / float(m_max_ammo_count) : 0; }
    float RefireDelay() const { return m_refire_delay; }
    bool CanSalvoFire() const { return m_salvo_fire; }
    icMissileLauncher* Launcher() const { return m_p_launcher; }
    const FcString& ProjectileTemplate() const { return m_projectile_template; }
    /// The magazine takes the launcher's place and muzzle; with none it goes back to the ship's centre.
    void SetLauncher(icMissileLauncher* launcher);

protected:
    /// Whether the refire delay has run.
    bool IsReloaded() const { return Efficiency() * m_refire_timer > m_refire_delay; }
    /// Spends a round and restarts the delay; answers false when there is no world to launch into.
    bool SpendRound();
    /// Sends the sim off from the muzzle along it and adds it to the ship's world.
    void Launch(FiSim& sim) const;

private:
    int32_t m_max_ammo_count = 0;
    int32_t m_ammo_count = 0;
    float m_refire_delay = 0;
    float m_launch_speed = 0;
    bool m_salvo_fire = true;
    float m_refire_timer = 0;
    FcString m_projectile_template;
    icMissileLauncher* m_p_launcher = nullptr;
};

/// The hard point on which magazines hang. It never fires itself.
class icMissileLauncher : public iiWeapon {
    ZELK_CLASS(icMissileLauncher, iiWeapon)

public:
    icMissileLauncher() = default;
    /// The copy holds no magazines.
    icMissileLauncher(const icMissileLauncher& other);
    ~icMissileLauncher() override;

    std::unique_ptr<FcObject> Clone() const override;
    eFireResult IsReadyToFire() const override { return FR_Reloading; }
    float Range() const override { return 0; }
    void GetHUDInfo(bool&, unsigned int&) const override {}
    void Fire(const FcVector&, const unsigned int&) override {}
    bool ComputeFiringSolution(const FcObject*, FcVector&) const override { return false; }

    void AddMagazine(icMagazine* magazine);
    /// Detaches the magazine, whether it was on this launcher or not.
    void RemoveMagazine(icMagazine* magazine);
    void RemoveAllMagazines();
    const std::list<icMagazine*>& Magazines() const { return m_magazines; }
    int32_t Capacity() const { return m_capacity; }
    bool InternalMagazine() const { return m_internal_magazine; }

private:
    int32_t m_capacity = 0;
    std::list<icMagazine*> m_magazines;
    bool m_internal_magazine = false;
};
