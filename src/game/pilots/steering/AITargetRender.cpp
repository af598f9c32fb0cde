// The steering controller's lines in the 3D view, for developers: the obstacle being avoided and the avoidance
// point, the way to the target and the sim's own velocity. Each line is worked out in the sim's frame and drawn
// projected onto the view.

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/world/World.h"
#include "game/pilots/steering/AITarget.h"
#include "game/sims/base/ThrusterSim.h"

namespace {

constexpr float kLineAlpha = 0.5f;

/// A point of the sim's frame on the view, in pixels; false when it lies behind the camera.
bool ToView(FcGraphicsEngine& engine, const FiSim& sim, const FcVector& local, FcVector& pixel) {
    const FcDoubleVector world = sim.PointToWorld(local);
    pixel = FPositionSubtract(world, FcWorld::ActiveWorld()->GraphicsFocus());
    return engine.TransformWorldToViewport(pixel) && pixel.z > 0;
}

void DrawLocalLine(FcGraphicsEngine& engine, const FiSim& sim, const FcVector& from, const FcVector& to,
                   const FcColour& colour) {
    FcVector a, b;
    if (!ToView(engine, sim, from, a) || !ToView(engine, sim, to, b))
        return;
    engine.SetColour(colour);
    engine.DrawLine(a.x, a.y, b.x, b.y, kLineAlpha, kLineAlpha);
}

}  // namespace

void icAITarget::DebugRender() {
    if (!m_p_sim || !FcWorld::ActiveWorld())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.Push(FcGraphicsEngine::kStateAll);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetZTest(FcGraphicsEngine::ZT_None);
    engine.SetZWrite(false);
    engine.SetTextureImage(nullptr);
    engine.SetLineWidth(1);
    engine.SetLineFadeWidth(0);

    const FiSim* obstacle = m_avoiding ? FFind<FiSim>(m_avoidance_sim) : nullptr;
    if (obstacle) {
        FcVector centre = FPositionSubtract(obstacle->Position(), FcWorld::ActiveWorld()->GraphicsFocus());
        const float pixels =
            engine.PixelRadius(centre, AvoidanceFunction(obstacle->BoundsRadius(), m_p_sim->BoundsRadius()));
        if (engine.TransformWorldToViewport(centre) && centre.z > 0) {
            engine.SetAlpha(1);
            engine.SetColour(FcColour::White());
            engine.DrawCircle(centre.x, centre.y, pixels);
        }
    }
    if (m_p_sim->Avatar()) {
        const FcVector origin;
        if (obstacle) {
            const FcVector o = m_p_sim->PointToLocal(obstacle->Position());
            DrawLocalLine(engine, *m_p_sim, m_local_avoidance_offset, o, FcColour::Red());
            DrawLocalLine(engine, *m_p_sim, origin, m_local_avoidance_offset, FcColour::Red());
            DrawLocalLine(engine, *m_p_sim, origin, o, FcColour::Red());
            DrawLocalLine(engine, *m_p_sim, origin, m_avoidance_point, FcColour::Green());
            DrawLocalLine(engine, *m_p_sim, o, m_avoidance_point, FcColour::Green());
        }
        DrawLocalLine(engine, *m_p_sim, origin, m_vector_to_target, FcColour::Blue());
        DrawLocalLine(engine, *m_p_sim, origin, m_p_sim->DirectionToLocal(m_p_sim->Velocity()), FcColour::Yellow());
    }
    engine.Pop();
}
