#pragma once

#include "engine/graphics/model/Model.h"
#include "engine/graphics/particles/ParticleDraw.h"

/// Draws each particle as a model, unturned, as for debris. The particles take the "model_urls" in turn.
class FcParticleDrawModel : public FiParticleDraw {
    ZELK_CLASS(FcParticleDrawModel, FiParticleDraw)

public:
    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    float Radius() const override { return m_radius; }
    FcColour Colour() const override { return FcColour::White(); }
    void OnDisplay(std::span<const FcParticleBasic> particles) override;
    uint32_t RenderOrder() const override;

private:
    FcArray<FcString> m_model_urls;
    float m_scale = 1;
    /// Null for a request that gave no model. Padded with the first to a power of two.
    FcArray<FcPtr<FcModel>> m_models;
    float m_radius = 0;
};
