/*
 * Draws an engine flame as a textured, additively blended strip between two rings, and shakes the
 * camera near it. The channel value k, evaluated in Render, drives the brightness, the texture
 * span and the reach of the shake. Prepare scrolls the texture phase, Build queues the node only
 * when it is visible, and Render uses both results. Instances share one texture, so each
 * constructor acquires it and the destructor releases it.
 */
#include "game/world/effects/FlameConeAvatar.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/presentation/director/Director.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icFlameConeAvatar, Property("channel", &icFlameConeAvatar::m_channel),
              Property("splay", &icFlameConeAvatar::m_splay), Property("tint", &icFlameConeAvatar::m_tint));

namespace {

using Engine = FcGraphicsEngine;

icEffectTexture& Texture() {
    static icEffectTexture texture("texture:/images/sfx/plasma", "", Engine::TT_Colour, Engine::TQ_High, false);
    return texture;
}

// Tiling along the flame lets the scrolling coordinate run past 1, while the coordinate round the
// ring stays within 0 to 1 and is clamped.
const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_Less, false, false,
                                          {nullptr, Engine::TA_Clamp, Engine::TA_Tile, Engine::TF_Linear});

/// Six sixty-degree sectors, the last entry closing the ring.
struct sRing {
    sRing() {
        // Entry 6 repeats the position of entry 0 but has u = 1, so the last sector runs from 5/6
        // to 1 and not backwards to 0.
        for (uint32_t j = 0; j < cosines.size(); ++j) {
            cosines[j] = std::cos(float(j) * 1.0471976f);
            sines[j] = std::sin(float(j) * 1.0471976f);
            u[j] = float(j) * 0.16666667f;
        }
    }

    std::array<float, 7> cosines{};
    std::array<float, 7> sines{};
    std::array<float, 7> u{};
};

const sRing& Ring() {
    static const sRing ring;
    return ring;
}

}  // namespace

icFlameConeAvatar::icFlameConeAvatar() {
    SetRenderPosition(kRenderPosition);
    // The square root of 2 is the distance from the origin to a ring of radius 1 at z = 1, so the
    // sphere holds the cone for a splay of up to 1.
    SetRadius(1.4142135f);
    Texture().Acquire();
}

icFlameConeAvatar::icFlameConeAvatar(const icFlameConeAvatar& other)
    : FiSceneNode(other), m_splay(other.m_splay), m_tint(other.m_tint), m_evaluator(other.m_evaluator) {
    Texture().Acquire();
}

icFlameConeAvatar::~icFlameConeAvatar() {
    Texture().Release();
}

std::unique_ptr<FcObject> icFlameConeAvatar::Clone() const {
    return std::make_unique<icFlameConeAvatar>(*this);
}

void icFlameConeAvatar::OnPropertiesChanged() {
    m_evaluator.SetChannel(m_channel);
}

float icFlameConeAvatar::ShakeAt(const FcVector& offset, float world_radius, float k) {
    // The reach is three radii, shortened in proportion when k is below 0.5. With a radius of 10
    // and k = 0.25 it is 30 * 0.5 = 15; a camera 7.5 away then has a closeness of 0.5 and gets 0.2
    // * 0.25 = 0.05. A negative k makes the range negative, so the tests below return 0.
    float range = 3 * world_radius;
    if (k < 0.5f)
        range *= 2 * k;
    if (std::abs(offset.x) > range || std::abs(offset.y) > range || std::abs(offset.z) > range ||
        offset.LengthSquared() > range * range)
        return 0;
    const float closeness = 1 - offset.ApproxMagnitude() / range;
    return 0.2f * closeness * closeness;
}

void icFlameConeAvatar::Prepare() {
    // One cycle takes two seconds, and the falling phase carries the pattern towards the far ring.
    // A phase of 0.1 less 0.2 gives -0.1, which wraps to 0.9; the single addition is enough for
    // frames of up to two seconds.
    m_phase -= FnTimeWin32::GameDeltaTimeSeconds() * 0.5f;
    if (m_phase < 0)
        m_phase += 1;
    FiSceneNode::Prepare();
}

void icFlameConeAvatar::Build(FcSceneGraph& graph) {
    FBuildWhenVisible(*this, graph);
}

void icFlameConeAvatar::Render(FcGraphicsEngine& engine) {
    const float k = m_evaluator.Evaluate(this);
    if (std::abs(k) < kTolerance)
        return;

    const sRing& ring = Ring();
    engine.SetColour(m_tint.x, m_tint.y, m_tint.z);
    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(Texture().Image());
    engine.Begin(Engine::PT_TriangleStrip);
    for (uint32_t j = 0; j <= kSectors; ++j) {
        engine.SetAlpha(k * 0.6f);
        engine.SetTexCoord(ring.u[j], m_phase);
        engine.AddVertex(ring.cosines[j], ring.sines[j], 0);
        engine.SetAlpha(0);
        // The strip spans (1 - k) + 0.1 of the texture: 0.1 at k = 1, but 0.85 at k = 0.25. Alpha
        // falls to 0 here, so the flame fades out towards its open end.
        engine.SetTexCoord(ring.u[j], (1 - k) + m_phase + 0.1f);
        engine.AddVertex(m_splay * ring.cosines[j], m_splay * ring.sines[j], 1);
    }
    engine.End();

    // Done while rendering, so a flame that Build did not queue adds no shake.
    if (icDirector* director = icDirector::Instance())
        director->ShakeCameraAmbient(ShakeAt(WorldPosition() - engine.Camera().m_position, WorldRadius(), k));
}
