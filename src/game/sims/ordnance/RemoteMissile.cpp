/*
 * Carries a player-guided missile through its boost, its guided run and its burst. Think waits out
 * the boost, then links the player's pilot and overrides the throttle, while Simulate advances the
 * age that tells these phases apart. The fire button, a contact and a spent lifetime all lead to
 * Detonate, which only kills; OnExplode then chooses the burst from the two radii.
 */
#include "game/sims/ordnance/RemoteMissile.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/world/World.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Blast.h"

ZELK_REGISTER(icRemoteMissile, Property("penetration", &icRemoteMissile::m_penetration),
              Property("damage", &icRemoteMissile::m_damage),
              Property("blast_radius", &icRemoteMissile::m_blast_radius),
              Property("antimatter_radius", &icRemoteMissile::m_antimatter_radius),
              Property("lifetime", &icRemoteMissile::m_lifetime));

const FcString icRemoteMissile::m_engine_channel_name("lz");

icRemoteMissile::icRemoteMissile() {
    SetType(T_Missile);
    SetSensorType(eSensorType(1));
    SetIgnoreSpeedLimit(true);
    SetRemoteProtocols(true);
    SetCollisionMask(kOrdnanceMask);
}

icRemoteMissile::icRemoteMissile(const icRemoteMissile& other)
    : icShip(other),
      m_penetration(other.m_penetration),
      m_damage(other.m_damage),
      m_blast_radius(other.m_blast_radius),
      m_antimatter_radius(other.m_antimatter_radius),
      m_lifetime(other.m_lifetime) {}

std::unique_ptr<FcObject> icRemoteMissile::Clone() const {
    return std::make_unique<icRemoteMissile>(*this);
}

void icRemoteMissile::Detonate() {
    // Two triggers can meet in one tick, such as a contact and the end of the lifetime; the check
    // lets only the first one kill.
    if (!IsKilled())
        Kill();
}

void icRemoteMissile::Think(float seconds) {
    icShip::Think(seconds);
    if (IsBoosting()) {
        EnableDrift(true);
        return;
    }
    EnableDrift(false);
    icPlayerPilot* player = icPlayerPilot::Instance();
    if (!Pilot() && player)
        player->RemoteLink(this);
    // Whoever flies it only steers: it always runs flat out.
    iiPilot::sYoke& yoke = Yoke();
    yoke.lateral = {};
    yoke.throttle = 1;
    yoke.mode = iiPilot::sYoke::Throttle;
    if (player && player->CurrentWeaponFire())
        Detonate();
}

void icRemoteMissile::Simulate(float seconds) {
    icShip::Simulate(seconds);
    m_age += seconds;
    // The lifetime starts when the boost ends: with a lifetime of 20 the missile goes off once its
    // age passes 21.5 seconds.
    if (m_age > kBoostTime + m_lifetime)
        Detonate();
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_engine_channel_name, IsBoosting() ? 0.0f : 1.0f);
}

bool icRemoteMissile::CanCollideWith(const FiSim& other) const {
    if (m_age < kBoostTime && m_aggressor != 0 && other.ID() == m_aggressor)
        return false;
    return icShip::CanCollideWith(other);
}

void icRemoteMissile::OnCollision(FiSim&, const FcDoubleVector&, const FcVector&) {
    Detonate();
}

void icRemoteMissile::Blast() const {
    FcWorld* world = World();
    for (FiSim* candidate : world->Sims()) {
        auto* sim = FCast<iiSim>(candidate);
        if (!sim || sim->Type() == T_Alien)
            continue;
        const FcVector d = FPositionSubtract(sim->Position(), Position());
        // The sim's own size extends the reach. With bounds of 50 and a blast radius of 150 the
        // reach is 200, so at an estimated distance of 100 a damage of 400 comes down to (1 - 100
        // / 200) * 400 = 200.
        const float reach = sim->BoundsRadius() + m_blast_radius;
        if (!FIsWithinBurst(d, reach))
            continue;
        // Near the edge the estimate runs past the reach; what would come out below 0 would heal, so it is
        // left out.
        const float damage = (1 - FEstimatedLength(d) / reach) * m_damage;
        if (damage > 0)
            sim->ApplyDamage(damage, DS_Blast, m_aggressor);
    }
}

bool icRemoteMissile::OnExplode() const {
    if (m_age < kBoostTime)
        return icShip::OnExplode();
    FcWorld* world = World();
    if (!world)
        return true;
    // Antimatter is tested first, so a missile with both radii makes only the antimatter shockwave
    // and Blast does not run.
    if (IsAntimatterWeapon()) {
        FSpawnShockwave(*this, kAntimatterExplosionTemplate, m_antimatter_radius);
    } else if (std::abs(m_blast_radius) >= kTolerance) {
        Blast();
        // Only the shockwave is clamped: a radius of 50 is spawned as 100 and one of 3000 as 2000,
        // while Blast works with the unclamped radius.
        FSpawnShockwave(*this, kHarmlessExplosionTemplate,
                        std::clamp(m_blast_radius, kMinShockwaveRadius, kMaxShockwaveRadius));
        world->PlaceSim(new icExplosion(BoundsRadius(), 0), Position());
    } else if (!IsServerSession()) {
        world->PlaceSim(new icExplosion(kSmallExplosionScale * m_blast_radius, 0), Position());
    }
    return true;
}
