#pragma once

#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// An engine's flame: an open cone of plasma from a unit circle at the node's origin to a smaller one at z = 1. A
/// channel sets how bright it burns and how far its texture reaches, and a camera close to a burning flame shakes.
class icFlameConeAvatar : public FiSceneNode {
    ZELK_CLASS(icFlameConeAvatar, FiSceneNode)

public:
    static constexpr uint32_t kRenderPosition = 27;

    icFlameConeAvatar();
    /// A copy shares the parsed channel, but not its text.
    icFlameConeAvatar(const icFlameConeAvatar& other);
    ~icFlameConeAvatar() override;

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    /// How much a camera at `offset` from a flame of that world radius and channel value shakes, or 0.
    static float ShakeAt(const FcVector& offset, float world_radius, float k);

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    static constexpr uint32_t kSectors = 6;

    FcString m_channel;
    float m_splay = 0.5f;  ///< The far ring's radius.
    FcVector m_tint{1, 1, 0};
    float m_phase = 0;
    FcChannelEvaluator m_evaluator;
};
