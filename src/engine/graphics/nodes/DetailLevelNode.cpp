/*
 * Stores the limits between which a level is shown, as properties and in the archive.
 */
#include "engine/graphics/nodes/DetailLevelNode.h"

#include "engine/utils/archive/Archive.h"

ZELK_REGISTER(FcDetailLevelNode, Property("min", &FcDetailLevelNode::m_min),
              Property("max", &FcDetailLevelNode::m_max));

std::unique_ptr<FcObject> FcDetailLevelNode::Clone() const {
    return std::make_unique<FcDetailLevelNode>(*this);
}

void FcDetailLevelNode::Serialise(FcArchive& archive) {
    Super::Serialise(archive);
    archive << m_min << m_max;
}

void FcDetailLevelNode::SetDetailRange(float min, float max) {
    // Equal limits pass, but such a range holds no value, since Min itself is excluded.
    if (min <= max) {
        m_min = min;
        m_max = max;
    }
}
