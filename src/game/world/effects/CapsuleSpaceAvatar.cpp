/*
 * Draws a tunnel that streams past: two glowing skins, three ribbons and a set of flares, all hung
 * on a circular buffer of rings. Prepare carries the rings towards -z, sends those that have gone
 * too far back to the front and puts the flares on them; Render then joins neighbouring rings,
 * starting from m_head. This relies on the rings lying in order of z from m_head to m_tail and
 * alternating between wide and narrow. Initialise builds everything and can be run again on the
 * same node.
 */
#include "game/world/effects/CapsuleSpaceAvatar.h"

#include <cmath>

#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icCapsuleSpaceAvatar);

uint32_t icCapsuleSpaceAvatar::m_live_count = 0;
// The ribbons' path is a walk that carries on from the last ring initialised, by whichever tunnel,
// so the order in which rings are initialised shapes it.
FcVector icCapsuleSpaceAvatar::m_previous_beam_centre;

namespace {

using Engine = FcGraphicsEngine;
using eStyle = FcLensFlareNode::eStyle;

constexpr float kSpeed = 7000;        ///< Units a second towards -z.
constexpr float kLongestStep = 1000;  ///< However long the frame.
constexpr float kRecycleDepth = -36000;
constexpr float kRingSpacing = 1000;
constexpr FcColour kLightColour{0.9f, 0.43f, 0.0f};
constexpr FcColour kFlareColour{1.0f, 0.47f, 0.03f};

struct sTables {
    sTables() {
        // Steps of pi/16 close the circle after 32 of them: k = 8 is a quarter turn, with a cosine
        // of about 0 and a sine of 1.
        for (uint32_t k = 0; k < icCapsuleSpaceAvatar::kRingPoints; ++k) {
            cosines[k] = std::cos(float(k) * kPi / 16);
            sines[k] = std::sin(float(k) * kPi / 16);
        }
    }

    std::array<float, icCapsuleSpaceAvatar::kRingPoints> cosines{};
    std::array<float, icCapsuleSpaceAvatar::kRingPoints> sines{};
};

const sTables& Tables() {
    static const sTables tables;
    return tables;
}

std::array<icEffectTexture, 3>& Textures() {
    // Render picks these by index, so their order matters: first skin, second skin, ribbons.
    static std::array<icEffectTexture, 3> textures{
        icEffectTexture("texture:/images/sfx/capsule_tunnel", "", Engine::TT_Colour, Engine::TQ_High, false),
        icEffectTexture("texture:/images/sfx/capsule_tunnel2", "", Engine::TT_Colour, Engine::TQ_High, false),
        icEffectTexture("texture:/images/sfx/capsule_beam", "", Engine::TT_Colour, Engine::TQ_High, false)};
    return textures;
}

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_OnePlusOne, Engine::ZT_LessEqual, false, false,
                                          {nullptr, Engine::TA_Tile, Engine::TA_Tile, Engine::TF_Linear});

std::unique_ptr<FcLensFlareNode> MakeFlare(eStyle style, uint32_t options, const FcVector& scale, float distance,
                                           float intensity) {
    auto flare = std::make_unique<FcLensFlareNode>();
    flare->SetStyle(style);
    flare->SetOptions(options);
    flare->SetScale(scale);
    flare->SetColour(kFlareColour);
    flare->SetNominalDistance(distance);
    flare->SetIntensity(intensity);
    return flare;
}

}  // namespace

icCapsuleSpaceAvatar::icCapsuleSpaceAvatar() {
    Initialise();
}

icCapsuleSpaceAvatar::~icCapsuleSpaceAvatar() {
    if (!m_counted)
        return;
    --m_live_count;
    for (icEffectTexture& texture : Textures())
        texture.Release();
}

void icCapsuleSpaceAvatar::Initialise() {
    // This deletes the old light as well, so after a rebuild m_p_light must not be used until it
    // is set again below.
    DeleteAllChildren();
    // Each tunnel counts once, however often it is rebuilt.
    if (!std::exchange(m_counted, true)) {
        ++m_live_count;
        for (icEffectTexture& texture : Textures())
            texture.Acquire();
    }
    SetRadius(30);
    SetRenderPosition(kRenderPosition);

    auto end = MakeFlare(eStyle::Glow, 1, {1.2f, 1.2f, 0.7f}, 10000, 0.2f);
    end->SetPosition({0, 0, 90000});
    auto other_end = FClone(*end);
    other_end->SetPosition({0, 0, -90000});
    Adopt(std::move(end));
    Adopt(std::move(other_end));
    for (uint32_t i = 0; i < kRingCount; ++i)
        Adopt(MakeFlare(eStyle::ManyPointedStar, 9, {10, 10, 5}, 3500, 0.05f));

    auto light = std::make_unique<FcLightNode>();
    light->SetColour(kLightColour);
    light->SetType(FcRenderTypes::LT_Distant);
    FcEnvelope constant;
    constant.AddKeyframe(0, 1, false);
    light->SetIntensity(constant);
    light->SetOrientation(FnRandom::Orientation());
    m_p_light = Adopt(std::move(light));

    // A jagged u around each ring: high and low in turn.
    m_point_envelope.Clear();
    m_point_envelope.AddKeyframe(0, 0, false);
    constexpr float kStep = 1.0f / 27;
    // High values fall on odd steps and low ones on even steps: 1/27 high, 2/27 low, 3/27 high.
    // The end is tested after each high, so the last random key is a high one.
    for (float t = kStep;;) {
        const float high = FnRandom::Uniform(0.5f, 1.0f);
        m_point_envelope.AddKeyframe(t, high, false);
        t += kStep;
        if (!(t < 26.0f / 27))
            break;
        const float low = FnRandom::Uniform(0, 0.5f);
        m_point_envelope.AddKeyframe(t, low, false);
        t += kStep;
    }
    m_point_envelope.AddKeyframe(1.0f, 0, false);

    // InitialiseRing reads the envelope, so the rings come after it. Rings built at -36500 or
    // lower already lie past the recycling depth, and the first AdvanceRings sends them to the far
    // end.
    for (uint32_t i = 0; i < kRingCount; ++i)
        InitialiseRing(m_rings[i], -49500 + kRingSpacing * float(i), i % 2 ? eKind::Narrow : eKind::Wide);
    m_head = 0;
    m_tail = kRingCount - 1;
}

void icCapsuleSpaceAvatar::InitialiseRing(sRing& ring, float z, eKind kind) {
    const float cx = FnRandom::Uniform(-120, 120);
    const float cy = FnRandom::Uniform(-120, 120);
    ring.z = z;
    if (kind != eKind::Previous)
        ring.narrow = kind == eKind::Narrow;
    const float inner = ring.narrow ? 600 : 960;
    const float outer = ring.narrow ? 640 : 1000;
    // Neighbouring rings alternate in width, so their shifts differ by at least 0.2 and the
    // texture has some length to cover between them.
    ring.v_shift = ring.narrow ? FnRandom::Uniform(0, 0.3f) : FnRandom::Uniform(0.5f, 0.8f);

    float radius = FnRandom::Uniform(inner, outer);
    const sTables& tables = Tables();
    float t = 0;
    for (uint32_t k = 0; k + 1 < kRingPoints; ++k) {
        const float jag = FnRandom::Uniform(0, (outer - inner) / 2);
        // The jag is at most 20, half of the 40 between the radii, so turning inwards cannot fall
        // below the inner one. With an outer radius of 640, 630 and a jag of 15 would make 645, so
        // the radius becomes 615 instead.
        radius = radius + jag > outer ? radius - jag : radius + jag;
        ring.points[k] = {radius * tables.cosines[k] + cx, radius * tables.sines[k] + cy, z,
                          m_point_envelope.GetValue(t)};
        t += 1.0f / 33;
    }

    // The ribbons wander from ring to ring; their height climbs to the rim and hovers there.
    FcVector& previous = m_previous_beam_centre;
    const float step_x = FnRandom::Uniform(-10, 10);
    if (previous.x > outer)
        ring.beam_x = previous.x - std::abs(step_x);
    else if (previous.x < -outer)
        ring.beam_x = previous.x + std::abs(step_x);
    else
        ring.beam_x = previous.x + step_x;
    const float step_y = FnRandom::Uniform(5, 10);
    // Since widths alternate, a height between 640 and 1000 steps down at a narrow ring and up at
    // a wide one, so the steady climb ends there.
    ring.beam_y = previous.y > outer ? previous.y - step_y : previous.y + step_y;
    previous = {ring.beam_x, ring.beam_y, z};

    ring.beam_offset_x = FnRandom::Uniform(-50, 50);
    ring.beam_offset_y = FnRandom::Uniform(-10, 10);
    ring.beam_half_width = FnRandom::Uniform(180, 460);
    // The last point repeats the first, u included, so the ring closes without a gap.
    ring.points[kRingPoints - 1] = ring.points[0];
    const float a = FnRandom::Uniform(-outer, outer);
    const float b = FnRandom::Uniform(-outer, outer);
    ring.flare_point = {ring.beam_x + b, ring.beam_y + a, z};
}

void icCapsuleSpaceAvatar::UpdateRing(sRing& ring, float seconds) {
    if (!(seconds > 0))
        return;
    // A frame of 0.1 seconds moves the ring 700 units; one of 0.2 seconds would move it 1400 and
    // is held to 1000.
    ring.z += std::max(-kSpeed * seconds, -kLongestStep);
    for (sRing::sPoint& point : ring.points)
        point.z = ring.z;
    ring.flare_point.z = ring.z;
    ring.beam_x += FnRandom::Uniform(-15, 15);
    ring.beam_y += FnRandom::Uniform(-15, 15);
}

void icCapsuleSpaceAvatar::AdvanceRings(float seconds) {
    // m_head changes inside the loop, so the starting slot is kept here; each slot is then visited
    // once, from the rearmost ring on.
    const uint32_t first = m_head;
    for (uint32_t i = 0; i < kRingCount; ++i) {
        const uint32_t index = (first + i) % kRingCount;
        sRing& ring = m_rings[index];
        UpdateRing(ring, seconds);
        if (ring.z < kRecycleDepth) {
            const sRing& tail = m_rings[m_tail];
            // The ring goes beyond the current tail and takes the opposite width: after a tail at
            // 40000 comes one at 41000. A tail already below 0 counts as 0, so the new ring then
            // starts at 1000.
            InitialiseRing(ring, std::max(tail.z, 0.0f) + kRingSpacing, tail.narrow ? eKind::Wide : eKind::Narrow);
            m_tail = index;
            m_head = (index + 1) % kRingCount;
        }
    }
}

void icCapsuleSpaceAvatar::PlaceFlares() {
    // The end flares stay put, but each still uses up a ring.
    uint32_t ring = m_head;
    for (FiSceneNode* child : ChildNodes()) {
        auto* flare = FCast<FcLensFlareNode>(child);
        if (!flare)
            continue;
        // A star belongs to a place counted from the head, not to one ring: when m_head goes from
        // 5 to 6, the star moves on to the next ring.
        if (flare->Style() != eStyle::Glow)
            flare->SetPosition(m_rings[ring].flare_point);
        ring = (ring + 1) % kRingCount;
    }
}

void icCapsuleSpaceAvatar::Prepare() {
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    m_scroll += 0.001f * seconds;
    // The rings move first, so that the flares take this frame's points and this frame's head.
    AdvanceRings(seconds);
    PlaceFlares();
    if (m_p_light)
        m_p_light->SetOrientation(FnRandom::Orientation());
    FiSceneNode::Prepare();
}

void icCapsuleSpaceAvatar::Build(FcSceneGraph& graph) {
    graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icCapsuleSpaceAvatar::DrawRings(FcGraphicsEngine& engine, float scale, float offset) const {
    engine.SetAlpha(0.5f);
    // There is one strip fewer than there are rings: the tail and the head lie at opposite ends,
    // and joining them would draw a skin back along the whole tunnel.
    for (uint32_t i = 0; i + 1 < kRingCount; ++i) {
        const sRing& near = m_rings[(m_head + i) % kRingCount];
        const sRing& far = m_rings[(m_head + i + 1) % kRingCount];
        const auto vertex = [&](const sRing& ring, const sRing::sPoint& point) {
            engine.SetTexCoord(offset + point.u, offset + ring.v_shift);
            engine.AddVertex(scale * point.x, scale * point.y, point.z);
        };
        engine.Begin(Engine::PT_TriangleStrip);
        for (uint32_t k = 0; k < kRingPoints; ++k) {
            vertex(near, near.points[k]);
            vertex(far, far.points[k]);
        }
        vertex(near, near.points[0]);
        vertex(far, far.points[0]);
        engine.End();
    }
}

template <typename Centre>
void icCapsuleSpaceAvatar::DrawRibbon(FcGraphicsEngine& engine, Centre centre, const FcVector& direction) const {
    engine.Begin(Engine::PT_TriangleStrip);
    const auto pair = [&](const sRing& ring, float u) {
        const FcVector middle = centre(ring);
        // The direction is not normalised: with a half width of 200, {1, 1, 0} reaches 200 along
        // both axes, about 283 in all, so a diagonal ribbon is wider than the flat one at the same
        // ring.
        const FcVector half = direction * ring.beam_half_width;
        engine.SetTexCoord(u, 0);
        engine.AddVertex(middle - half);
        engine.SetTexCoord(u, 1);
        engine.AddVertex(middle + half);
    };
    pair(m_rings[m_head], 0);
    for (uint32_t i = 0; i + 1 < kRingCount; ++i)
        pair(m_rings[(m_head + i) % kRingCount], float(i % 2));
    engine.End();
}

void icCapsuleSpaceAvatar::DrawBeams(FcGraphicsEngine& engine) const {
    engine.SetTransform(WorldTransform());
    engine.SetColour(FcColour::White());
    DrawRibbon(engine,
               [](const sRing& ring) { return FcVector(ring.beam_x + ring.beam_offset_x, ring.beam_y, ring.z); },
               {1, 0, 0});
    engine.SetColour(1, 1, 0.5f);
    const auto lifted = [](const sRing& ring) {
        return FcVector(ring.beam_x, ring.beam_y + ring.beam_offset_y, ring.z);
    };
    // These two ribbons share a centre line and stand at right angles to each other, forming a
    // cross.
    DrawRibbon(engine, lifted, {1, 1, 0});
    DrawRibbon(engine, lifted, {-1, 1, 0});
}

void icCapsuleSpaceAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetZWrite(false);
    engine.SetColour(FcColour::White());
    engine.Push(Engine::kStateCamera);
    engine.SetTransform(WorldTransform());
    engine.SetClipPlanes(engine.NearClipPlane(), engine.FarClipPlane());

    // A copy is filled in because kPolygonState is constant and holds no image.
    Engine::sPolygonState state = kPolygonState;
    state.m_texture.SetImage(Textures()[0].Image());
    engine.SetPolygonState(state);
    engine.SetColour(1.0f, 0.52f, 0.01f);
    DrawRings(engine, 1.0f, -m_scroll);

    engine.SetTextureImage(Textures()[1].Image());
    engine.SetColour(0.83f, 0.1f, 0.01f);
    // x and y grow by 7 percent while z stays, so a radius of 1000 becomes 1070 and this skin lies
    // around the first. The opposite sign of m_scroll makes the two textures slide against each
    // other.
    DrawRings(engine, 1.07f, m_scroll);

    state.m_texture.SetImage(Textures()[2].Image());
    engine.SetPolygonState(state);
    DrawBeams(engine);
    engine.Pop();
}
