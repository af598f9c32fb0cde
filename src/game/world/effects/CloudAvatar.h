#pragma once

#include <array>

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Colour.h"
#include "game/Singleton.h"

class icCloudAvatar;
using icCloudAvatarBase = iiSingleton<icCloudAvatar, FiSceneNode>;

/// The inside of a nebula round the viewer: a wall of its colour at a fixed distance ahead, and four cloud layers
/// between that drift past as the camera moves and turn and slide as it turns. There is one while a world is built;
/// the solar system sets its size, texture and colour as the player enters a nebula, and its opacity every frame.
class icCloudAvatar : public icCloudAvatarBase {
    ZELK_CLASS(icCloudAvatar, icCloudAvatarBase)

public:
    static constexpr uint32_t kWallPosition = 5;
    static constexpr uint32_t kLayerPosition = 14;
    static constexpr uint32_t kLayerCount = 4;

    struct sLayer {
        float u = 0;
        float v = 0;
        float scale = 0.1f;
    };

    icCloudAvatar();
    ~icCloudAvatar() override;

    /// A texture of the same name is kept as it is.
    void SetParameters(float size, const FcString& texture, const FcColour& colour);
    void SetOpacity(float opacity) { m_opacity = opacity; }

    float Size() const { return m_size; }
    float Spacing() const { return m_spacing; }
    uint32_t CurrentLayer() const { return m_current; }
    float DepthOffset() const { return m_depth_offset; }
    const sLayer& Layer(uint32_t index) const { return m_layers[index]; }
    /// The scroll of all layers: u, v and the roll.
    const FcVector& Scroll() const { return m_scroll; }
    /// How opaque a layer at that depth is drawn, before the global alpha.
    float LayerAlpha(float depth) const;

    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;
    void PostRender() override;

private:
    static sLayer RandomLayer();
    /// Follows the camera since the last frame: the scroll, and how far it went forward.
    float TrackCamera();
    void RecycleLayers(float forward);

    FcColour m_colour{0, 0, 0};
    FcString m_texture_name;
    float m_size = 0;
    float m_spacing = 0;
    FcPtr<FiTextureImage> m_p_texture;
    std::array<sLayer, kLayerCount> m_layers{};
    uint32_t m_current = 0;  ///< The farthest layer.
    float m_depth_offset = 0;
    float m_sideways_x = 0;
    float m_sideways_y = 0;
    FcVector m_scroll;
    FcMatrix3x3 m_previous_basis;
    float m_opacity = 0;
};
