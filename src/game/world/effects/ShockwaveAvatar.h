#pragma once

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/memory/Pool.h"

/// The flash of a shockwave: two glows at the node that turn against each other and fade out over a lifetime. Its
/// size is the node's world radius. Explosions start them by the hundred, so they come from a pool of their own.
class icShockwaveAvatar : public FiSceneNode, public FcPooled<icShockwaveAvatar> {
    ZELK_CLASS(icShockwaveAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 31;

    icShockwaveAvatar();
    /// A copy starts young, about an axis of its own.
    icShockwaveAvatar(const icShockwaveAvatar& other);
    ~icShockwaveAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// From 1 when new to 0 at the end of its life. A wave with no lifetime has faded already.
    float Fade() const;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    float m_lifetime = 0;  ///< Seconds.
    FcColour m_tint{1, 1, 1};
    float m_age = 0;
    FcVector m_axis;  ///< Which way the glows are turned on the screen.
};
