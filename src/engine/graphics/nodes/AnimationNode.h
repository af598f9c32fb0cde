#pragma once

#include "engine/graphics/curves/MotionTrack.h"
#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// Holds a keyframed motion at the point that a channel expression gives: 0 is its first pose and 1 its last. This
/// is how a ship lowers its landing gear.
class FcAnimationNode : public FiSceneNode {
    ZELK_CLASS(FcAnimationNode, FiSceneNode)

public:
    FcAnimationNode() = default;
    /// A copy follows the same expression, although its "channel" property is empty.
    FcAnimationNode(const FcAnimationNode& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;
    void OnPropertiesChanged() override { SetChannel(m_channel); }

    void SetMotion(const FcMotionTrack& motion) { m_motion = motion; }
    /// Leaves the "channel" property as it is.
    void SetChannel(const FcString& expression) { m_evaluator.SetChannel(expression); }

    void Prepare() override;

private:
    FcMotionTrack m_motion;
    FcString m_channel;
    FcChannelEvaluator m_evaluator;
};
