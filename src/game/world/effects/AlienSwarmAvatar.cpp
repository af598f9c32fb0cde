/*
 * Gives the swarm's dynamics the scale to draw at, taken each frame from the largest component of
 * the node's world scale. With the 0.05 per size, a node of scale 20 gets an attractor scale of 1.
 */
#include "game/world/effects/AlienSwarmAvatar.h"

#include "engine/graphics/particles/ParticleEmitter.h"
#include "game/world/effects/AlienSwarmDynamics.h"

ZELK_REGISTER(icAlienSwarmAvatar);

icAlienSwarmAvatar::icAlienSwarmAvatar() {
    SetRenderPosition(kRenderPosition);
    SetRadius(1);
}

std::unique_ptr<FcObject> icAlienSwarmAvatar::Clone() const {
    return std::make_unique<icAlienSwarmAvatar>(*this);
}

void icAlienSwarmAvatar::Prepare() {
    // The node may have died out and deleted itself.
    if (!PrepareEffect())
        return;
    if (FiParticleEmitter* emitter = Emitter())
        if (auto* dynamics = FCast<icAlienSwarmDynamics>(emitter->Dynamics()))
            dynamics->SetAttractorScale(icAlienSwarmDynamics::kScalePerSize * LargestComponent(WorldScale()));
}
