/*
 * Gives a default-built drawer five colours with their positions and a star flare with one
 * intensity keyframe; clones go through the copy constructor, which skips all of that.
 */
#include "engine/graphics/particles/ParticleDrawLensFlare.h"

ZELK_REGISTER(FcParticleDrawLensFlare);

FcParticleDrawLensFlare::FcParticleDrawLensFlare()
    : m_colours{{1, 1, 1}, {1, 1, 0}, {1, 0.2f, 0.4f}, {0.2f, 0.2f, 0.2f}, {0, 0, 0}},
      m_colour_positions{0, 0.05f, 0.1f, 0.8f, 1},
      m_p_flare(std::make_unique<FcLensFlareNode>()) {
    m_intensity.AddKeyframe(0, kIntensity, false);
    m_p_flare->SetStyle(FcLensFlareNode::eStyle::Star);
    m_p_flare->SetIntensity(m_intensity);
}

std::unique_ptr<FcObject> FcParticleDrawLensFlare::Clone() const {
    return std::make_unique<FcParticleDrawLensFlare>(*this);
}
