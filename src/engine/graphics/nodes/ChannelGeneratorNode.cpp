/*
 * Feeds each output channel from an evaluator built for the input of the same index, before the
 * descendants are prepared.
 */
#include "engine/graphics/nodes/ChannelGeneratorNode.h"

#include <algorithm>

ZELK_REGISTER(FcChannelGeneratorNode, Property("input", &FcChannelGeneratorNode::m_inputs),
              Property("output", &FcChannelGeneratorNode::m_outputs));

FcChannelGeneratorNode::FcChannelGeneratorNode(const FcChannelGeneratorNode& other)
    : FiSceneNode(other), m_outputs(other.m_outputs), m_inputs(other.m_inputs) {
    // The evaluators are not copied but built anew. The call is qualified because a constructor
    // does not dispatch to a derived class.
    FcChannelGeneratorNode::OnPropertiesChanged();
}

std::unique_ptr<FcObject> FcChannelGeneratorNode::Clone() const {
    return std::make_unique<FcChannelGeneratorNode>(*this);
}

void FcChannelGeneratorNode::OnPropertiesChanged() {
    m_evaluators.Clear();
    // Three inputs and two outputs make two pairs; the third input is dropped.
    for (uint32_t i = 0; i < std::min(m_inputs.Count(), m_outputs.Count()); ++i) {
        m_evaluators[i].SetChannel(m_inputs[i]);
        AddChannel(m_outputs[i], 0);
    }
}

void FcChannelGeneratorNode::Prepare() {
    for (uint32_t i = 0; i < m_evaluators.Count(); ++i)
        SetChannelValue(m_outputs[i], m_evaluators[i].Evaluate(this));
    Super::Prepare();
}
