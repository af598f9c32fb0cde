/*
 * Draws a sphere collider for debugging as flat circles in viewport pixels, one for its own radius
 * and one for the sim's bounds, and also builds colliders from a sim or as clones.
 */
#include "engine/sim/collision/SphereCollider.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"

ZELK_REGISTER(FcSphereCollider);

namespace {

constexpr float kDebugAlpha = 0.4f;

void DrawCircleInView(FcGraphicsEngine& engine, const FcVector& centre, float radius, const FcColour& colour) {
    // The margin of one radius keeps a circle whose centre is off the screen but whose rim may
    // still show: with a radius of 50 and a width of 800, x may run from -50 to 850.
    const auto is_within = [radius](float coordinate, int32_t size) {
        return coordinate >= -radius && coordinate <= static_cast<float>(size) + radius;
    };
    if (is_within(centre.x, engine.Viewport().m_width) && is_within(centre.y, engine.Viewport().m_height)) {
        engine.SetColour(colour);
        engine.DrawCircle(centre.x, centre.y, radius);
    }
}

}  // namespace

// The radius is read once, here; a later change of the sim's radius has to come in through
// SetRadius.
FcSphereCollider::FcSphereCollider(const FiSim& sim) : FcSphereCollider(sim.Radius()) {}

std::unique_ptr<FcObject> FcSphereCollider::Clone() const {
    return std::make_unique<FcSphereCollider>(*this);
}

void FcSphereCollider::DebugRender() {
    if (!Sim() || !FcWorld::ActiveWorld())
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    FcVector centre = FPositionSubtract(Sim()->Position(), FcWorld::ActiveWorld()->GraphicsFocus());
    // Both pixel radii are taken while the centre is still relative to the graphics focus, since
    // the transform below overwrites it in place.
    const float collider_pixels = engine.PixelRadius(centre, m_radius);
    const float bounds_pixels = engine.PixelRadius(centre, Sim()->BoundsRadius());
    engine.TransformWorldToViewport(centre);
    // This return comes before the Push, so it needs no Pop.
    if (centre.z <= 0)
        return;

    engine.Push(FcGraphicsEngine::kStateAll);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    engine.SetLineWidth(1);
    engine.SetLineFadeWidth(0);
    engine.SetAlpha(kDebugAlpha);
    DrawCircleInView(engine, centre, collider_pixels, FcColour::Cyan());
    DrawCircleInView(engine, centre, bounds_pixels, FcColour::Magenta());
    engine.Pop();
}
