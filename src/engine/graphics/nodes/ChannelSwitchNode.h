#pragma once

#include "engine/graphics/scene/SceneNode.h"

/// Shows its children only while a channel is above 0. While it is off they stand still, and are not told.
class FcChannelSwitchNode : public FiSceneNode, public FcPooled<FcChannelSwitchNode> {
    ZELK_CLASS(FcChannelSwitchNode, FiSceneNode)

public:
    FcChannelSwitchNode() = default;
    FcChannelSwitchNode(const FcChannelSwitchNode& other) : FiSceneNode(other), m_channel(other.m_channel) {}

    std::unique_ptr<FcObject> Clone() const override;

    /// The name of one channel, not an expression; its case counts.
    void SetChannel(const FcString& name) { m_channel = name; }

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;

private:
    FcString m_channel;
    bool m_on = false;
};
