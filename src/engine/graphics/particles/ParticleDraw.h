#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "engine/graphics/particles/Particle.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/object/Object.h"

class FiParticleEmitter;

/// The part of a particle effect that decides how it looks. See FiParticleEmitter.
class FiParticleDraw : public FcObject {
    ZELK_CLASS(FiParticleDraw, FcObject)

public:
    /// Null when the template is missing or makes something else.
    static std::unique_ptr<FiParticleDraw> Create(const FcString& request);

    FiParticleEmitter* Emitter() const { return m_p_emitter; }
    void SetEmitter(FiParticleEmitter* emitter) { m_p_emitter = emitter; }

    /// How far the picture of a particle reaches from its position.
    virtual float Radius() const = 0;
    /// The colour of the effect as a whole, for a light that goes with it.
    virtual FcColour Colour() const = 0;
    /// Called once for each run of particles, and only while the drawer belongs to an emitter.
    virtual void OnDisplay(std::span<const FcParticleBasic> particles) = 0;
    /// The render position that the effect's scene node takes.
    virtual uint32_t RenderOrder() const;

private:
    FiParticleEmitter* m_p_emitter = nullptr;
};
