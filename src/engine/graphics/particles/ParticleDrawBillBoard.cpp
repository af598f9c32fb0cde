/*
 * Turns runs of particles into textured shapes whose light is added to the picture. OnDisplay
 * picks one of two paths: DrawSquares sets the render state once and batches the whole run, while
 * DrawMotionParticle sets state and draws a strip for each particle. Both begin with Setup, which
 * reads the emitter without a check, so the drawer must belong to one. OnPropertiesChanged
 * prepares the texture and the inverse age that they use.
 */
#include "engine/graphics/particles/ParticleDrawBillBoard.h"

#include <cmath>

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

namespace {

using Engine = FcGraphicsEngine;

const Engine::sPolygonState kStreakState(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_LessEqual, false, false, {});

// A vector shorter than kTolerance comes back as it is, which avoids a division by zero for a
// particle that has not moved.
FcVector RoughlyNormalised(const FcVector& vector) {
    const float length = vector.ApproxMagnitude();
    return length >= kTolerance ? vector / length : vector;
}

/// A strip that narrows from a little ahead of a particle to where it was before. `side` and `ahead` are the half
/// width and the lead at the head, and `tail` the half width at the tail.
struct sStreak {
    void Draw(Engine& engine, const FcColour& colour) const {
        const auto add = [&](const FcVector& position, float u, float v) {
            engine.SetTexCoord(u, v);
            engine.AddVertex(position);
        };
        engine.SetColour(colour);
        engine.Begin(Engine::PT_TriangleStrip);
        // The corners alternate between the two sides, as a strip needs, so four vertices make two
        // triangles. The v coordinate runs from 0 at the head to 1 at the tail.
        add(head - side + ahead, 0, 0);
        add(previous - tail, 0, 1);
        add(head + side + ahead, 1, 0);
        add(previous + tail, 1, 1);
        engine.End();
    }

    // The end points stay put. A ratio of 0.5 halves the widths and the lead, but the streak still
    // reaches back to the same place.
    sStreak Scaled(float ratio) const { return {head, previous, ahead * ratio, side * ratio, tail * ratio}; }

    FcVector head;
    FcVector previous;
    FcVector ahead;
    FcVector side;
    FcVector tail;
};

}  // namespace

ZELK_REGISTER(FcParticleDrawBillBoard, Property("texture", &Self::m_texture), Property("max_age", &Self::m_max_age),
              Property("scale_on_birth", &Self::m_scale_on_birth), Property("scale_on_death", &Self::m_scale_on_death),
              Property("render", &Self::m_render), Property("fade_on_emitter_age", &Self::m_fade_on_emitter_age),
              Property("colours", &Self::m_colours), Property("colour_positions", &Self::m_colour_positions),
              Property("scale_by_emitter", &Self::m_scale_by_emitter),
              Property("motion_blurred", &Self::m_motion_blurred), Property("motion_taper", &Self::m_motion_taper),
              Property("white_centre_size_ratio", &Self::m_white_centre_size_ratio));

std::unique_ptr<FcObject> FcParticleDrawBillBoard::Clone() const {
    return std::make_unique<FcParticleDrawBillBoard>(*this);
}

void FcParticleDrawBillBoard::OnPropertiesChanged() {
    if (FiGraphicsDevice* device = FiGraphicsDevice::Instance())
        m_p_image = device->LoadTexture("texture:/" + m_texture, "", Engine::TT_Colour, Engine::TQ_High, false);
    // Zero would make the division below infinite, so it counts as one second.
    if (std::abs(m_max_age) < kTolerance)
        m_max_age = 1;
    m_inverse_max_age = 1 / m_max_age;
}

void FcParticleDrawBillBoard::OnDisplay(std::span<const FcParticleBasic> particles) {
    Engine& engine = Engine::Instance();
    if (!m_motion_blurred)
        return DrawSquares(engine, particles);
    for (const FcParticleBasic& particle : particles)
        DrawMotionParticle(engine, particle);
}

FcParticleDrawBillBoard::sLook FcParticleDrawBillBoard::Setup(const FcParticleBasic& particle) const {
    const FiParticleEmitter& emitter = *Emitter();
    // Age is worked out from the life that is left, so a particle keeps its birth look until
    // max_age seconds remain. With a max_age of 2, a life of 3 gives -0.5, clamped to 0, and a
    // life of 0.5 gives 0.75.
    const float age = FClamped(1 - m_inverse_max_age * particle.life, 0, 1);

    // Grown from the birth size rather than blended between the two, which rounds differently.
    sLook look{emitter.Transform(particle.position), m_scale_on_birth + (m_scale_on_death - m_scale_on_birth) * age,
               FcColour::TableLERP(m_colours, m_colour_positions, age)};
    if (m_scale_by_emitter)
        look.size *= emitter.LargestScale();
    // The emitter's Age is the share of its time that is left, so the colour dims as the effect
    // nears its end.
    if (m_fade_on_emitter_age)
        look.colour *= emitter.Age();
    return look;
}

void FcParticleDrawBillBoard::DrawSquares(Engine& engine, std::span<const FcParticleBasic> particles) const {
    engine.SetTextureImage(m_p_image.Get());
    engine.SetTextureFilter(Engine::TF_Linear);
    // Added light gives the same sum in any order, so the particles need no sorting. Depth is
    // tested but not written, or near particles would hide those behind them.
    engine.SetBlend(Engine::B_OnePlusOne);
    engine.SetZTest(Engine::ZT_LessEqual);
    engine.SetZWrite(false);

    FcBillBoard::Begin();
    for (const FcParticleBasic& particle : particles) {
        const sLook look = Setup(particle);
        engine.SetColour(look.colour);
        FcBillBoard::Add(look.position, look.size, particle.rotation);
    }
    FcBillBoard::End();
}

void FcParticleDrawBillBoard::DrawMotionParticle(Engine& engine, const FcParticleBasic& particle) const {
    const sLook look = Setup(particle);
    const FcVector previous = Emitter()->Transform(particle.previous_position);
    const FcVector ahead = RoughlyNormalised(look.position - previous);
    // Being at right angles to both the flight and the line to the camera, this turns the flat of
    // the streak towards the viewer.
    const FcVector side = RoughlyNormalised(FCrossProduct(engine.Camera().m_position - look.position, ahead));
    const FcVector& scale = Emitter()->Scale();
    // The emitter's scale sets the half width and the lead; look.size plays no part in a streak.
    // With a scale.x of 2 and a taper of 0.6 the tail's half width is 1.2.
    const FcVector scaled_side = side * scale.x;
    const sStreak streak{look.position, previous, ahead * scale.y, scaled_side, scaled_side * m_motion_taper};

    engine.SetPolygonState(kStreakState);
    engine.SetTextureImage(m_p_image.Get());
    // The corners are in world space already.
    engine.SetIdentityTransform();
    streak.Draw(engine, look.colour);
    if (m_white_centre_size_ratio > 0)
        streak.Scaled(m_white_centre_size_ratio).Draw(engine, FcColour::White());
}
