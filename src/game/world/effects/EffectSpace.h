#pragma once

#include "engine/graphics/scene/SceneNode.h"

// What the effect avatars share of their place in the world.

/// How far the render origin moved in this frame, the previous graphics focus of the active world minus the new
/// one. Zero when there is no active world, as after the world is torn down.
FcVector FActiveFocusShift();

/// The direction the light of the active system's sun travels in. (0, 0, 1) while no system is active, as after
/// the world is torn down.
FcVector FActiveSunDirection();

/// Pushes a node onto the display list when its bounding sphere can be seen, then builds its children.
void FBuildWhenVisible(FiSceneNode& node, FcSceneGraph& graph);
