#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "game/Singleton.h"

/// The stars of space, on a sphere round the camera. Tens of thousands of dim stars are baked once into point lists
/// grouped by direction, so that only the groups in view are drawn; a few thousand bright stars are projected every
/// frame and drawn as points or, while the view turns fast, as streaks that fade with their length. Fast turning
/// also fades the dim stars out. A seed fixes the pattern, so every system shows the same sky.
///
/// The node lives in a system's backdrop scene, which names it; its settings are class-wide, kept in the
/// "icStarfieldAvatar" section of the configuration, and setting any of them makes the stars again.
class icStarfieldAvatar : public iiSingleton<icStarfieldAvatar, FiSceneNode> {
    ZELK_CLASS(icStarfieldAvatar, FiSceneNode)

public:
    static constexpr float m_radius = 500;
    static constexpr float m_min_bright_star_intensity = 0.4f;
    static constexpr float m_max_dim_star_intensity = 0.65f;
    /// Stars whose image moved this far, squared in pixels, since the last frame are not drawn.
    static constexpr uint32_t kStreakTableSize = 1600;
    /// A star that moved less than this, squared, is a point rather than a streak.
    static constexpr uint32_t kSmallestStreak = 2;
    static constexpr uint32_t kIntensityCount = 16;
    /// The buckets of the dim stars lie on eleven rings of latitude.
    static constexpr int32_t kRings = 5;
    static constexpr float kOverlayDepth = 0.1f;

    static inline int32_t m_bright_star_count = 2000;
    static inline int32_t m_dim_star_count = 40000;
    static inline bool m_high_quality = false;
    static inline FcColour m_tint{1, 1, 1};
    static inline int32_t m_seed = 314159276;

    /// The brightness of a bright star by the squared distance its image moved.
    static const std::array<float, kStreakTableSize>& StreakTable();
    /// The brightness of a star that moved a squared distance of d2 pixels; 0 at 40 pixels and beyond, and for NaN.
    static float StreakBrightness(float d2);
    /// How strongly the dim stars show, from the mean streak brightness of the bright stars in view.
    static float DimStarVisibility(float brightness_sum, uint32_t count);

    icStarfieldAvatar();
    /// The copy bakes its own dim stars.
    icStarfieldAvatar(const icStarfieldAvatar& other);
    icStarfieldAvatar& operator=(const icStarfieldAvatar&) = delete;
    ~icStarfieldAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;
    /// Makes the stars again from the class settings.
    void OnPropertiesChanged() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

    uint32_t BrightStarCount() const { return m_bright_stars.Count(); }
    uint32_t DimStarCount() const;
    uint32_t BucketCount() const { return m_buckets.Count(); }
    /// What the last frame drew.
    uint32_t PointCount() const { return m_points.Count(); }
    uint32_t StreakCount() const { return m_streaks.Count(); }
    uint32_t DimBucketsDrawn() const { return m_dim_buckets_drawn; }
    float DimStarVisibility() const { return m_dim_visibility; }

private:
    struct sBucket {
        FcVector direction;
        float angular_radius = 0;  ///< Radians.
        FcArray<FcVector> stars;
        std::unique_ptr<FiPrimitive> primitive;
    };
    struct sStreak {
        float intensity = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    struct sPoint {
        float intensity = 0;
        float x = 0, y = 0;
    };

    static const FcGraphicsEngine::sPolygonState& PolygonState();

    void ResetBuckets();
    void GenerateIntensities();
    void GenerateStars(int32_t dim_star_count);
    void MakeBuckets();
    void BakeBuckets();
    void ProjectBrightStars(FcGraphicsEngine& engine);
    float CollectBrightStars(FcGraphicsEngine& engine, uint32_t& in_view);
    void RenderDimStars(FcGraphicsEngine& engine);
    void RenderBrightStars(FcGraphicsEngine& engine);

    FcArray<FcVector> m_bright_stars;
    std::array<float, kIntensityCount> m_intensities{};
    FcArray<sBucket> m_buckets;
    bool m_reset = true;
    std::array<FcArray<FcVector>, 2> m_projections;
    uint32_t m_previous = 1;
    uint32_t m_current = 0;
    FcArray<sStreak> m_streaks;
    FcArray<sPoint> m_points;
    uint32_t m_dim_buckets_drawn = 0;
    float m_dim_visibility = 0;
};
