#pragma once

#include <cstdint>

#include "game/sims/base/InertSim.h"

/// Something a ship collects by flying through it, or, when it is not fly-through, by shooting it down. Collecting
/// runs a script of the running game with the power-up and the collector; once the effect's time is up a second
/// script undoes it and the power-up goes. One that nobody collects in time is killed. On a server the wait is
/// counted from a second earlier, so that a power-up with no time to wait at all goes at once there.
class icPowerUp : public icInertSim {
    ZELK_CLASS(icPowerUp, icInertSim)

public:
    icPowerUp();
    icPowerUp(const icPowerUp& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float) override {}
    void Simulate(float seconds) override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override {
        OnCollision(other, point, normal);
    }
    void WriteCreatePacket(FcBitArchive& archive) override;
    void ReadCreatePacket(FcBitArchive& archive) override;
    float ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                            const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                            eDamageSource source) override;

    /// Runs the apply script, once, for the collector.
    virtual void ApplyPowerUp(const iiSim& sim);
    /// Runs the reset script, once, for the collector.
    virtual void ResetPowerUp();

    float Lifetime() const { return m_life_time; }
    float FeatureLifetime() const { return m_feature_life_time; }
    uint32_t AppliedSim() const { return m_applied_sim; }
    bool IsFlyThrough() const { return m_fly_through; }

private:
    /// Taken by the sim: hidden, untouchable and unseen while its effect runs.
    void Collect(uint32_t collector);
    /// Starts the game's script function; answers whether a task started.
    static bool RunScript(const FcString& function, uint32_t first, uint32_t second);

    float m_life_time = 0;
    float m_feature_life_time = 0.1f;
    float m_power_up_factor = 0;
    FcString m_resource;
    FcString m_apply_script;
    FcString m_reset_script;
    bool m_fly_through = true;
    float m_server_bias = 0;
    uint32_t m_applied_sim = 0;
};
