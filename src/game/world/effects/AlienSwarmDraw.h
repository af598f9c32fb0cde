#pragma once

#include "engine/graphics/particles/ParticleDraw.h"
#include "engine/utils/containers/Array.h"

/// Each point as a wide glow in the colour at the table's end and a small one in the colour of its phase.
class icAlienSwarmDraw : public FiParticleDraw {
    ZELK_CLASS(icAlienSwarmDraw, FiParticleDraw)

public:
    icAlienSwarmDraw() = default;
    icAlienSwarmDraw(const icAlienSwarmDraw& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    float Radius() const override { return m_scale_on_death; }
    FcColour Colour() const override { return FcColour::White(); }
    void OnDisplay(std::span<const FcParticleBasic> particles) override;

private:
    FcColour TableColour(float t) const;

    float m_max_age = 1;
    float m_scale_on_death = 1;  ///< On every point's size.
    FcArray<FcColour> m_colours;
    FcArray<float> m_colour_positions;
    float m_inverse_max_age = 1;
};
