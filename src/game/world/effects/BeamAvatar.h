#pragma once

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/scene/SceneNode.h"

/// A beam weapon's ray: a band along the node's z axis, scaled to its length by the node's z scale and to its half
/// width by the x scale, that turns to face the camera, with a texture that scrolls along it. Too thin on the screen
/// for a band, it becomes a fading line, and thinner still it is not drawn.
class icBeamAvatar : public FiSceneNode {
    ZELK_CLASS(icBeamAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 23;

    /// What a beam looks like from where it is seen.
    enum class eLook { Nothing, Line, Band };

    icBeamAvatar();
    /// A copy shares the image, but not the name it came from.
    icBeamAvatar(const icBeamAvatar& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    /// From the beam's width as a share of the view at its depth; the line's alpha goes in `alpha`.
    static eLook LookAt(float apparent_width, float& alpha);

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    float m_repeat = 1;  ///< How many times the texture repeats along the band.
    float m_speed = 0;   ///< Texture lengths a second.
    FcString m_texture;
    float m_offset = 0;
    FcPtr<FiTextureImage> m_p_image;
};
