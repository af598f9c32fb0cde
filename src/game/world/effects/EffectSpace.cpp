#include "game/world/effects/EffectSpace.h"

#include "engine/graphics/scene/SceneGraph.h"
#include "engine/sim/world/World.h"

FcVector FActiveFocusShift() {
    const FcWorld* world = FcWorld::ActiveWorld();
    return world ? world->GraphicsDeltaFocus() : FcVector();
}

FcVector FActiveSunDirection() {
    return {0, 0, 1};
}

void FBuildWhenVisible(FiSceneNode& node, FcSceneGraph& graph) {
    if (node.IsVisible())
        graph.PushOntoDisplayList(&node);
    node.FiSceneNode::Build(graph);
}
