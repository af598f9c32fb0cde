#pragma once

#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// Makes channels for its descendants out of other channels: each "output" is given the value of the "input"
/// expression of the same index. What has no partner in the other list is ignored.
class FcChannelGeneratorNode : public FiSceneNode {
    ZELK_CLASS(FcChannelGeneratorNode, FiSceneNode)

public:
    FcChannelGeneratorNode() = default;
    FcChannelGeneratorNode(const FcChannelGeneratorNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    void Prepare() override;

private:
    FcArray<FcString> m_outputs;
    FcArray<FcString> m_inputs;
    FcArray<FcChannelEvaluator> m_evaluators;
};
