/*
 * Advances a clock by the game's frame time and writes the envelope's value at that time to a
 * channel before the descendants are prepared.
 */
#include "engine/graphics/nodes/EnvelopeNode.h"

#include "engine/utils/native/Time.h"

ZELK_REGISTER(FcEnvelopeNode, Property("channel", &FcEnvelopeNode::m_channel));

FcEnvelopeNode::FcEnvelopeNode(const FcEnvelopeNode& other)
    : FiSceneNode(other), m_channel(other.m_channel), m_envelope(other.m_envelope) {
    // Gives the copy the channel as well, starting at 0.
    FcEnvelopeNode::OnPropertiesChanged();
}

std::unique_ptr<FcObject> FcEnvelopeNode::Clone() const {
    return std::make_unique<FcEnvelopeNode>(*this);
}

void FcEnvelopeNode::Prepare() {
    if (m_channel.IsEmpty())
        return;
    m_time += FnTimeWin32::GameDeltaTimeSeconds();
    SetChannelValue(m_channel, m_envelope.GetValue(m_time));
    Super::Prepare();
}
