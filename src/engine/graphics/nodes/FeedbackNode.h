#pragma once

#include "engine/graphics/scene/SceneNode.h"

/// Carries the settings of a force-feedback effect in a scene, as the properties "url", "gain", "direction" and
/// "eternal". It plays nothing itself, and groups its children as a plain node does.
class FcFeedbackNode : public FiSceneNode {
    ZELK_CLASS(FcFeedbackNode, FiSceneNode)

public:
    std::unique_ptr<FcObject> Clone() const override;

    void SetGain(float gain) { m_gain = gain; }
    void SetDirection(const FcVector& direction) { m_direction = direction; }

private:
    FcString m_url;
    float m_gain = 0;
    FcVector m_direction;
    bool m_eternal = false;
};
