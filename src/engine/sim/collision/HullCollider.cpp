/*
 * Pairs a shared hull mesh with a bounding sphere and keeps the two in step as the sim, the radius
 * or the scale changes.
 */
#include "engine/sim/collision/HullCollider.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"

ZELK_REGISTER(FcHullCollider);

// The mesh is declared before the sphere and so is initialised first, which HasTriangles relies on
// here.
FcHullCollider::FcHullCollider(const FiSim& sim, const FcString& hull_name)
    : m_p_mesh(FcResourceManager::Instance().Load<FcHullMesh>(hull_name)),
      m_sphere(HasTriangles() ? m_p_mesh->Radius() : sim.Radius()) {}

std::unique_ptr<FcObject> FcHullCollider::Clone() const {
    return std::make_unique<FcHullCollider>(*this);
}

void FcHullCollider::SetRadius(float radius) {
    if (!HasTriangles())
        m_sphere.SetRadius(radius);
}

void FcHullCollider::SetSim(FiSim* sim) {
    m_sphere.SetSim(sim);
    Super::SetSim(sim);
}

void FcHullCollider::SetScale(float scale) {
    // Dividing takes out the old scale: a radius of 6 at scale 2 becomes 9 at scale 3. A scale
    // must therefore not be 0.
    m_sphere.SetRadius(m_sphere.Radius() / m_scale * scale);
    m_scale = scale;
}

void FcHullCollider::DebugRender() {
    m_sphere.DebugRender();
    if (!m_p_mesh || !Sim() || !Sim()->World())
        return;
    const FcVector position = FPositionSubtract(Sim()->Position(), Sim()->World()->GraphicsFocus());
    const FcMatrix4x4 transform(position, Sim()->OrientationMatrix() * m_scale);
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetTransform(transform);
    if (!engine.OutsideViewFrustrum(position, Sim()->BoundsRadius()))
        m_p_mesh->Render(transform);
}
