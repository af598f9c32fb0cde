#pragma once

#include <cstdint>
#include <memory>

#include "engine/graphics/scene/SceneGraph.h"
#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/containers/Array.h"
#include "game/Singleton.h"

class FiSim;

/// The planets pass. Planets, suns, gas clouds and far stations are too big and too far away to share the depth
/// range of the ships near the camera, so each of their nodes is moved to 1/R of its camera distance and drawn at
/// unit size (R the body's radius), which covers the same part of the screen. This node draws those shrunk nodes in
/// a scene graph of its own, far to near, with near and far clip planes of its own and no depth test.
///
/// Nodes join with AddNode as they are made (or as a station leaves the rendering range) and leave with RemoveNode.
/// Each frame the pass prepares every node, keeps those in view and sorts them by their true depth. There is one per
/// world; the nodes reach it through Instance and do nothing without it.
class icPlanetsAvatar : public iiSingleton<icPlanetsAvatar, FiSceneNode> {
    ZELK_CLASS(icPlanetsAvatar, FiSceneNode)

public:
    static constexpr uint32_t kDisplayList = 4;
    static constexpr float kNearClip = 0.05f;
    static constexpr float kFarClip = 96000;
    /// The share of its colour that the fill light keeps in the pass.
    static constexpr float kFillLightScale = 0.8f;

    /// Whether the pass is preparing or rendering: the planet and gas-ball nodes go on a display list only then.
    static bool IsInPass() { return m_in_pass; }
    /// Moves a node to 1/R of its place, and gives it unit scale or a scale of 1/R.
    static void PlaceNode(FiSceneNode* node, const FiSim* sim, bool unit);

    icPlanetsAvatar();
    icPlanetsAvatar(const icPlanetsAvatar&) = delete;
    icPlanetsAvatar& operator=(const icPlanetsAvatar&) = delete;
    ~icPlanetsAvatar() override;

    /// The sort scale brings the node's shrunk depth back to about its true one. Null is ignored.
    void AddNode(FiSceneNode* node, float sort_scale = 1);
    /// Nothing for a node that is not listed.
    void RemoveNode(FiSceneNode* node);

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

    uint32_t NodeCount() const { return m_entries.Count(); }
    /// In drawing order after Prepare.
    uint32_t VisibleCount() const { return m_visible.Count(); }
    FiSceneNode* VisibleNode(uint32_t i) const { return m_visible[i]->node; }

private:
    struct sEntry {
        FiSceneNode* node = nullptr;
        float depth = 0;
        float sort_scale = 1;
    };

    static void SetPassClipPlanes(FcGraphicsEngine& engine);
    void UpdateVisibility();
    void SortVisible(FcGraphicsEngine& engine);

    static inline bool m_in_pass = false;
    FcArray<std::unique_ptr<sEntry>> m_entries;  ///< In the order they joined.
    FcArray<sEntry*> m_hidden;
    FcArray<sEntry*> m_visible;
    FcSceneGraph m_scene_graph;
};
