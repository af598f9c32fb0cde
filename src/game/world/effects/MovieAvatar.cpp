/*
 * Plays a numbered picture sequence as a camera-facing quad, fading each picture into the next.
 * Applying the properties ties the node to a picture set in a cache keyed by url, and the user
 * count in each set decides when it is dropped. Prepare advances the frame number, LayersAt turns
 * it into at most two pictures with weights, and Render draws those over each other.
 */
#include "game/world/effects/MovieAvatar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/world/effects/EffectSpace.h"
#include "game/world/effects/EffectTexture.h"

ZELK_REGISTER(icMovieAvatar, Property("url", &icMovieAvatar::m_url),
              Property("frame_count", &icMovieAvatar::m_frame_count));

namespace {

using Engine = FcGraphicsEngine;

const Engine::sPolygonState kPolygonState(Engine::C_None, Engine::B_AlphaPlusOne, Engine::ZT_LessEqual, false, true,
                                          {nullptr, Engine::TA_Clamp, Engine::TA_Clamp, Engine::TF_Linear});

// The sets sit behind unique_ptr so that the raw pointers held by avatars stay good when the
// vector grows or its entries are swapped.
std::vector<std::unique_ptr<icMovieAvatar::sFrameSet>>& Cache() {
    static std::vector<std::unique_ptr<icMovieAvatar::sFrameSet>> cache;
    return cache;
}

}  // namespace

size_t icMovieAvatar::CachedSets() {
    return Cache().size();
}

// A random axis sets each movie at its own angle, so that several of the same name do not look
// alike.
icMovieAvatar::icMovieAvatar() : m_axis(FnRandom::UnitVector()) {
    SetRenderPosition(kRenderPosition);
    SetRadius(1);
}

icMovieAvatar::icMovieAvatar(const icMovieAvatar& other)
    : FiSceneNode(other),
      m_url(other.m_url),
      m_frame_count(other.m_frame_count),
      m_p_set(other.m_p_set),
      m_axis(FnRandom::UnitVector()) {
    // The copy's destructor will take one user off, so the copy has to count itself here.
    if (m_p_set)
        ++m_p_set->users;
}

icMovieAvatar::~icMovieAvatar() {
    ReleaseSet();
}

std::unique_ptr<FcObject> icMovieAvatar::Clone() const {
    return std::make_unique<icMovieAvatar>(*this);
}

void icMovieAvatar::ReleaseSet() {
    if (!m_p_set)
        return;
    // The member is cleared before the count falls, so a second call does nothing.
    if (--std::exchange(m_p_set, nullptr)->users > 0)
        return;
    auto& cache = Cache();
    // A set gains its first user in the call that caches it, so the one just brought to zero is
    // there to be found, and is the only one.
    const auto unused = std::ranges::find_if(cache, [](const auto& set) { return set->users == 0; });
    // The last set takes the place of the one that goes.
    std::swap(*unused, cache.back());
    cache.pop_back();
}

void icMovieAvatar::OnPropertiesChanged() {
    // A sole user drops its set here even when the url is unchanged, and the pictures are then
    // loaded again with the present frame count. A set that others still use is joined as it
    // stands, whatever count this node asks for.
    ReleaseSet();
    auto& cache = Cache();
    const auto found = std::ranges::find_if(cache, [&](const auto& set) { return set->url == m_url; });
    if (found != cache.end()) {
        m_p_set = found->get();
    } else {
        auto set = std::make_unique<sFrameSet>();
        set->url = m_url;
        // The number has at least two digits: a count of 3 loads the url with 00, 01 and 02 after
        // it.
        for (int32_t i = 0; i < m_frame_count; ++i)
            set->frames.push_back(FLoadEffectTexture(FcString::Formatted("%s%02d", m_url.CString(), i), "",
                                                     Engine::TT_Colour, Engine::TQ_Normal, false));
        m_p_set = set.get();
        cache.push_back(std::move(set));
    }
    ++m_p_set->users;
}

std::array<icMovieAvatar::sLayer, 2> icMovieAvatar::LayersAt(float frame) const {
    std::array<sLayer, 2> layers;
    const int32_t first = FTruncate<int32_t>(std::floor(frame));
    if (!m_p_set || first > m_frame_count)
        return layers;
    // At frame 2.25 picture 2 weighs 0.75 and picture 3 weighs 0.25. The last picture has no
    // successor and fades out alone: with 8 pictures, frame 7.5 gives picture 7 at 0.5, and from
    // frame 8 on there is nothing.
    for (int32_t j = first; j <= first + 1 && j < m_frame_count; ++j) {
        // A set made for fewer frames has no picture for the rest.
        if (j < 0 || size_t(j) >= m_p_set->frames.size())
            continue;
        layers[size_t(j - first)] = {m_p_set->frames[size_t(j)].Get(),
                                     std::clamp(1 - std::abs(float(j) - frame), 0.0f, 1.0f)};
    }
    return layers;
}

void icMovieAvatar::Prepare() {
    // Only whether game time moved counts, not by how much: a pause holds the picture, and 8
    // pictures run out after 16 moving frames.
    if (FnTimeWin32::GameDeltaTime() != 0)
        m_frame += 0.5f;
    FiSceneNode::Prepare();
}

void icMovieAvatar::Build(FcSceneGraph& graph) {
    if (m_p_set) {
        FBuildWhenVisible(*this, graph);
        return;
    }
    FiSceneNode::Build(graph);
}

void icMovieAvatar::Render(FcGraphicsEngine& engine) {
    const std::array<sLayer, 2> layers = LayersAt(m_frame);
    const FcVector forward = engine.Camera().m_orientation.Row(2);
    const float r = WorldRadius();
    // Its length is the sine of the angle between axis and view, and the second side takes the
    // same length. The quad thus stays square but shrinks as the axis nears the line of sight, to
    // half size at 30 degrees.
    const FcVector across = FCrossProduct(m_axis, forward);
    const FcVector s1 = across * r;
    const FcVector s2 = FCrossProduct(forward, across) * r;
    const FcVector& p = WorldPosition();
    engine.SetPolygonState(kPolygonState);
    engine.SetColour(FcColour::White());
    // The corners are worked out from the world position, so the node's own transform must not
    // apply again.
    engine.SetIdentityTransform();
    for (const sLayer& layer : layers) {
        if (layer.alpha <= 0)
            continue;
        engine.SetTextureImage(layer.image);
        engine.SetAlpha(layer.alpha);
        engine.Begin(Engine::PT_TriangleStrip);
        engine.SetTexCoord(0, 0);
        engine.AddVertex(p - (s1 + s2));
        engine.SetTexCoord(1, 0);
        engine.AddVertex(p + (s1 - s2));
        engine.SetTexCoord(0, 1);
        engine.AddVertex(p - (s1 - s2));
        engine.SetTexCoord(1, 1);
        engine.AddVertex(p + (s1 + s2));
        engine.End();
    }
}
