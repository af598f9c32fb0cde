#pragma once

#include "engine/graphics/scene/SceneNode.h"

/// One version of an object, as a child of an FcDetailSwitchNode. It is shown while the switch's detail value, which
/// runs from 0 for far away to 1 for close up, is above Min and at most Max.
class FcDetailLevelNode : public FiSceneNode, public FcPooled<FcDetailLevelNode> {
    ZELK_CLASS(FcDetailLevelNode, FiSceneNode)

public:
    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;

    float Min() const { return m_min; }
    float Max() const { return m_max; }
    /// Ignored when the limits are the wrong way round.
    void SetDetailRange(float min, float max);

private:
    float m_min = 0;
    float m_max = 1;
};
