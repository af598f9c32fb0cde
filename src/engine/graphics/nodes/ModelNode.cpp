/*
 * SetModel binds evaluators to the names of the model's layer and morph channels and picks the
 * node's place in the render order. Prepare moves the clock on, Build queues the node, and Render
 * writes this node's glows and morph weights into the shared model right before drawing it.
 */
#include "engine/graphics/nodes/ModelNode.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/native/Time.h"

namespace {

/// A model keeps its translucent surfaces last.
bool HasTranslucentSurface(const FcModel& model) {
    // Only the last surface is looked at, so this holds only while translucent surfaces stay last.
    // A model with no surfaces, or whose last one has no shader, counts as opaque.
    const FiShader* shader = model.Surfaces().IsEmpty() ? nullptr : model.Surfaces().Last()->Shader();
    return shader && shader->Alpha() < 1;
}

}  // namespace

ZELK_REGISTER(FcModelNode);

// The morph evaluators are left out, so in a copy ApplyMorphWeights loops over nothing and sets no
// weights.
FcModelNode::FcModelNode(const FcModelNode& other)
    : FiSceneNode(other), m_p_model(other.m_p_model), m_layer_evaluators(other.m_layer_evaluators) {}

std::unique_ptr<FcObject> FcModelNode::Clone() const {
    return std::make_unique<FcModelNode>(*this);
}

void FcModelNode::SetModel(FcModel* model) {
    m_p_model = model;
    SetRadius(model ? model->Radius() : 0);
    if (!model)
        return;

    SetRenderPosition(HasTranslucentSurface(*model) ? FcSceneGraph::kTranslucentPosition
                                                    : FcSceneGraph::kOpaquePosition);
    for (uint32_t i = 0; i < model->LayerChannels().Count(); ++i)
        m_layer_evaluators[i].SetChannel(model->LayerChannels()[i].name);
    for (uint32_t i = 0; i < model->MorphChannels().Count(); ++i) {
        const FcString& name = model->MorphChannels()[i].name;
        m_morph_evaluators[i].SetChannel(name);
        AddChannel(name, 0);
    }
}

bool FcModelNode::LoadModel(const FcString& request) {
    SetModel(FcResourceManager::Instance().Load<FcModel>(request));
    return true;
}

void FcModelNode::Prepare() {
    m_time += FnTimeWin32::GameDeltaTimeSeconds();
    Super::Prepare();
}

void FcModelNode::Build(FcSceneGraph& graph) {
    // A node that is hidden or has no model stays off the display list, but the base class's Build
    // runs either way.
    if (Model() && IsVisible())
        graph.PushOntoDisplayList(this);
    Super::Build(graph);
}

void FcModelNode::Render(FcGraphicsEngine& engine) {
    if (!Model())
        return;
    UpdateMorphChannels();
    ApplyGlows();
    ApplyMorphWeights();
    engine.ActivateLightsNear(WorldPosition(), Radius());
    Model()->Render(engine);
}

// Works in two passes: every morph channel gets its value for this time before the first evaluator
// runs, so that no evaluator works from a mixture of old and new values.
void FcModelNode::UpdateMorphChannels() {
    if (Model()->MorphChannels().IsEmpty())
        return;
    for (const auto& [name, envelope] : Model()->MorphChannels())
        SetChannelValue(name, envelope.GetValue(m_time));
    for (FcChannelEvaluator& evaluator : m_morph_evaluators)
        evaluator.Evaluate(this);
}

void FcModelNode::ApplyGlows() {
    const FcArray<FcModel::sLayerChannel>& channels = Model()->LayerChannels();
    for (uint32_t i = 0; i < channels.Count(); ++i)
        channels[i].layer->SetAlpha(m_layer_evaluators[i].Evaluate(this));
}

// Reads the values that UpdateMorphChannels last worked out, so it has to come after it. Each
// evaluator's index is the number of the morph target, and each surface gets every weight.
void FcModelNode::ApplyMorphWeights() const {
    for (uint32_t target = 0; target < m_morph_evaluators.Count(); ++target) {
        for (FiSurface* surface : Model()->Surfaces())
            surface->SetMorphWeight(target, m_morph_evaluators[target].Value());
    }
}
