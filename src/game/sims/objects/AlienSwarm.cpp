/*
 * Hits and their display are decoupled: taking a weapon hit changes the velocity and sets a flag,
 * and the next avatar update turns that flag into one pain channel and clears it. Several hits
 * between two updates therefore show as one flinch. The radius drives the rest: the box, the
 * avatar's scale and the reach of the shockwave are worked out from it.
 */
#include "game/sims/objects/AlienSwarm.h"

#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/World.h"
#include "game/RandomIndex.h"
#include "game/sims/ordnance/Blast.h"

ZELK_REGISTER(icAlienSwarm);

const FcString icAlienSwarm::m_pain_channel_names[kPainChannels] = {FcString("pain1"), FcString("pain2"),
                                                                    FcString("pain3")};
const FcString icAlienSwarm::m_damage_channel_name("damage");

namespace {

constexpr const char* kAlienExplosion = "ini:/sims/explosions/alien_explosion";

}  // namespace

icAlienSwarm::icAlienSwarm() {
    SetSimFlag(FcFlags{kNoContactResponse});
}

// A copy is not hurt; it keeps the sim flags, since every swarm made from a template is a copy of its prototype.
icAlienSwarm::icAlienSwarm(const icAlienSwarm& other) : icShip(other) {}

std::unique_ptr<FcObject> icAlienSwarm::Clone() const {
    return std::make_unique<icAlienSwarm>(*this);
}

void icAlienSwarm::OnPropertiesChanged() {
    icShip::OnPropertiesChanged();
    const float diameter = 2 * Radius();
    SetWidth(diameter);
    SetHeight(diameter);
    SetLength(diameter);
}

void icAlienSwarm::UpdateAvatar() {
    if (FiSceneNode* avatar = Avatar()) {
        avatar->SetScale({Radius(), Radius(), Radius()});
        if (m_hurt) {
            // One flinch per hit, the next time the swarm is drawn.
            const uint32_t pain = FRandomIndex(uint32_t(kPainChannels));
            avatar->SetChannelValue(m_pain_channel_names[pain], 1.0f);
            m_hurt = false;
        } else {
            // A pain channel set to 1 stays there until an update finds no new hit; this loop then
            // clears all of them, since the one that was lit is not remembered.
            for (const FcString& channel : m_pain_channel_names)
                avatar->SetChannelValue(channel, 0.0f);
        }
        // The test keeps the division from a zero maximum. With 75 of 100 hit points left the
        // channel gets 1 - 0.75 = 0.25.
        if (MaxHitPoints() > 0)
            avatar->SetChannelValue(m_damage_channel_name, 1 - HitPoints() / MaxHitPoints());
    }
    FiSim::UpdateAvatar();
}

float icAlienSwarm::ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                                      const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                                      eDamageSource source) {
    // Set before the antimatter test below, so a hit that does no damage still shows.
    m_hurt = true;
    const FcVector away = FPositionSubtract(Position(), point);
    const float length = FEstimatedLength(away);
    // A hit almost at the centre gives no usable direction; the tiny vector is then left
    // undivided, which avoids dividing by a length near 0 and makes the push negligible.
    const FcVector unit = std::abs(length) >= kTolerance ? away / length : away;
    // The push is added to the present velocity. At a top forward speed of 100 each hit adds about
    // 70 along the line from the hit point to the centre.
    SetVelocity(Velocity() + unit * (kKnockBack * MaxSpeed(false).z));
    if (!weapon.IsAntimatterBasedWeapon())
        return 0;
    return icShip::ApplyWeaponDamage(damage, penetration, point, direction, weapon, aggressor, source);
}

bool icAlienSwarm::OnExplode() const {
    FSpawnShockwave(*this, kAlienExplosion, kShockwaveRadii * Radius(), Velocity());
    return true;
}
