#pragma once

#include <array>
#include <cstdint>

#include "engine/graphics/scene/SceneNode.h"

/// Draws trees of scene nodes, a frame at a time: Add the trees, Render, then End. The graph prepares them, lets
/// the visible nodes sort themselves into the buckets of its display list, and draws the buckets in order. It
/// never owns a node. A node may render another graph while it is being drawn.
///
/// Every node can read two channels that swing between 0.5 and 1: "pulse1" once a second, "pulse2" half as fast.
class FcSceneGraph : public FcObject {
    ZELK_CLASS(FcSceneGraph, FcObject)

public:
    static constexpr uint32_t kBucketCount = 64;

    /// The render positions of the engine's own nodes.
    enum eRenderPosition : uint32_t {
        kDetailBoxPosition = 10,
        kOpaquePosition = 11,
        kTranslucentPosition = 12,
        kLensFlarePosition = 20,
        kParticlePosition = 21,
    };

    static constexpr const char* m_pulse1_channel = "pulse1";
    static constexpr const char* m_pulse2_channel = "pulse2";

    /// The first camera node of a tree, depth first, or null.
    static FiSceneNode* FindCameraFromScene(FiSceneNode* scene);
    /// Draws the models below a node at once, at their highest detail, with the lights that are active. Nothing is
    /// prepared or culled.
    static void RenderModel(const FiSceneNode& node, FcGraphicsEngine& engine);

    FcSceneGraph();
    ~FcSceneGraph() override;
    FcSceneGraph(const FcSceneGraph&) = delete;
    FcSceneGraph& operator=(const FcSceneGraph&) = delete;

    void Begin() {}
    /// Takes the node from wherever it hung before. Null is ignored.
    void Add(FiSceneNode* node);
    /// Runs the three passes over what has been added. The engine's lights are the same afterwards as before.
    void Render();
    /// Lets go of the added nodes.
    void End();

    /// Prepares and builds one node outside the passes, and draws the last node that this pushed.
    void Render(FiSceneNode& node);

    /// For Build: has the node's Render called in the bucket of its present render position.
    void PushOntoDisplayList(FiSceneNode* node);
    void Push(FiSceneNode* node) { PushOntoDisplayList(node); }
    /// For Build: has the node's PostRender called in the bucket of its present render position.
    void PopFromDisplayList(FiSceneNode* node);

private:
    struct sDisplayEntry {
        bool post_render = false;
        FiSceneNode* node = nullptr;
    };
    /// Keeps its storage from frame to frame.
    using sDisplayBucket = FcArray<sDisplayEntry>;

    void UpdatePulses();
    void Append(const sDisplayEntry& entry);
    void RenderDisplayList(FcGraphicsEngine& engine);

    std::array<sDisplayBucket, kBucketCount> m_buckets;
    FcSceneNode m_root;
    FiSceneNode* m_p_last_pushed = nullptr;
};
