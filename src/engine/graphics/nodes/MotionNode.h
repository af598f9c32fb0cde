#pragma once

#include "engine/graphics/curves/MotionTrack.h"
#include "engine/graphics/scene/SceneNode.h"

/// Plays a keyframed motion in game time, carrying its children along.
class FcMotionNode : public FiSceneNode {
    ZELK_CLASS(FcMotionNode, FiSceneNode)

public:
    FcMotionNode() = default;
    /// A copy plays from the start.
    FcMotionNode(const FcMotionNode& other) : FiSceneNode(other), m_motion(other.m_motion) {}

    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;

    void SetMotion(const FcMotionTrack& motion) { m_motion = motion; }

    void Prepare() override;

private:
    FcMotionTrack m_motion;
    float m_time = 0;  ///< Seconds.
};

/// Gives a node the position, orientation and scale that a motion has at that time.
void FPoseNode(FiSceneNode& node, const FcMotionTrack& motion, float time);
