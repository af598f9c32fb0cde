#pragma once

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/scene/SceneNode.h"

/// A unit panel with a picture on it, standing on the node's origin in its x-y plane. With a second picture it
/// alternates: the second for the first half of each "fps" seconds, the first for the other half.
class icSignAvatar : public FiSceneNode {
    ZELK_CLASS(icSignAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 29;

    icSignAvatar();
    /// A copy shares the pictures.
    icSignAvatar(const icSignAvatar& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    /// The picture shown at a game time, in seconds.
    FiTextureImage* ImageAt(float seconds) const;

    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    FcString m_texture;
    FcString m_texture_2;
    float m_fps = 0;  ///< Despite its name, the length of one cycle in seconds.
    FcPtr<FiTextureImage> m_p_image;
    FcPtr<FiTextureImage> m_p_image_2;
};
