/*
 * Each frame the clock moves on and the node takes the pose that its motion has at that time.
 */
#include "engine/graphics/nodes/MotionNode.h"

#include "engine/utils/native/Time.h"

ZELK_REGISTER(FcMotionNode);

void FPoseNode(FiSceneNode& node, const FcMotionTrack& motion, float time) {
    const FcMotionTrack::sFrame frame = motion.GetFrame(time);
    node.SetTransform(frame.position, frame.orientation, frame.scale);
}

std::unique_ptr<FcObject> FcMotionNode::Clone() const {
    return std::make_unique<FcMotionNode>(*this);
}

void FcMotionNode::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    archive << m_motion;
}

void FcMotionNode::Prepare() {
    m_time += FnTimeWin32::GameDeltaTimeSeconds();
    // The pose is set before the base class prepares, so that whatever it derives from the
    // transform belongs to this frame.
    FPoseNode(*this, m_motion, m_time);
    Super::Prepare();
}
