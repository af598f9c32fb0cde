/*
 * Draws each point of a span as two additive billboards, one inside the other, from a single
 * texture. The dynamics hands over its points and its mirrors in separate calls, so all the
 * drawing state is set anew in each. Positions are relative to the emitter, and without one
 * nothing is drawn.
 */
#include "game/world/effects/AlienSwarmDraw.h"

#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

ZELK_REGISTER(icAlienSwarmDraw, Property("max_age", &icAlienSwarmDraw::m_max_age),
              Property("scale_on_death", &icAlienSwarmDraw::m_scale_on_death),
              Property("colours", &icAlienSwarmDraw::m_colours),
              Property("colour_positions", &icAlienSwarmDraw::m_colour_positions));

namespace {

using Engine = FcGraphicsEngine;

}  // namespace

std::unique_ptr<FcObject> icAlienSwarmDraw::Clone() const {
    return std::make_unique<icAlienSwarmDraw>(*this);
}

void icAlienSwarmDraw::OnPropertiesChanged() {
    // Keeps the division below away from zero and negative ages.
    if (m_max_age < kTolerance)
        m_max_age = 1;
    m_inverse_max_age = 1 / m_max_age;
}

FcColour icAlienSwarmDraw::TableColour(float t) const {
    return FcColour::TableLERP({m_colours.Data(), m_colours.Count()},
                               {m_colour_positions.Data(), m_colour_positions.Count()}, t);
}

void icAlienSwarmDraw::OnDisplay(std::span<const FcParticleBasic> particles) {
    const FiParticleEmitter* emitter = Emitter();
    if (!emitter)
        return;
    Engine& engine = Engine::Instance();
    const FcLensFlareNode::sStyleTexture style =
        FcLensFlareNode::GetStyleTexture(FcLensFlareNode::eStyle::ManyPointedStar);
    engine.SetTextureImage(style.image);
    engine.SetTextureFilter(Engine::TF_Linear);
    engine.SetBlend(Engine::B_OnePlusOne);
    engine.SetZTest(Engine::ZT_LessEqual);
    engine.SetZWrite(false);
    FcBillBoard::Begin();
    const FcColour outer = TableColour(1);
    for (const FcParticleBasic& point : particles) {
        const FcVector position = emitter->Position() + point.position;
        // The dynamics keeps a point's size in life, which does not run down. A life of 1000 with
        // a scale of 0.002 gives a wide glow of size 2 and a small one of 1.
        const float size = point.life * m_scale_on_death;
        engine.SetColour(outer);
        FcBillBoard::Add(position, size, 0, 0.5f, 0.5f, 1, 1);
        // The phase runs from 0 to 1, so halving it keeps the small glow to the table's first
        // half: phase 0.8 reads at 0.4.
        engine.SetColour(TableColour(point.previous_position.x * 0.5f));
        FcBillBoard::Add(position, size * 0.5f, 0, 0.5f, 0.5f, 1, 1);
    }
    FcBillBoard::End();
}
