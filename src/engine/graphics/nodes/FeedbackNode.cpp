/*
 * Registers the effect settings as properties; "url" and "eternal" have no setter of their own.
 */
#include "engine/graphics/nodes/FeedbackNode.h"

ZELK_REGISTER(FcFeedbackNode, Property("url", &Self::m_url), Property("gain", &Self::m_gain),
              Property("direction", &Self::m_direction), Property("eternal", &Self::m_eternal));

std::unique_ptr<FcObject> FcFeedbackNode::Clone() const {
    return std::make_unique<FcFeedbackNode>(*this);
}
