/*
 * Draws the sky in two layers: bright stars, projected here and drawn as points or as streaks from
 * the last frame's place to this one's, and dim stars, baked into one primitive for each patch of
 * sky and culled by patch. OnPropertiesChanged regenerates both from the seed. Render's steps
 * depend on their order: the projections feed CollectBrightStars, whose brightness sum decides how
 * visible the dim stars are. The two projection buffers then trade places, so that this frame's
 * positions become the next one's starting points.
 */
#include "game/world/sky/StarfieldAvatar.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/utils/maths/Approximate.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"
#include "game/presentation/director/Director.h"

ZELK_REGISTER(icStarfieldAvatar, StaticProperty("bright_star_count", &icStarfieldAvatar::m_bright_star_count),
              StaticProperty("dim_star_count", &icStarfieldAvatar::m_dim_star_count),
              StaticProperty("high_quality", &icStarfieldAvatar::m_high_quality),
              StaticProperty("tint", &icStarfieldAvatar::m_tint), StaticProperty("seed", &icStarfieldAvatar::m_seed));

namespace {

constexpr float kPiOverTen = 0.314159274f;
constexpr float kFullTurn = 6.28318548f;
/// The step between the squared distances of the streak table's entries.
constexpr float kStreakTableStep = 1.00062537f;

/// acos of a dot product that rounding may have pushed past 1.
float SafeAcos(float cosine) {
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

}  // namespace

// Built once, at the first call. The envelope runs over streak lengths but the table is indexed by
// squared length, which spares callers a square root: a streak 20 pixels long reads entry 400,
// which holds about 0.15.
const std::array<float, icStarfieldAvatar::kStreakTableSize>& icStarfieldAvatar::StreakTable() {
    static const std::array<float, kStreakTableSize> table = [] {
        FcEnvelope envelope;
        envelope.AddKeyframe(0, 1.0f, false);
        const struct { float time, value; } keys[] = {{1, 0.9f}, {6, 0.35f}, {20, 0.15f}, {38, 0.05f}, {40, 0}};
        for (const auto& key : keys)
            envelope.AddKeyframe(key.time, key.value, true);
        std::array<float, kStreakTableSize> entries{};
        float x = 0;
        for (float& entry : entries) {
            entry = std::clamp(envelope.GetValue(std::sqrt(x)), 0.0f, 1.0f);
            x += kStreakTableStep;
        }
        return entries;
    }();
    return table;
}

float icStarfieldAvatar::StreakBrightness(float d2) {
    // A huge or NaN distance fails the comparison, and never becomes an index.
    if (!(d2 < float(kStreakTableSize)))
        return 0;
    return StreakTable()[FTruncate<uint32_t>(d2)];
}

// Fades the dim stars as the bright ones streak. With all stars at rest the average is 1 and the
// result is 0.85 of the maximum; an average of 0.5 gives 0.35 of it, and 0.15 or less gives
// nothing. With no bright star in view the dim ones go too.
float icStarfieldAvatar::DimStarVisibility(float brightness_sum, uint32_t count) {
    constexpr float kStillThreshold = 0.15f;
    if (count == 0)
        return 0;
    return m_max_dim_star_intensity * std::max(brightness_sum / float(count) - kStillThreshold, 0.0f);
}

const FcGraphicsEngine::sPolygonState& icStarfieldAvatar::PolygonState() {
    static const FcGraphicsEngine::sPolygonState state(FcGraphicsEngine::C_None, FcGraphicsEngine::B_AlphaPlusOne,
                                                       FcGraphicsEngine::ZT_None, false, false, {});
    return state;
}

icStarfieldAvatar::icStarfieldAvatar() {
    SetRenderPosition(0);
}

icStarfieldAvatar::icStarfieldAvatar(const icStarfieldAvatar& other)
    : iiSingleton(other),
      m_bright_stars(other.m_bright_stars),
      m_intensities(other.m_intensities),
      m_reset(other.m_reset),
      m_projections(other.m_projections),
      m_previous(other.m_previous),
      m_current(other.m_current),
      m_streaks(other.m_streaks),
      m_points(other.m_points) {
    // A baked primitive belongs to one bucket, so the copy starts without any and bakes its own
    // from the copied stars and intensities.
    for (const sBucket& bucket : other.m_buckets)
        m_buckets.Add({bucket.direction, bucket.angular_radius, bucket.stars, nullptr});
    BakeBuckets();
}

icStarfieldAvatar::~icStarfieldAvatar() = default;

std::unique_ptr<FcObject> icStarfieldAvatar::Clone() const {
    return std::make_unique<icStarfieldAvatar>(*this);
}

uint32_t icStarfieldAvatar::DimStarCount() const {
    uint32_t count = 0;
    for (const sBucket& bucket : m_buckets)
        count += bucket.stars.Count();
    return count;
}

void icStarfieldAvatar::OnPropertiesChanged() {
    m_dim_star_count = std::max(m_dim_star_count, 0);
    m_bright_star_count = std::max(m_bright_star_count, 0);
    // Low quality draws no dim stars, but leaves the player's count alone for when it is switched back on.
    const int32_t dim_stars = m_high_quality ? m_dim_star_count : 0;
    const auto bright = static_cast<uint32_t>(m_bright_star_count);
    m_bright_stars.SetSize(bright);
    for (FcArray<FcVector>& projection : m_projections)
        projection.SetSize(bright);
    m_streaks.Clear();
    m_points.Clear();
    ResetBuckets();
    // Seeding just before generating makes the same settings give the same sky. Intensities, dim
    // stars and bright stars draw on one random sequence in that order, so another number of dim
    // stars also moves the bright ones.
    FnRandom::SetSeed(static_cast<uint32_t>(m_seed));
    GenerateIntensities();
    GenerateStars(dim_stars);
    m_current = 0;
    m_previous = 1;
    // The projections hold no earlier positions for the new stars, so the next frame has to fill
    // both buffers.
    m_reset = true;
}

void icStarfieldAvatar::ResetBuckets() {
    m_buckets.Clear();
}

void icStarfieldAvatar::GenerateIntensities() {
    for (float& intensity : m_intensities)
        intensity = FnRandom::Fraction();
}

// Spreads the bucket centres over the sphere in rings 18 degrees of latitude apart. The equator
// has 21, and each ring away from it has 4 fewer: ring 3, at 54 degrees, would have 9, and ring 5
// is the pole itself with 1. A ring beyond that would add none.
void icStarfieldAvatar::MakeBuckets() {
    for (int32_t ring = -kRings; ring <= kRings; ++ring) {
        const float latitude = float(ring) * kPiOverTen;
        const int32_t count = 21 - 4 * std::abs(ring);
        for (int32_t k = 0; k < count; ++k) {
            const float longitude = float(k) * kFullTurn / float(count);
            const float c = FApproxCos(latitude);
            m_buckets.Add(
                {{c * FApproxCos(longitude), c * FApproxSin(longitude), FApproxSin(latitude)}, 0, {}, nullptr});
        }
    }
}

void icStarfieldAvatar::GenerateStars(int32_t dim_star_count) {
    MakeBuckets();
    for (int32_t i = 0; i < dim_star_count; ++i) {
        const FcVector star = FnRandom::UnitVector();
        sBucket* nearest = nullptr;
        float best = 0;
        for (sBucket& bucket : m_buckets) {
            const float dot = FDotProduct(bucket.direction, star);
            // Both vectors have unit length, so the largest dot product marks the smallest angle.
            // The first bucket is taken whatever its product, since that may be negative.
            if (!nearest || dot > best) {
                nearest = &bucket;
                best = dot;
            }
        }
        nearest->stars.Add(star);
        // The radius grows to reach the farthest star of the bucket; RenderDimStars relies on this
        // to cull a bucket only when all its stars are out of view.
        nearest->angular_radius = std::max(nearest->angular_radius, SafeAcos(best));
    }
    BakeBuckets();
    for (FcVector& star : m_bright_stars)
        star = FnRandom::UnitVector() * m_radius;
}

// Must run again whenever stars, intensities or tint change, because their values are fixed in the
// captured primitives. A bucket without stars keeps a null primitive, which RenderDimStars tests
// for.
void icStarfieldAvatar::BakeBuckets() {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetAlpha(1);
    for (sBucket& bucket : m_buckets) {
        bucket.primitive.reset();
        if (bucket.stars.IsEmpty())
            continue;
        engine.Begin(FcGraphicsEngine::PT_Points);
        for (uint32_t m = 0; m < bucket.stars.Count(); ++m) {
            engine.SetColour(m_tint * m_intensities[m % kIntensityCount]);
            engine.AddVertex(bucket.stars[m] * m_radius);
        }
        bucket.primitive = engine.Capture();
    }
}

void icStarfieldAvatar::Build(FcSceneGraph& graph) {
    graph.PushOntoDisplayList(this);
    FiSceneNode::Build(graph);
}

void icStarfieldAvatar::ProjectBrightStars(FcGraphicsEngine& engine) {
    // After a change of camera the old positions belong to another view, and the stars would
    // streak between the two. With the reset both buffers get the current projection, so the
    // streaks have no length.
    if (const icDirector* director = icDirector::Instance(); director && director->CameraChanged())
        m_reset = true;
    engine.UpdateDerivedTransform(FcGraphicsEngine::DT_LocalToScreen);
    const FcMatrix4x4& to_screen = engine.DerivedTransform(FcGraphicsEngine::DT_LocalToScreen);
    FcArray<FcVector>& current = m_projections[m_current];
    FcArray<FcVector>& previous = m_projections[m_previous];
    // TransformToViewport overwrites the points it is given, so the stars' own positions are
    // copied in first.
    for (uint32_t i = 0; i < m_bright_stars.Count(); ++i)
        current[i] = m_bright_stars[i];
    if (m_reset) {
        for (uint32_t i = 0; i < m_bright_stars.Count(); ++i)
            previous[i] = m_bright_stars[i];
        engine.TransformToViewport(to_screen, std::span(previous.Data(), previous.Count()));
    }
    engine.TransformToViewport(to_screen, std::span(current.Data(), current.Count()));
}

float icStarfieldAvatar::CollectBrightStars(FcGraphicsEngine& engine, uint32_t& in_view) {
    const FcGraphicsEngine::sViewport& viewport = engine.Viewport();
    const auto x0 = float(viewport.m_x);
    const float x1 = x0 + float(viewport.m_width);
    const auto y0 = float(viewport.m_y);
    const float y1 = y0 + float(viewport.m_height);
    auto outside = [&](const FcVector& p) { return p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1; };

    m_streaks.Clear();
    m_points.Clear();
    in_view = 0;
    float sum = 0;
    const FcArray<FcVector>& previous = m_projections[m_previous];
    const FcArray<FcVector>& current = m_projections[m_current];
    for (uint32_t i = 0; i < m_bright_stars.Count(); ++i) {
        const FcVector& p = previous[i];
        const FcVector& c = current[i];
        // A star is dropped only when both its ends are behind the eye or both are outside the
        // viewport, so a streak that enters or leaves the view is still drawn.
        if ((p.z <= 0 && c.z <= 0) || (outside(p) && outside(c)))
            continue;
        // Counted before the length test: a star that moved too far to be drawn adds no
        // brightness, but still lowers the average that dims the dim stars.
        ++in_view;
        const float dx = c.x - p.x;
        const float dy = c.y - p.y;
        const float d2 = dx * dx + dy * dy;
        if (!(d2 < float(kStreakTableSize)))
            continue;
        const uint32_t index = FTruncate<uint32_t>(d2);
        const float brightness = StreakTable()[index];
        sum += brightness;
        // Maps the random fraction onto the range from the minimum to 1, then dims it by the
        // streak's length. With a minimum of 0.2, a fraction of 0.5 gives 0.6 before dimming.
        const float intensity =
            ((1 - m_min_bright_star_intensity) * m_intensities[i % kIntensityCount] + m_min_bright_star_intensity) *
            brightness;
        // The index is a squared length, and so is the limit. A shorter streak becomes a single
        // point midway between its ends.
        if (index >= kSmallestStreak)
            m_streaks.Add({intensity, p.x, p.y, c.x, c.y});
        else
            m_points.Add({intensity, (p.x + c.x) / 2, (p.y + c.y) / 2});
    }
    return sum;
}

void icStarfieldAvatar::RenderDimStars(FcGraphicsEngine& engine) {
    m_dim_buckets_drawn = 0;
    const float half = engine.Camera().m_field_of_view * 0.5f;
    const FcVector forward = engine.Camera().m_orientation.Forward();
    // Buckets are drawn in the node's frame, before the pixel camera takes over.
    const bool visible = m_dim_visibility >= kTolerance;
    if (visible) {
        for (sBucket& bucket : m_buckets) {
            // A bucket is drawn when its cone of stars can reach the view's: with a half angle of
            // 30 degrees and a radius of 10, its centre may lie up to 40 degrees off the axis.
            if (bucket.primitive && SafeAcos(FDotProduct(forward, bucket.direction)) <= half + bucket.angular_radius) {
                engine.RenderPrimitive(*bucket.primitive);
                ++m_dim_buckets_drawn;
            }
        }
    }
    // This state stays pushed on return, also on the early one: RenderBrightStars draws with the
    // pixel camera, and Render pops it.
    engine.Push(FcGraphicsEngine::kStateCamera);
    engine.SetPixelCamera();
    engine.SetIdentityTransform();
    if (!visible)
        return;
    // A black veil over the view leaves the dim stars at their visibility.
    const FcGraphicsEngine::sViewport& viewport = engine.Viewport();
    const auto x0 = float(viewport.m_x);
    const float x1 = x0 + float(viewport.m_width);
    const auto y0 = float(viewport.m_y);
    const float y1 = y0 + float(viewport.m_height);
    engine.SetColour(0, 0, 0);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
    // At a visibility of 0.3 the veil is 0.7 opaque and leaves 0.3 of what lies beneath. The
    // bright stars are drawn after it and keep their full brightness.
    engine.SetAlpha(1 - m_dim_visibility);
    engine.Begin(FcGraphicsEngine::PT_TriangleStrip);
    engine.AddVertex(x0, y0, kOverlayDepth);
    engine.AddVertex(x1, y0, kOverlayDepth);
    engine.AddVertex(x0, y1, kOverlayDepth);
    engine.AddVertex(x1, y1, kOverlayDepth);
    engine.End();
}

void icStarfieldAvatar::RenderBrightStars(FcGraphicsEngine& engine) {
    // The veil may have left black and another blend behind, so both are set again. Here alpha
    // carries the star's intensity, whereas the dim stars have it baked into their colour.
    engine.SetColour(m_tint);
    engine.SetBlend(FcGraphicsEngine::B_AlphaPlusOne);
    if (!m_points.IsEmpty()) {
        engine.Begin(FcGraphicsEngine::PT_Points);
        for (const sPoint& point : m_points) {
            engine.SetAlpha(point.intensity);
            engine.AddVertex(point.x, point.y, kOverlayDepth);
        }
        engine.End();
    }
    if (!m_streaks.IsEmpty()) {
        engine.Begin(FcGraphicsEngine::PT_Lines);
        for (const sStreak& streak : m_streaks) {
            engine.SetAlpha(streak.intensity);
            engine.AddVertex(streak.x0, streak.y0, kOverlayDepth);
            engine.AddVertex(streak.x1, streak.y1, kOverlayDepth);
        }
        engine.End();
    }
}

void icStarfieldAvatar::Render(FcGraphicsEngine& engine) {
    engine.SetPolygonState(PolygonState());
    engine.SetColour(m_tint);
    engine.Push(FcGraphicsEngine::kStateFogEnabled);
    engine.EnableFog(false);
    ProjectBrightStars(engine);
    uint32_t in_view = 0;
    const float sum = CollectBrightStars(engine, in_view);
    // Must follow the collecting, which still needs the old roles of the buffers.
    std::swap(m_previous, m_current);
    m_dim_visibility = DimStarVisibility(sum, in_view);
    RenderDimStars(engine);
    RenderBrightStars(engine);
    // The first pop restores the camera that RenderDimStars pushed, the second the fog state
    // pushed above.
    engine.Pop();
    engine.Pop();
    m_reset = false;
}
