#pragma once

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/memory/Pool.h"

/// A glowing cone of adjustable depth whose texture runs from its apex to its rim, once a second: it marks who is
/// attacking. Explosions start them by the hundred, so they come from a pool of their own.
class icAggressorAvatar : public FiSceneNode, public FcPooled<icAggressorAvatar> {
    ZELK_CLASS(icAggressorAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 26;

    icAggressorAvatar();
    /// A copy starts its texture at a random place.
    icAggressorAvatar(const icAggressorAvatar& other);
    ~icAggressorAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    float m_depth = 0.1f;  ///< The cone's height; its rim has radius 1.
    float m_time = 0;      ///< Seconds.
    float m_phase = 0;
};
