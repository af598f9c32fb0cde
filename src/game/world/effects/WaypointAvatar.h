/*
 * Declares a scene node whose constructor gives it its model, so a new one needs no further
 * set-up.
 */
#pragma once

#include "engine/graphics/scene/SceneNode.h"

/// A waypoint's marker: a green box.
class icWaypointAvatar : public FcSceneNode {
    ZELK_CLASS(icWaypointAvatar, FcSceneNode)

public:
    static constexpr const char* kModel = "model:/avatars/boxes/greenbox";

    icWaypointAvatar();
    icWaypointAvatar(const icWaypointAvatar& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
};
