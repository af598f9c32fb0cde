/*
 * Makes the collider of a sim, follows the sim's movement and passes tests between two colliders
 * to FcColliderUtils. Create attaches the sim through SetSim, which runs the first Update; each
 * later Update measures the movement since the one before, and FastMoving judges that distance.
 */
#include "engine/sim/collision/Collider.h"

#include "engine/sim/body/Sim.h"
#include "engine/sim/collision/ColliderUtils.h"
#include "engine/sim/collision/HullCollider.h"
#include "engine/utils/streams/INIFile.h"

ZELK_REGISTER_ABSTRACT(FiCollider);

std::unique_ptr<FiCollider> FiCollider::Create(FiSim* sim, const FcString& hull_name, float) {
    std::unique_ptr<FiCollider> collider;
    if (hull_name.IsEmpty())
        collider = std::make_unique<FcSphereCollider>(*sim);
    else
        collider = std::make_unique<FcHullCollider>(*sim, hull_name);
    collider->SetSim(sim);
    return collider;
}

std::unique_ptr<FiCollider> FiCollider::Create(FiSim* sim, const FcINIFile& file, float scale) {
    return Create(sim, file.String("CollisionHull", "name"), scale);
}

void FiCollider::SetSim(FiSim* sim) {
    m_p_sim = sim;
    Update();
}

void FiCollider::Update(float) {
    if (!m_p_sim || m_p_sim->Parent())
        return;
    // Must come before the next line, which overwrites the position it measures from.
    m_displacement = FPositionSubtract(m_p_sim->Position(), m_previous_position);
    m_previous_position = m_p_sim->Position();
}

bool FiCollider::FastMoving(FcVector& displacement) const {
    // A root without a collider leaves the child with its own displacement.
    const FiCollider* carrier = m_p_sim->Parent() ? m_p_sim->Root()->Collider() : nullptr;
    displacement = carrier ? carrier->m_displacement : m_displacement;
    // Squares spare a root: a movement of 30 with a radius of 20 compares 900 with 400 and counts
    // as fast.
    return displacement.LengthSquared() > FSquare(m_p_sim->Radius());
}

bool FiCollider::CheckCollision(const FiCollider& other, FcDoubleVector& point, FcVector& normal) const {
    FcCollisionResults results;
    if (!FcColliderUtils::Check(*this, other, results))
        return false;
    point = results.Point();
    normal = results.Normal();
    return true;
}
