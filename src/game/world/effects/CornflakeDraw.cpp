/*
 * Draws each particle as a small folded square whose rotation comes from a table shared by all
 * instances. The first instance fills the table with 256 steps about each of four random axes, and
 * every instance holds the shared texture from construction to destruction. OnDisplay looks up a
 * matrix for each flake, lights it from the sun and sends two triangles, already moved by the
 * emitter's transform.
 */
#include "game/world/effects/CornflakeDraw.h"

#include <array>
#include <cmath>

#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icCornflakeDraw);

uint32_t icCornflakeDraw::m_instances = 0;

namespace {

using Engine = FcGraphicsEngine;

constexpr uint32_t kAxes = 4;
constexpr uint32_t kAngles = 256;
// This is 256 steps divided by a full turn of 2 pi, the inverse of the 0.024543693 radian step the
// table is built with.
constexpr float kAnglesPerRadian = 40.743664f;

std::array<FcMatrix3x3, kAxes * kAngles>& Rotations() {
    static std::array<FcMatrix3x3, kAxes * kAngles> rotations;
    return rotations;
}

Engine::sPolygonState& PolygonState() {
    static Engine::sPolygonState state(Engine::C_None, Engine::B_AlphaPlusInvAlpha, Engine::ZT_LessEqual, true, false,
                                       {nullptr, Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});
    return state;
}

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/cornflakes", "texture:/images/sfx/cornflake_masks",
                                   Engine::TT_ColourAlpha, Engine::TQ_Normal, false);
    return texture;
}

}  // namespace

icCornflakeDraw::icCornflakeDraw() {
    // The count can return to zero, and the next instance then draws new axes.
    if (m_instances++ == 0) {
        auto& rotations = Rotations();
        for (uint32_t axis = 0; axis < kAxes; ++axis) {
            const FcVector direction = FnRandom::UnitVector();
            for (uint32_t j = 0; j < kAngles; ++j)
                rotations[axis * kAngles + j].SetRotation(direction, float(j) * 0.024543693f);
        }
    }
    Texture().Acquire();
}

icCornflakeDraw::icCornflakeDraw(const icCornflakeDraw& other) : FiParticleDraw(other) {
    // The destructor gives back one count and one hold on the texture, so a copy must take its
    // own. The table is already filled, as the original is alive.
    ++m_instances;
    Texture().Acquire();
}

icCornflakeDraw::~icCornflakeDraw() {
    --m_instances;
    Texture().Release();
}

std::unique_ptr<FcObject> icCornflakeDraw::Clone() const {
    return std::make_unique<icCornflakeDraw>(*this);
}

uint32_t icCornflakeDraw::RotationIndex(float angle, uint32_t index) {
    // A spin may run either way: only the low bits of the step count.
    const auto step = FTruncate<int32_t>(std::floor(angle * kAnglesPerRadian));
    return uint32_t(step & int32_t(kAngles - 1)) + kAngles * (index % kAxes);
}

void icCornflakeDraw::OnDisplay(std::span<const FcParticleBasic> particles) {
    const FiParticleEmitter* emitter = Emitter();
    if (!emitter)
        return;
    Engine& engine = Engine::Instance();
    Engine::sPolygonState state = PolygonState();
    // The image is set on a copy, so the shared state keeps its null image.
    state.m_texture.SetImage(Texture().Image());
    engine.SetPolygonState(state);
    engine.SetUseTextureAlpha(true);
    engine.SetColour(FcColour::Black());
    engine.SetIdentityTransform();
    engine.Begin(Engine::PT_Triangles);

    const float s = 0.075f * emitter->Scale().z;
    const float h = s * 0.5f;
    const FcVector light = -FActiveSunDirection();
    const auto& rotations = Rotations();
    for (uint32_t i = 0; i < particles.size(); ++i) {
        const FcParticleBasic& flake = particles[i];
        // Picture and axis both follow the place in the span: flake 6 has cell 6, at u 0.5 and v
        // 0.25, and axis 2.
        const uint32_t cell = i % 16;
        const float u = float(cell % 4) * 0.25f;
        const float v = float(cell / 4) * 0.25f;
        const FcMatrix3x3& m = rotations[RotationIndex(flake.rotation, i)];
        // A flake fades over its last unit of life and is opaque before that.
        engine.SetAlpha(flake.life > 0 && flake.life <= 1 ? flake.life : 1);
        const FcVector normal = m.Row(2);
        // Squaring lights both faces alike and keeps the grey from going negative: a normal at 60
        // degrees to the light gives 0.25.
        const float grey = FDotProduct(light, normal) * FDotProduct(light, normal);
        engine.SetColour(grey, grey, grey);
        const FcVector p = emitter->Transform(flake.position);
        const FcVector a = m.Row(0) * s;
        const FcVector b = m.Row(1) * s;
        const auto corner = [&](float cu, float cv, const FcVector& at) {
            engine.SetTexCoord(cu, cv);
            engine.AddVertex(at);
        };
        corner(u, v, p - a - b);
        corner(u + 0.25f, v, p + a - b);
        corner(u + 0.25f, v + 0.25f, p + a + b);
        corner(u, v, p - a - b);
        corner(u + 0.25f, v + 0.25f, p + a + b);
        // The fourth corner is lifted off the flake: it is folded along its diagonal.
        corner(u, v + 0.25f, p - a + b + normal * h);
    }
    engine.End();
}
