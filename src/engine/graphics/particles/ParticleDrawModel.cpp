/*
 * Loads a list of models and renders one of them for each particle, chosen by its serial.
 * OnPropertiesChanged builds and pads the list and works out the radius for culling; OnDisplay
 * relies on that padding and needs an emitter.
 */
#include "engine/graphics/particles/ParticleDrawModel.h"

#include <bit>

#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/graphics/scene/SceneGraph.h"
#include "engine/resources/manager/ResourceManager.h"

ZELK_REGISTER(FcParticleDrawModel, Property("model_urls", &Self::m_model_urls), Property("scale", &Self::m_scale));

std::unique_ptr<FcObject> FcParticleDrawModel::Clone() const {
    return std::make_unique<FcParticleDrawModel>(*this);
}

void FcParticleDrawModel::OnPropertiesChanged() {
    FcArray<FcPtr<FcModel>> models;
    float largest = 0;
    for (const FcString& url : m_model_urls) {
        // A failed load still takes a slot, so particles whose turn it is are not drawn.
        if (const FcPtr<FcModel>& model = models.Add(FcResourceManager::Instance().Load<FcModel>(url)))
            largest = std::max(largest, model->Radius());
    }
    // Three models become four, so the first then appears twice as often as the others.
    while (!models.IsEmpty() && !std::has_single_bit(models.Count()))
        models.Add(models[0]);

    m_models = std::move(models);
    m_radius = largest * m_scale;
}

void FcParticleDrawModel::OnDisplay(std::span<const FcParticleBasic> particles) {
    if (m_models.IsEmpty())
        return;

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    for (const FcParticleBasic& particle : particles) {
        // For a power of two the mask equals a remainder: with four models, serial 6 picks 6 & 3 =
        // 2.
        const FcPtr<FcModel>& model = m_models[particle.serial & (m_models.Count() - 1)];
        const FcVector position = Emitter()->Transform(particle.position);
        if (model && !engine.OutsideViewFrustrum(position, m_radius)) {
            engine.SetTransform({position, FcMatrix3x3(), {m_scale, m_scale, m_scale}});
            model->Render(engine);
        }
    }
}

uint32_t FcParticleDrawModel::RenderOrder() const {
    return FcSceneGraph::kOpaquePosition;
}
