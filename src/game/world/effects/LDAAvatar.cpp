/*
 * Draws a short-lived flash, a textured cone that widens and then fades, and deletes its own node
 * when its time is up. Prepare advances the age that sets both the bounding radius and the shape
 * drawn in Render, which passes through DrawCone. The cone and the glow disc share one static
 * table of rim points and blend additively. Instances share the texture through paired Acquire and
 * Release calls.
 */
#include "game/world/effects/LDAAvatar.h"

#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icLDAAvatar);

namespace {

using Engine = FcGraphicsEngine;

/// The rim of sixteen 22.5-degree sectors, its last entry closing it.
struct sSectorTable {
    sSectorTable() {
        // The loop runs to kSectors inclusive because the drawing code reads entry k + 1; the last
        // sector, k = 15, needs entry 16.
        for (uint32_t k = 0; k <= icLDAAvatar::kSectors; ++k) {
            cosines[k] = std::cos(float(k) * 0.3926991f);
            sines[k] = std::sin(float(k) * 0.3926991f);
        }
    }

    std::array<float, icLDAAvatar::kSectors + 1> cosines{};
    std::array<float, icLDAAvatar::kSectors + 1> sines{};
};

const sSectorTable& Sectors() {
    static const sSectorTable table;
    return table;
}

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/lda", "", Engine::TT_Colour, Engine::TQ_High, false);
    return texture;
}

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_LessEqual, false, false,
                                          {nullptr, Engine::TA_Clamp, Engine::TA_Clamp, Engine::TF_Linear});

}  // namespace

// The apex lies at z = height and the rim at z = 0. Each sector spans the full texture width, with
// the apex at its middle. The rim alpha is set once and holds for both rim vertices, and the
// colour is whatever the caller set before.
void icLDAAvatar::DrawCone(float r, float height, float apex_alpha, float rim_alpha, float apex_v, float rim_v) {
    Engine& engine = Engine::Instance();
    const sSectorTable& sectors = Sectors();
    engine.Begin(Engine::PT_Triangles);
    for (uint32_t k = 0; k < kSectors; ++k) {
        engine.SetAlpha(apex_alpha);
        engine.SetTexCoord(0.5f, apex_v);
        engine.AddVertex(0, 0, height);
        engine.SetAlpha(rim_alpha);
        engine.SetTexCoord(0, rim_v);
        engine.AddVertex(r * sectors.cosines[k], r * sectors.sines[k], 0);
        engine.SetTexCoord(1, rim_v);
        engine.AddVertex(r * sectors.cosines[k + 1], r * sectors.sines[k + 1], 0);
    }
    engine.End();
}

void icLDAAvatar::DrawGlowDisc(FcGraphicsEngine& engine, float f, float radius) {
    // A negative f makes r negative, which puts each rim point on the opposite side of the centre:
    // f = -0.25 with a radius of 10 gives r = -5, a disc of radius 5.
    const float r = f >= 0 ? radius : 2 * radius * f;
    // With the centre at -f * f, the texture span from centre to rim is exactly f: for f = 0.5 it
    // runs from -0.25 to 0.25.
    const float rim_v = f * (1 - f);
    const sSectorTable& sectors = Sectors();
    engine.Begin(Engine::PT_Triangles);
    for (uint32_t k = 0; k < kSectors; ++k) {
        engine.SetColour(FcColour::White());
        engine.SetAlpha(1);
        engine.SetTexCoord(0.5f, -f * f);
        engine.AddVertex(0, 0, 0);
        engine.SetColour(FcColour::Black());
        engine.SetAlpha(0);
        engine.SetTexCoord(0, rim_v);
        engine.AddVertex(r * sectors.cosines[k], r * sectors.sines[k], 0);
        engine.SetTexCoord(1, rim_v);
        engine.AddVertex(r * sectors.cosines[k + 1], r * sectors.sines[k + 1], 0);
    }
    engine.End();
}

icLDAAvatar::icLDAAvatar() {
    SetRenderPosition(kRenderPosition);
    SetRadius(30);
    Texture().Acquire();
}

// The age is not taken over from the original.
icLDAAvatar::icLDAAvatar(const icLDAAvatar& other) : FiSceneNode(other) {
    Texture().Acquire();
}

icLDAAvatar::~icLDAAvatar() {
    Texture().Release();
}

std::unique_ptr<FcObject> icLDAAvatar::Clone() const {
    return std::make_unique<icLDAAvatar>(*this);
}

void icLDAAvatar::Prepare() {
    m_age += FnTimeWin32::GameDeltaTimeSeconds();
    if (m_age > kLifetime) {
        // The node must be on the heap, and nothing may touch its members after this, hence the
        // immediate return.
        delete this;
        return;
    }
    // Matches the cone's growth, 15 at an age of 0.25. After 0.5 the sphere keeps growing while
    // the rim stays at 30, so it still encloses the cone.
    SetRadius(60 * m_age);
    FiSceneNode::Prepare();
}

void icLDAAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icLDAAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetColour(FcColour::White());
    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(Texture().Image());
    const float a = m_age;
    const bool fading = a >= 0.5f;
    // Up to an age of 0.5 the rim grows to 60 * 0.5 = 30 at full apex alpha; then it holds and the
    // apex fades, to 0.5 at 0.75 and to 0 at 1. The two halves meet without a jump. The texture
    // coordinates always span 1 and fall with age, from -0.25 to 0.75 at an age of 0.25, which
    // slides the image from the apex towards the rim.
    DrawCone(fading ? 30 : 60 * a, 4, fading ? 2 * (1 - a) : 1, 0, -a, 1 - a);
}
