#pragma once

#include "engine/graphics/particles/ParticleEmitterNode.h"

/// The alien swarm: glowing points that loop round their emitter on the Lorenz attractor, each mirrored through
/// the emitter's centre. The node passes its size to the dynamics, which moves the points, and the draw shows each as
/// two glows. Points never die: the swarm grows to one pool block of them and stays.
///
/// This is the swarm's emitter node; see icAlienSwarmDynamics and icAlienSwarmDraw.
class icAlienSwarmAvatar : public FcParticleEmitterNode {
    ZELK_CLASS(icAlienSwarmAvatar, FcParticleEmitterNode)

public:
    static constexpr uint32_t kRenderPosition = 30;

    icAlienSwarmAvatar();
    icAlienSwarmAvatar(const icAlienSwarmAvatar& other) = default;

    std::unique_ptr<FcObject> Clone() const override;
    void Prepare() override;
};
