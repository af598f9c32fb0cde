#pragma once

#include "engine/graphics/nodes/LensFlareNode.h"
#include "engine/graphics/particles/ParticleDraw.h"

/// Describes particles as small lens flares that cool from white to black, but draws nothing. An effect that names
/// it runs its course unseen.
class FcParticleDrawLensFlare : public FiParticleDraw {
    ZELK_CLASS(FcParticleDrawLensFlare, FiParticleDraw)

public:
    FcParticleDrawLensFlare();
    /// A copy has no tables and no flare.
    FcParticleDrawLensFlare(const FcParticleDrawLensFlare& other) : FiParticleDraw(other) {}

    std::unique_ptr<FcObject> Clone() const override;

    float Radius() const override { return kRadius; }
    FcColour Colour() const override { return FcColour::White(); }
    void OnDisplay(std::span<const FcParticleBasic>) override {}

private:
    static constexpr float kRadius = 5;
    static constexpr float kIntensity = 0.01f;

    FcArray<FcColour> m_colours;
    FcArray<float> m_colour_positions;
    FcEnvelope m_intensity;
    std::unique_ptr<FcLensFlareNode> m_p_flare;
};
