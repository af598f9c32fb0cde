/*
 * Poses the node from its motion track at the time a channel picks, before the base class prepares
 * it.
 */
#include "engine/graphics/nodes/AnimationNode.h"

#include "engine/graphics/nodes/MotionNode.h"

ZELK_REGISTER(FcAnimationNode, Property("channel", &FcAnimationNode::m_channel));

FcAnimationNode::FcAnimationNode(const FcAnimationNode& other)
    : FiSceneNode(other), m_motion(other.m_motion), m_evaluator(other.m_evaluator) {}

std::unique_ptr<FcObject> FcAnimationNode::Clone() const {
    return std::make_unique<FcAnimationNode>(*this);
}

void FcAnimationNode::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    archive << m_motion;
}

void FcAnimationNode::Prepare() {
    const float start = m_motion.StartTime();
    // The value is a share of the span: for a motion from 2 to 6, 0.25 gives 2 + 4 * 0.25 = 3.
    FPoseNode(*this, m_motion, start + (m_motion.EndTime() - start) * m_evaluator.Evaluate(this));
    Super::Prepare();
}
