#pragma once

#include <cfloat>
#include <cstdint>

#include "game/sims/base/Sim.h"

class FcLineCollider;

/// The moving part of a beam weapon: a line from the muzzle that grows to its full length in a moment, stops at
/// the nearest sim it touches and burns that sim at a rate per second. Its projector adds it to the world while it
/// fires, places it at the muzzle each tick and takes it out again when it stops; between shots it lives outside
/// every world, owned by its projector.
class icBeam : public iiSim {
    ZELK_CLASS(icBeam, iiSim)

public:
    /// Seconds from nothing to full length.
    static constexpr float kGrowthTime = 0.75f;
    static constexpr float kMinLengthFraction = 0.01f;
    /// A beam's penetration is this many times its setting.
    static constexpr float kPenetrationScale = 7.5f;

    icBeam();
    icBeam(const icBeam& other);

    std::unique_ptr<FcObject> Clone() const override;
    bool Load(const FcINIFile& file) override;
    void Think(float seconds) override;
    void UpdateAvatar() override;
    bool CanCollideWith(const FiSim& other) const override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override {
        OnCollision(other, point, normal);
    }
    bool IsAntimatterBasedWeapon() const override { return m_antimatter_based; }

    /// Back to its shortest at the muzzle, as a new shot starts.
    void ResetLength() { m_length_fraction = kMinLengthFraction; }

    float Length() const { return m_length; }
    float DamageRate() const { return m_damage_rate; }
    void SetDamageRate(float rate) { m_damage_rate = rate; }
    float BaseDamageRate() const { return m_base_damage_rate; }
    uint32_t Aggressor() const { return m_aggressor; }
    void SetAggressor(uint32_t aggressor) { m_aggressor = aggressor; }
    void SetTargetID(uint32_t target) { m_target = target; }

protected:
    /// The projector places the beam.
    void Integrate(float) override {}

private:
    FcLineCollider* LineCollider() const;
    void ClearHit();
    void ShowImpact(iiSim& sim) const;

    float m_length = 0;
    float m_penetration = 0;
    float m_damage_rate = 0;
    bool m_antimatter_based = false;
    float m_base_damage_rate = 0;
    uint32_t m_aggressor = 0;
    uint32_t m_target = 0;
    uint32_t m_hit_sim = 0;
    float m_hit_distance = FLT_MAX;
    FcDoubleVector m_hit_point;
    FcVector m_hit_normal;
    float m_length_fraction = kMinLengthFraction;
};
