#pragma once

#include "engine/graphics/particles/ParticleDraw.h"

/// Small lit flakes of debris, each a square folded along its diagonal, spinning about one of four axes and cut from
/// a four by four atlas.
class icCornflakeDraw : public FiParticleDraw {
    ZELK_CLASS(icCornflakeDraw, FiParticleDraw)

public:
    static constexpr uint32_t kRenderOrder = 13;

    icCornflakeDraw();
    icCornflakeDraw(const icCornflakeDraw& other);
    ~icCornflakeDraw() override;

    std::unique_ptr<FcObject> Clone() const override;

    /// The table's index for a flake's spin angle and its place in the run.
    static uint32_t RotationIndex(float angle, uint32_t index);

    float Radius() const override { return 2.828427f; }
    FcColour Colour() const override { return FcColour::Black(); }
    void OnDisplay(std::span<const FcParticleBasic> particles) override;
    uint32_t RenderOrder() const override { return kRenderOrder; }

private:
    static uint32_t m_instances;
};
