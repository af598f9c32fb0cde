/*
 * Runs a frame as three timed passes over the tree below m_root: Prepare updates the nodes, Build
 * lets them append entries to the buckets, and the draw walks the buckets in ascending render
 * position. The entries hold plain pointers, so a node pushed in Build has to live until its
 * bucket has been drawn.
 */
#include "engine/graphics/scene/SceneGraph.h"

#include <cmath>

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

constexpr float kPulseMean = 0.75f;
constexpr float kPulseAmplitude = 0.25f;

// Only the fraction of the cycle count reaches the sine, so its argument stays within one turn
// however long the game runs. 2.25 cycles leave 0.25, where the sine is 1 and the result 0.25 +
// 0.75 = 1; 2.75 cycles give 0.5.
float Pulse(float cycles) {
    return kPulseAmplitude * std::sin(kTwoPi * (cycles - std::floor(cycles))) + kPulseMean;
}

void RunTimed(FcStatisticTimer& timer, std::invocable auto work) {
    const FcScopedTimer timing(timer);
    work();
}

}  // namespace

ZELK_REGISTER(FcSceneGraph);

FcSceneGraph::FcSceneGraph() {
    // AddChannel creates the root's channel map. Without it the SetChannelValue calls in
    // UpdatePulses would be ignored.
    m_root.AddChannel(m_pulse1_channel, 0);
    m_root.AddChannel(m_pulse2_channel, 0);
}

FcSceneGraph::~FcSceneGraph() {
    End();
}

void FcSceneGraph::Add(FiSceneNode* node) {
    if (node)
        node->AttachToParent(&m_root);
}

void FcSceneGraph::End() {
    m_root.RemoveAllChildren();
}

void FcSceneGraph::Render() {
    static FcStatisticTimer prepare_timer("Scene prepare", FcStatisticRegistry::Instance().UserTimer());
    static FcStatisticTimer build_timer("Scene build", FcStatisticRegistry::Instance().UserTimer());
    static FcStatisticTimer render_timer("Scene render", FcStatisticRegistry::Instance().UserTimer());

    UpdatePulses();

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    // The lights are saved before they are cleared, and the Pop after the last pass brings them
    // back.
    engine.Push(FcGraphicsEngine::kStateLights);
    engine.ClearLights();
    RunTimed(prepare_timer, [&] { m_root.Prepare(); });
    RunTimed(build_timer, [&] { m_root.Build(*this); });
    RunTimed(render_timer, [&] { RenderDisplayList(engine); });
    engine.Pop();
    // Build leaves its last pushed node here. If it stayed, a later Render of a single node that
    // pushes nothing would draw it.
    m_p_last_pushed = nullptr;
}

void FcSceneGraph::Render(FiSceneNode& node) {
    // Read before Prepare, since the node may delete itself there and the reference must not be
    // used afterwards.
    const uint32_t id = node.ID();
    node.Prepare();
    if (!FObjectExists(id))
        return;
    node.Build(*this);
    if (FiSceneNode* pushed = std::exchange(m_p_last_pushed, nullptr)) {
        FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
        engine.SetTransform(node.WorldTransform());
        pushed->Render(engine);
    }
}

void FcSceneGraph::PushOntoDisplayList(FiSceneNode* node) {
    m_p_last_pushed = node;
    Append({.post_render = false, .node = node});
}

void FcSceneGraph::PopFromDisplayList(FiSceneNode* node) {
    Append({.post_render = true, .node = node});
}

void FcSceneGraph::Append(const sDisplayEntry& entry) {
    // A null node or a position of 64 or more is dropped silently, so such a node is not drawn.
    if (entry.node && entry.node->RenderPosition() < kBucketCount)
        m_buckets[entry.node->RenderPosition()].Add(entry);
}

void FcSceneGraph::UpdatePulses() {
    const float seconds = FMillisecondsToSeconds(FnTimeWin32::GameTime());
    m_root.SetChannelValue(m_pulse1_channel, Pulse(seconds));
    m_root.SetChannelValue(m_pulse2_channel, Pulse(seconds / 2));
}

void FcSceneGraph::RenderDisplayList(FcGraphicsEngine& engine) {
    for (sDisplayBucket& bucket : m_buckets) {
        // By index, since a node may push more while it draws.
        for (uint32_t i = 0; i < bucket.Count(); ++i) {
            // The entry is copied out, because a push during the draw can move the bucket's
            // storage. A push into this bucket or a later one is still handled in this pass.
            const auto [post_render, node] = bucket[i];
            engine.SetTransform(node->WorldTransform());
            const FcScopedTimer timing(node->DynamicClass()->Timer());
            post_render ? node->PostRender() : node->Render(engine);
        }
        bucket.Clear();
    }
}
