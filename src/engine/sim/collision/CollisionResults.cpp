/*
 * Keeps a contact and puts off its calculation until someone needs it.
 */
#include "engine/sim/collision/CollisionResults.h"

#include "engine/sim/body/Sim.h"

void FcCollisionResults::SetColliderData(Callback callback, const void* data) {
    m_p_callback = callback;
    m_p_data = data;
}

void FcCollisionResults::SetContact(const FcDoubleVector& point, const FcVector& normal) {
    m_point = point;
    m_normal = normal;
    m_valid = true;
}

void FcCollisionResults::Calculate() {
    // Without a callback the stored point and normal stand as they are.
    if (!m_valid && m_p_callback)
        m_p_callback(*this, m_p_data);
    m_valid = true;
}

void FcCollisionResults::Negate() {
    // Calculating afterwards would let the callback overwrite the turned normal.
    Calculate();
    m_normal = -m_normal;
}

void FcCollisionResults::Normalise(const FiSim& first, const FiSim& second) {
    if (!FiSim::IsSimCollisionOrderCorrect(first, second))
        Negate();
}
