/*
 * Moves a rocket from launch to impact. Simulate lights the motor once the age passes the coasting
 * time, and Integrate adds thrust only after that, so the two meet in the ignited flag.
 * OnCollision deals the damage, explodes, counts the hit and destroys the rocket, in that order.
 */
#include "game/sims/ordnance/Rocket.h"

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/collision/Collider.h"
#include "game/career/ScoreTable.h"
#include "game/presentation/director/Director.h"

ZELK_REGISTER(icRocket, Property("acceleration", &icRocket::m_acceleration));

const FcString icRocket::m_ignition_channel_name("lz");

icRocket::icRocket() {
    SetSensorType(eSensorType(0));
    SetCollisionMask(kOrdnanceMask);
}

icRocket::icRocket(const icRocket& other) : iiProjectile(other), m_acceleration(other.m_acceleration) {}

std::unique_ptr<FcObject> icRocket::Clone() const {
    return std::make_unique<icRocket>(*this);
}

bool icRocket::Load(const FcINIFile& file) {
    if (!iiProjectile::Load(file))
        return false;
    AttachCollider(FiCollider::Create(this, file, 1.0f));
    if (FiSceneNode* avatar = Avatar())
        avatar->AddChannel(m_ignition_channel_name, 0);
    return true;
}

void icRocket::Simulate(float seconds) {
    iiProjectile::Simulate(seconds);
    if (m_ignited || Age() <= kIgnitionAge)
        return;
    if (FiSceneNode* avatar = Avatar())
        avatar->SetChannelValue(m_ignition_channel_name, 1);
    // Set even when there is no avatar, so that the thrust does not depend on the graphics.
    m_ignited = true;
}

void icRocket::Integrate(float seconds) {
    // Thrust changes the velocity before the position is integrated: an acceleration of 200 over a
    // tick of 0.05 seconds adds 10 along the nose.
    if (m_ignited)
        SetVelocity(Velocity() + DirectionToWorld({0, 0, 1}) * (m_acceleration * seconds));
    IntegrateKinematic(seconds);
}

void icRocket::OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    iiSim::OnCollision(other, point, normal);
    // Null for a body that is no iiSim; it takes no damage and cues no camera, but the rocket
    // still ends on it.
    auto* victim = FCast<iiSim>(&other);
    if (victim)
        victim->ApplyWeaponDamage(Damage(), Penetration(), point, normal, *this, Aggressor(), DS_Blast);
    if (icDirector* director = icDirector::Instance(); director && victim)
        director->Cue(icDirector::EV_PROJECTILE_HIT, *this, victim);
    SetVelocity({});
    OnExplode();
    // Counted as a missile's hit is, on every machine; only bullet hits are left to the clients.
    if (Aggressor() != 0 && !IsKilled())
        if (icScoreTable* table = icScoreTable::Instance(); table && table->LoggingEnabled())
            ++table->StatisticsFor(Aggressor()).missiles_hit;
    Destroy();
}
