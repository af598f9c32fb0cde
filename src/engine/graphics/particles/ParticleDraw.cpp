/*
 * Makes drawers from templates and gives effects the scene graph's particle position unless a
 * drawer overrides it.
 */
#include "engine/graphics/particles/ParticleDraw.h"

#include "engine/graphics/scene/SceneGraph.h"

ZELK_REGISTER_ABSTRACT(FiParticleDraw);

std::unique_ptr<FiParticleDraw> FiParticleDraw::Create(const FcString& request) {
    return FCast<FiParticleDraw>(FcObject::Create(request));
}

uint32_t FiParticleDraw::RenderOrder() const {
    return FcSceneGraph::kParticlePosition;
}
