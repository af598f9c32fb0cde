#pragma once

#include "engine/graphics/model/Model.h"
#include "engine/graphics/scene/ChannelEvaluator.h"
#include "engine/graphics/scene/SceneNode.h"

/// Draws a model, lit by the lights that reach it. Models are shared, so just before drawing each node sets the
/// model's glows from its own channels, and the morph weights from its own time. The weights become channels too.
class FcModelNode : public FiSceneNode, public FcPooled<FcModelNode> {
    ZELK_CLASS(FcModelNode, FiSceneNode)

public:
    FcModelNode() = default;
    /// A copy shares the model and drives its glows, but not its morphing.
    FcModelNode(const FcModelNode& other);

    std::unique_ptr<FcObject> Clone() const override;

    /// Null when there is none, and then the node draws nothing.
    FcModel* Model() const { return m_p_model.Get(); }
    /// Holds a use of the model, and takes its radius.
    void SetModel(FcModel* model);
    /// Always true: a missing file gives an empty model, and a bad request none.
    bool LoadModel(const FcString& request);

    void Prepare() override;
    void Build(FcSceneGraph& graph) override;
    void Render(FcGraphicsEngine& engine) override;

private:
    void UpdateMorphChannels();
    void ApplyGlows();
    void ApplyMorphWeights() const;

    FcPtr<FcModel> m_p_model;
    FcArray<FcChannelEvaluator> m_layer_evaluators;  ///< By the model's layer channel.
    FcArray<FcChannelEvaluator> m_morph_evaluators;  ///< By the model's morph channel.
    float m_time = 0;                                ///< Seconds.
};
