#pragma once

#include "game/sims/ship/Ship.h"

/// A swarm of alien creatures, flown like a ship. Only antimatter hurts it, but every hit knocks it away from
/// where it struck and makes it flinch; it shows its wounds and dies in a large alien shockwave. Contacts with it
/// are reported but push nothing.
class icAlienSwarm : public icShip {
    ZELK_CLASS(icAlienSwarm, icShip)

public:
    /// A hit pushes the swarm away at this share of its top forward speed.
    static constexpr float kKnockBack = 0.7f;
    /// The death's shockwave reaches this many radii.
    static constexpr float kShockwaveRadii = 4.0f;
    static constexpr int kPainChannels = 3;
    static const FcString m_pain_channel_names[kPainChannels];
    static const FcString m_damage_channel_name;

    icAlienSwarm();
    /// The copy is a fresh sim: its contacts push again until it is set up.
    icAlienSwarm(const icAlienSwarm& other);

    std::unique_ptr<FcObject> Clone() const override;
    /// The swarm is a ball: its box is as wide, high and long as its diameter.
    void OnPropertiesChanged() override;
    void UpdateAvatar() override;
    float ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                            const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                            eDamageSource source) override;
    bool OnExplode() const override;

    bool IsHurt() const { return m_hurt; }

private:
    bool m_hurt = false;
};
