/*
 * Looks up the active world's focus shift and sun direction, with fixed fallbacks, and holds the
 * visibility step that effect avatars share in Build.
 */
#include "game/world/effects/EffectSpace.h"

#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/world/World.h"
#include "game/world/system/SolarSystem.h"

FcVector FActiveFocusShift() {
    const FcWorld* world = FcWorld::ActiveWorld();
    return world ? world->GraphicsDeltaFocus() : FcVector();
}

FcVector FActiveSunDirection() {
    const auto* system = FCast<icSolarSystem>(FcWorld::ActiveWorld());
    return system ? system->SunDirection() : FcVector(0, 0, 1);
}

void FBuildWhenVisible(FiSceneNode& node, FcSceneGraph& graph) {
    if (node.IsVisible())
        graph.PushOntoDisplayList(&node);
    // The qualified call bypasses virtual dispatch; an avatar whose own Build calls this function
    // would otherwise recurse without end.
    node.FiSceneNode::Build(graph);
}
