#pragma once

#include <array>

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// The exhaust trail that a missile or a rocket leaves: a ribbon facing the camera through the places the node has
/// been over the last "lifetime" seconds, widening and fading with age and closing in a point at the node. A
/// "channel" switches it on: for good once it reads above 0 or, with "stay_on", only while it reads other than 0.
///
/// The two trail avatars share this; they differ only in how many points the ribbon keeps.
class icTrailRibbon {
public:
    static constexpr uint32_t kMaxPoints = 32;
    static constexpr uint32_t kRenderPosition = 28;

    struct sPoint {
        FcVector position;  ///< Relative to the active world's graphics focus.
        float alpha = 0;
    };

    explicit icTrailRibbon(uint32_t points) : m_points(points) {}
    /// A copy takes the settings alone.
    icTrailRibbon(const icTrailRibbon& other);
    icTrailRibbon& operator=(const icTrailRibbon&) = delete;

    void OnPropertiesChanged();
    void Prepare(FiSceneNode& node);
    void Build(FiSceneNode& node, FcSceneGraph& graph) const;
    void Render(FcGraphicsEngine& engine, const FiSceneNode& node) const;

    uint32_t Count() const { return m_count; }
    uint32_t Size() const { return m_points; }
    const sPoint& Point(uint32_t slot) const { return m_ring[slot]; }
    /// The slot of the oldest point.
    uint32_t Oldest() const { return m_count == m_points ? m_write : 0; }
    float Timer() const { return m_timer; }

    // The settings, which the avatars show as properties.
    FcString m_texture;
    float m_lifetime = 0;  ///< Seconds.
    float m_min_radius = 0;
    float m_max_radius = 0;
    FcColour m_tint{1, 1, 1};
    FcString m_channel;
    bool m_stay_on = false;

private:
    /// Whether the trail runs in this frame.
    bool IsRunning(const FiSceneNode& node);
    void Fade(float seconds);
    void Emit(const FiSceneNode& node, float seconds);

    uint32_t m_points;
    FcPtr<FiTextureImage> m_p_image;
    float m_interval = 0;
    float m_timer = 0;
    std::array<sPoint, kMaxPoints> m_ring{};
    uint32_t m_write = 0;
    uint32_t m_count = 0;
    FcChannelEvaluator m_evaluator;
    bool m_started = false;
};
