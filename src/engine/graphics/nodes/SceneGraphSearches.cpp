// Here rather than with the rest of FcSceneGraph, because these look for particular kinds of node.

#include "engine/graphics/nodes/CameraNode.h"
#include "engine/graphics/nodes/DetailLevelNode.h"
#include "engine/graphics/nodes/ModelNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"

FiSceneNode* FcSceneGraph::FindCameraFromScene(FiSceneNode* scene) {
    return scene ? scene->FindChildByClass(FcCameraNode::StaticClassID()) : nullptr;
}

// Draws the models below the node, depth first, but not one on the node itself. The world
// transforms must be up to date. Glows and morph weights are not set here, so each model is drawn
// with those it last had.
void FcSceneGraph::RenderModel(const FiSceneNode& node, FcGraphicsEngine& engine) {
    node.ForEachChild([&](const FiSceneNode& child) {
        // This leaves only the lambda: the level and all below it are skipped, and its siblings
        // still follow.
        if (const auto* level = FCast<FcDetailLevelNode>(&child); level && level->Max() < 1)
            return;
        if (const auto* model_node = FCast<FcModelNode>(&child); model_node && model_node->Model()) {
            engine.SetTransform(child.WorldTransform());
            model_node->Model()->Render(engine);
        }
        RenderModel(child, engine);
    });
}
