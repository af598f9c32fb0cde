/*
 * Keeps one entry for each node that joins and moves pointers to it between a hidden and a visible
 * list. Each frame, Prepare must come before Build and Render: it lets the nodes prepare
 * themselves, refiles the entries by visibility and sorts the visible ones. Build then queues the
 * avatar as a single item, and Render draws the visible list through the inner scene graph in
 * exactly that order. While Prepare and Render run, a static flag tells the nodes that the pass is
 * on.
 */
#include "game/world/system/PlanetsAvatar.h"

#include <utility>

#include "engine/graphics/device/Shader.h"
#include "engine/graphics/nodes/LightNode.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "game/world/system/SolarSystem.h"

ZELK_REGISTER(icPlanetsAvatar);

namespace {

// The timer is made on the first call, so the registry is not asked for before a pass has run.
FcStatisticTimer& PrepareTimer() {
    static FcStatisticTimer timer("Prepare planets", FcStatisticRegistry::Instance().UserTimer());
    return timer;
}

/// Sets the flag for as long as the pass runs.
class cPassScope {
public:
    explicit cPassScope(bool& flag) : m_flag(flag) { m_flag = true; }
    // Clears the flag rather than restoring its old value, so two scopes on one flag must not
    // nest: the inner one would end the pass early.
    ~cPassScope() { m_flag = false; }
    cPassScope(const cPassScope&) = delete;
    cPassScope& operator=(const cPassScope&) = delete;

private:
    bool& m_flag;
};

}  // namespace

icPlanetsAvatar::icPlanetsAvatar() {
    SetRenderPosition(kDisplayList);
}

icPlanetsAvatar::~icPlanetsAvatar() = default;

// Works on the position the node has now, so the full-size position must be set afresh before each
// call, or it is divided twice. With a radius of 1000, a node 500000 away lands at 500, and the
// ratio of size to distance stays 1 to 500.
void icPlanetsAvatar::PlaceNode(FiSceneNode* node, const FiSim* sim, bool unit) {
    // A body of no size cannot be shrunk by it: it stays where it is, and the pass's far clip leaves it out.
    if (!node || !sim || !(sim->Radius() > 0))
        return;
    const float radius = sim->Radius();
    const FcVector& position = node->Position();
    const float length = position.Length();
    // A node so near the origin has no direction worth keeping.
    node->SetPosition(length < kTolerance ? position * (length / radius) : position / radius);
    // Unit scale suits a node modelled with a radius of one; 1/R suits one modelled at true size.
    // Either replaces the scale the node had.
    node->SetScale(unit ? FcVector(1, 1, 1) : FcVector(1, 1, 1) / radius);
}

void icPlanetsAvatar::AddNode(FiSceneNode* node, float sort_scale) {
    if (!node)
        return;
    m_entries.Add(std::make_unique<sEntry>(sEntry{.node = node, .depth = 0, .sort_scale = sort_scale}));
    for (const std::unique_ptr<sEntry>& entry : m_entries) {
        if (entry->node == node) {
            // A new node starts hidden, and the next UpdateVisibility moves it across if it can be
            // seen.
            m_hidden.Add(entry.get());
            break;
        }
    }
}

void icPlanetsAvatar::RemoveNode(FiSceneNode* node) {
    for (uint32_t i = 0; i < m_entries.Count(); ++i) {
        sEntry* entry = m_entries[i].get();
        if (entry->node != node)
            continue;
        // Both lists hold bare pointers into m_entries, so they must let go before the entry is
        // freed.
        m_hidden.RemoveValue(entry);
        m_visible.RemoveValue(entry);
        m_entries.RemoveOrdered(i);
        return;
    }
}

// Pushes the clip plane state and leaves it pushed: the caller owes the engine a Pop.
void icPlanetsAvatar::SetPassClipPlanes(FcGraphicsEngine& engine) {
    engine.Push(FcGraphicsEngine::kStateClipPlanes);
    engine.SetClipPlanes(kNearClip, kFarClip);
}

void icPlanetsAvatar::Prepare() {
    const cPassScope scope(m_in_pass);
    FiSceneNode::Prepare();
    PrepareTimer().Start();
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    SetPassClipPlanes(engine);
    // A node's Prepare may take it out of the pass, so walk a snapshot and check each is still listed.
    FcArray<FiSceneNode*> nodes;
    for (const std::unique_ptr<sEntry>& entry : m_entries)
        nodes.Add(entry->node);
    for (FiSceneNode* node : nodes) {
        for (const std::unique_ptr<sEntry>& entry : m_entries) {
            if (entry->node == node) {
                node->Prepare();
                break;
            }
        }
    }
    // Waits until the nodes have prepared, as that may change what is visible or who is listed.
    UpdateVisibility();
    if (!m_visible.IsEmpty())
        SortVisible(engine);
    engine.Pop();
    PrepareTimer().Stop();
}

void icPlanetsAvatar::UpdateVisibility() {
    for (uint32_t i = 0; i < m_visible.Count();) {
        if (m_visible[i]->node->IsSubtreeVisible()) {
            ++i;
            continue;
        }
        m_hidden.Add(m_visible[i]);
        // Another entry now stands at i, so the index stays put. Removal can disturb the order,
        // which SortVisible puts right.
        m_visible.Remove(i);
    }
    for (uint32_t i = 0; i < m_hidden.Count();) {
        if (!m_hidden[i]->node->IsSubtreeVisible()) {
            ++i;
            continue;
        }
        m_visible.Add(m_hidden[i]);
        m_hidden.Remove(i);
    }
}

void icPlanetsAvatar::SortVisible(FcGraphicsEngine& engine) {
    // Shrunk depths cannot be compared between bodies of different radius, so each is scaled up
    // first. A depth of -500 at scale 1000 becomes -500000 and one of -300 at scale 3000 becomes
    // -900000, so the second is drawn first.
    for (sEntry* entry : m_visible)
        entry->depth = engine.TransformWorldToCameraZ(entry->node->WorldPosition()) * entry->sort_scale;
    // Neighbours swap only when strictly out of order, so equal depths keep their order.
    for (uint32_t pass = 0; pass + 1 < m_visible.Count(); ++pass) {
        // The order is kept from frame to frame, so a list that is still nearly sorted ends after
        // few passes.
        bool swapped = false;
        for (uint32_t i = 0; i + 1 < m_visible.Count() - pass; ++i) {
            if (m_visible[i]->depth > m_visible[i + 1]->depth) {
                std::swap(m_visible[i], m_visible[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

void icPlanetsAvatar::Build(FcSceneGraph& graph) {
    if (!m_visible.IsEmpty())
        graph.PushOntoDisplayList(this);
}

void icPlanetsAvatar::Render(FcGraphicsEngine& engine) {
    SetPassClipPlanes(engine);
    const cPassScope scope(m_in_pass);
    // With no depth test, what is drawn later covers what came before, so the sorted order alone
    // decides what hides what.
    FiShader::SetGlobalZTest(false);
    m_scene_graph.Begin();
    const auto* system = FCast<icSolarSystem>(FcWorld::ActiveWorld());
    FcLightNode* star = system ? system->StarLight() : nullptr;
    FcLightNode* fill = system ? system->FillLight() : nullptr;
    if (star)
        m_scene_graph.Add(star);
    const FcColour fill_colour = fill ? fill->Colour() : FcColour();
    if (fill) {
        // The light belongs to the solar system and is only borrowed: a level of 0.5 becomes 0.4
        // here, and without the reset after rendering it would shrink again with each pass.
        fill->SetColour(fill_colour * kFillLightScale);
        m_scene_graph.Add(fill);
    }
    for (sEntry* entry : m_visible)
        m_scene_graph.Add(entry->node);
    m_scene_graph.Render();
    if (fill)
        fill->SetColour(fill_colour);
    m_scene_graph.End();
    FiShader::SetGlobalZTest(true);
    engine.Pop();
}
