/*
 * Prepare reads the channel and decides; Build follows that decision, so both agree within a
 * frame.
 */
#include "engine/graphics/nodes/ChannelSwitchNode.h"

ZELK_REGISTER(FcChannelSwitchNode, Property("channel", &FcChannelSwitchNode::m_channel));

std::unique_ptr<FcObject> FcChannelSwitchNode::Clone() const {
    return std::make_unique<FcChannelSwitchNode>(*this);
}

void FcChannelSwitchNode::Prepare() {
    // Exactly 0 counts as off.
    m_on = ChannelValue(FcMapKey<FcString>(m_channel)) > 0;
    if (m_on)
        Super::Prepare();
}

void FcChannelSwitchNode::Build(FcSceneGraph& graph) {
    if (m_on)
        Super::Build(graph);
}
