#pragma once

#include <vector>

#include "engine/graphics/device/TextureImage.h"
#include "engine/graphics/scene/SceneNode.h"

/// A short animation of numbered pictures, "url" followed by 00, 01 and so on, played as a quad that faces the
/// camera at half a frame for each frame drawn, each picture fading into the next. Avatars that name the same
/// pictures share them.
class icMovieAvatar : public FiSceneNode {
    ZELK_CLASS(icMovieAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 24;

    /// The pictures of one name, loaded once for all the avatars that use them.
    struct sFrameSet {
        FcString url;
        std::vector<FcPtr<FiTextureImage>> frames;
        uint32_t users = 0;
    };

    icMovieAvatar();
    /// A copy shares the pictures and plays from the start.
    icMovieAvatar(const icMovieAvatar& other);
    ~icMovieAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    float Frame() const { return m_frame; }
    const sFrameSet* FrameSet() const { return m_p_set; }
    /// How many sets are loaded.
    static size_t CachedSets();
    /// The picture and its alpha for each of the two drawn at a frame, or null pictures for none.
    struct sLayer {
        FiTextureImage* image = nullptr;
        float alpha = 0;
    };
    std::array<sLayer, 2> LayersAt(float frame) const;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    void ReleaseSet();

    FcString m_url;
    int32_t m_frame_count = 0;
    sFrameSet* m_p_set = nullptr;
    float m_frame = 0;
    FcVector m_axis;  ///< The quad lies across it.
};
