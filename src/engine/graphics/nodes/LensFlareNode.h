#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/graphics/curves/Envelope.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/graphics/scene/SceneNode.h"

/// The glare of a bright light: a glowing quad that faces the camera, with an optional streak and white centre, and a
/// chain of reflections towards the middle of the view. It is hidden pixel by pixel, by the depth test alone. Its
/// size follows an envelope in game time, and is the same on the screen at any distance unless kFixedSize is set.
class FcLensFlareNode : public FiSceneNode, public FcPooled<FcLensFlareNode> {
    ZELK_CLASS(FcLensFlareNode, FiSceneNode)

public:
    /// The four quarters of the flare texture.
    enum class eStyle : uint32_t { Glow, Streaks, Star, ManyPointedStar };

    enum eOption : uint32_t {
        kWhiteCentre = 0x01,
        kStreak = 0x02,
        kSpot = 0x04,       ///< Full size only when the node's z axis points at the camera.
        kFixedSize = 0x08,  ///< Has a size in the world, so it shrinks to a point with distance and then vanishes.
        kScaleFade = 0x10,  ///< The z of the world scale scales it and, below a half, fades it.
        kReflections = 0x20,
    };

    struct sTexCoord {
        float u = 0;
        float v = 0;
    };
    /// Lower left, lower right, upper right, upper left.
    using FtCorners = std::array<sTexCoord, 4>;

    struct sStyleTexture {
        FiTextureImage* image = nullptr;  ///< Null unless a flare node exists.
        FtCorners corners;
    };

    /// For drawing flares of one's own.
    static sStyleTexture GetStyleTexture(eStyle style);
    /// Stretches every flare sideways. Above 1, all but those of a fixed size get a streak.
    static void SetGlobalAnamorphicDistortion(float distortion) { m_global_anamorphic_distortion = distortion; }
    static float m_global_anamorphic_distortion;

    FcLensFlareNode();
    /// A copy plays its envelope from the start.
    FcLensFlareNode(const FcLensFlareNode& other);
    FcLensFlareNode& operator=(const FcLensFlareNode&) = default;
    ~FcLensFlareNode() override;

    std::unique_ptr<FcObject> Clone() const override;

    eStyle Style() const { return m_look.style; }
    void SetStyle(eStyle style) { m_look.style = style; }
    /// Made of eOption.
    uint32_t Options() const { return m_look.options; }
    void SetOptions(uint32_t options) { m_look.options = options; }
    /// The flare is drawn with the squares of the components.
    void SetColour(const FcColour& colour) { m_look.colour = colour; }
    void SetAlpha(float alpha) { m_look.alpha = alpha; }
    void SetAnamorphicDistortion(float distortion) { m_look.anamorphic_distortion = distortion; }
    /// For kFixedSize, the flare's size in the world is in proportion to this.
    void SetNominalDistance(float distance) { m_look.nominal_distance = distance; }
    void SetIntensity(const FcEnvelope& intensity) { m_look.intensity = intensity; }
    void SetIntensity(float constant);
    /// The place on the envelope, in seconds.
    void SetTime(float time) { m_time = time; }

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;
    void PostRender() override;

private:
    /// The four quarters of the reflection texture.
    enum eReflection : uint32_t { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

    struct sLook {
        eStyle style = eStyle::Streaks;
        uint32_t options = 0;
        FcColour colour{1, 1, 1};
        float alpha = 1;
        float anamorphic_distortion = 1;
        float nominal_distance = 0;
        FcEnvelope intensity;
    };

    /// What the flare and its reflections both start from.
    struct sView {
        float depth = 0;
        float scale = 1;
        float alpha = 1;
    };

    static void LoadTextures();
    static void ReleaseTextures();
    static const FtCorners& CornersOf(eStyle style);

    bool Has(eOption option) const { return (m_look.options & option) != 0; }
    /// Nothing when the node is outside the clip distances or has been scaled away.
    std::optional<sView> View(FcGraphicsEngine& engine) const;
    /// The factor that kSpot puts on the size.
    float Facing(const FcVector& view_direction) const;
    void DrawPoint(FcGraphicsEngine& engine, float alpha) const;
    void DrawQuads(FcGraphicsEngine& engine, float size, float alpha) const;
    void DrawReflections(FcGraphicsEngine& engine, float size, float alpha) const;

    static constexpr const char* m_texture_url = "texture:/images/sfx/lens_flares";
    static constexpr const char* m_reflection_texture_url = "texture:/images/sfx/lens_reflections";
    static const std::array<FtCorners, 4> m_tex_coords;  ///< The quarters of both textures.

    // At these multiples of its size, a flare of fixed size becomes a point and then vanishes.
    static constexpr float m_point_detail = 2000;
    static constexpr float m_cull_detail = 3000;

    static constexpr float m_intensity_scale = 15;  ///< The half height of a flare of size 1.
    static constexpr float m_anamorphic_streak_width_ratio = 1.0f / 6;
    static constexpr float m_white_centre_size_ratio = 0.3f;

    // The chain of reflections: the picture of each, its size, and how many steps it lies on from the one before.
    static constexpr eReflection m_reflection_elements[] = {kTopRight, kTopLeft,    kTopLeft,  kBottomLeft,
                                                            kTopLeft,  kBottomLeft, kTopRight, kBottomRight};
    static constexpr float m_reflection_element_scales[] = {5.1f, 4.5f, 3.2f, 2.9f, 3.8f, 5.0f, 5.2f, 8.0f};
    static constexpr float m_reflection_element_spacings[] = {0.8f, 0.3f, 0.5f, 0.4f, 0.3f, 0.2f, 0.8f, 1.0f};
    static constexpr size_t m_reflection_element_count = std::size(m_reflection_elements);

    // The textures are held for as long as there is a flare and a device.
    static FcRenderTypes::sPolygonState m_polygon_state;
    static FcPtr<FiTextureImage> m_p_reflection_texture;
    static uint32_t m_texture_refs;
    static bool m_textures_requested;  ///< From the present device.
    static const FiGraphicsDevice::cReleaseHook m_release_hook;

    sLook m_look;
    float m_time = 0;
};
