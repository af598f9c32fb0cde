#pragma once

#include "engine/graphics/scene/SceneNode.h"

class FcWindowFrameSim;

/// Draws a frame's background. Its transform takes the frame's pixels to their place in space.
class FcWindowFrameAvatar : public FcSceneNode {
    ZELK_CLASS(FcWindowFrameAvatar, FcSceneNode)

public:
    explicit FcWindowFrameAvatar(FcWindowFrameSim* frame = nullptr) : m_p_frame(frame) {}

    void Draw();

private:
    FcWindowFrameSim* m_p_frame = nullptr;
};
