/*
 * Sets the engine's extra clip plane around the work of a subtree. Prepare and Build do so
 * directly for their own duration, while drawing happens later from the display list, where Render
 * sets the plane and PostRender takes it away. The near and far planes are passed through
 * unchanged.
 */
#include "engine/graphics/nodes/ClipPlaneNode.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"

ZELK_REGISTER(FcClipPlaneNode);

std::unique_ptr<FcObject> FcClipPlaneNode::Clone() const {
    return std::make_unique<FcClipPlaneNode>(*this);
}

void FcClipPlaneNode::Prepare() {
    if (!m_enabled)
        return Super::Prepare();

    StartClipping();
    Super::Prepare();
    StopClipping();
}

void FcClipPlaneNode::Build(FcSceneGraph& graph) {
    if (!m_enabled)
        return Super::Build(graph);

    // In both buckets that hold models, this node's two entries enclose those of its descendants.
    for (const uint32_t position : {FcSceneGraph::kOpaquePosition, FcSceneGraph::kTranslucentPosition}) {
        // The position must be set before each push, as the one node goes into two buckets.
        SetRenderPosition(position);
        graph.PushOntoDisplayList(this);
    }
    StartClipping();
    Super::Build(graph);
    StopClipping();
    // Taken off in the reverse order of the pushes, after the descendants have added their own
    // entries.
    for (const uint32_t position : {FcSceneGraph::kTranslucentPosition, FcSceneGraph::kOpaquePosition}) {
        SetRenderPosition(position);
        graph.PopFromDisplayList(this);
    }
}

void FcClipPlaneNode::Render(FcGraphicsEngine&) {
    if (m_enabled)
        StartClipping();
}

void FcClipPlaneNode::PostRender() {
    if (m_enabled)
        StopClipping();
}

void FcClipPlaneNode::StartClipping() const {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetClipPlanes(engine.NearClipPlane(), engine.FarClipPlane(), m_plane);
}

void FcClipPlaneNode::StopClipping() {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetClipPlanes(engine.NearClipPlane(), engine.FarClipPlane());
}
