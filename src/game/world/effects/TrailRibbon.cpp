/*
 * Draws an exhaust trail as a textured strip through a ring of the node's past positions.
 * OnPropertiesChanged has to come first, as it derives the time between points and whether the
 * trail waits for a channel. Each frame Prepare ages the stored points and then may add one, Build
 * queues the node once a point exists, and Render walks from the oldest point to the node's
 * present place.
 */
#include "game/world/effects/TrailRibbon.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

namespace {

using Engine = FcGraphicsEngine;

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_LessEqual, false, false,
                                          {nullptr, Engine::TA_Clamp, Engine::TA_Tile, Engine::TF_Linear});

}  // namespace

// Takes the settings but no points, so a copy starts with an empty trail. OnPropertiesChanged must
// follow to load the picture and set the interval.
icTrailRibbon::icTrailRibbon(const icTrailRibbon& other)
    : m_texture(other.m_texture),
      m_lifetime(other.m_lifetime),
      m_min_radius(other.m_min_radius),
      m_max_radius(other.m_max_radius),
      m_tint(other.m_tint),
      m_channel(other.m_channel),
      m_stay_on(other.m_stay_on),
      m_points(other.m_points) {}

void icTrailRibbon::OnPropertiesChanged() {
    m_p_image = m_texture.IsEmpty() ? nullptr
                                    : FLoadEffectTexture("texture:/images/sfx/" + m_texture, "", Engine::TT_Colour,
                                                         Engine::TQ_High, true);
    // A lifetime of 2 over 32 points leaves a point every 0.0625 seconds.
    m_interval = m_lifetime / float(m_points);
    if (m_channel.IsEmpty())
        m_started = true;
    else
        m_evaluator.SetChannel(m_channel);
}

// With "stay_on" set the trail follows its channel from frame to frame. Otherwise the first
// positive value starts it for good.
bool icTrailRibbon::IsRunning(const FiSceneNode& node) {
    if (m_stay_on)
        return m_evaluator.Evaluate(&node) != 0;
    if (!m_started)
        m_started = m_evaluator.Evaluate(&node) > 0;
    return m_started;
}

void icTrailRibbon::Fade(float seconds) {
    // However many points there are, the oldest is all but gone. A trail with no lifetime keeps nothing.
    float fade = 0;
    // A part-filled ring fades faster. With a lifetime of 2 and 8 of 32 points in use, a frame of
    // 0.05 seconds takes off 0.1 instead of 0.025.
    if (m_count > 0)
        fade = m_lifetime > 0 ? seconds / m_lifetime * float(m_points) / float(m_count) : 1;
    const FcVector shift = FActiveFocusShift();
    for (uint32_t slot = 0; slot < m_points; ++slot) {
        sPoint& point = m_ring[slot];
        // Positions are relative to the graphics focus, so they must move with it to stay put in
        // the world.
        point.position += shift;
        point.alpha = std::max(point.alpha - fade, 0.0f);
    }
}

void icTrailRibbon::Emit(const FiSceneNode& node, float seconds) {
    m_timer -= seconds;
    if (m_timer >= 0)
        return;
    // The timer restarts at a full interval and drops any overrun, so a long frame still leaves
    // just one point.
    m_timer = m_interval;
    FcVector position;
    node.FindWorldPosition(position);
    m_ring[m_write] = {position, 1};
    m_count = std::min(m_count + 1, m_points);
    // Once the ring is full, the slot written next is the one that holds the oldest point.
    m_write = (m_write + 1) % m_points;
}

void icTrailRibbon::Prepare(FiSceneNode& node) {
    node.FiSceneNode::Prepare();
    if (!IsRunning(node))
        return;
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    // Fading comes first, so that a new point, placed for the present focus, is neither shifted
    // nor dimmed in its first frame.
    Fade(seconds);
    Emit(node, seconds);
}

void icTrailRibbon::Build(FiSceneNode& node, FcSceneGraph& graph) const {
    if (m_count > 0)
        graph.PushOntoDisplayList(&node);
    node.FiSceneNode::Build(graph);
}

// Needs at least one point, which Build sees to: the count less one, used for the tip, would wrap
// round at zero.
void icTrailRibbon::Render(FcGraphicsEngine& engine, const FiSceneNode& node) const {
    engine.SetPolygonState(kPolygonState);
    engine.SetTextureImage(m_p_image.Get());
    engine.SetIdentityTransform();
    engine.SetColour(m_tint);
    engine.Begin(Engine::PT_TriangleStrip);

    const FcVector& eye = engine.Camera().m_position;
    uint32_t slot = Oldest();
    // The newest point only gives the last segment its direction; the tip stands in for it. A lone
    // point thus draws nothing but the tip.
    for (uint32_t i = 0; i + 1 < m_count; ++i) {
        const sPoint& point = m_ring[slot];
        const uint32_t next = (slot + 1) % m_points;
        // Square to both the segment and the line to the eye, so the ribbon turns its face to the
        // camera. Points that coincide give almost no side, which is left undivided.
        FcVector side = FCrossProduct(eye - point.position, m_ring[next].position - point.position);
        if (const float magnitude = side.ApproxMagnitude(); magnitude >= kTolerance)
            side /= magnitude;
        // The trail widens as it fades: from a minimum of 1 and a maximum of 5, an alpha of 0.25
        // gives 4.
        const float radius = m_min_radius + (m_max_radius - m_min_radius) * (1 - point.alpha);
        engine.SetAlpha(point.alpha);
        engine.SetTexCoord(0, float(i));
        engine.AddVertex(point.position - side * radius);
        engine.SetTexCoord(1, float(i));
        engine.AddVertex(point.position + side * radius);
        slot = next;
    }

    // The tip slides the texture along between two points. With no interval it sits on the last point.
    const float slide = m_interval > 0 ? m_timer / m_interval : 0;
    FcVector tip;
    node.FindWorldPosition(tip);
    engine.SetAlpha(1);
    // With 12 points and half the interval left this is 11.5.
    engine.SetTexCoord(0.5f, float(m_count - 1) + slide);
    engine.AddVertex(tip);
    // Both vertices of the last pair share one place, which closes the strip to a point.
    engine.AddVertex(tip);
    engine.End();
}
