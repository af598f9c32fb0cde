#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/object/Object.h"

class FiParticleDraw;
class FiParticleDynamics;

/// A particle effect is three objects, each made from a template of its own so that they can be mixed freely. The
/// emitter knows where the effect is and how long it lasts, and owns the other two: the dynamics, which keeps the
/// particles, and the drawer. Whatever needs a part that is missing is skipped.
///
/// FcParticleEmitterNode puts an effect into a scene.
class FiParticleEmitter : public FcObject {
    ZELK_CLASS(FiParticleEmitter, FcObject)

public:
    /// Null when the template is missing or makes something else.
    static std::unique_ptr<FiParticleEmitter> Create(const FcString& request);

    ~FiParticleEmitter() override;

    FiParticleDynamics* Dynamics() const { return m_p_dynamics.get(); }
    FiParticleDraw* Draw() const { return m_p_draw.get(); }
    /// Each hands back the part that it replaces.
    std::unique_ptr<FiParticleDynamics> SetDynamics(std::unique_ptr<FiParticleDynamics> dynamics);
    std::unique_ptr<FiParticleDraw> SetDraw(std::unique_ptr<FiParticleDraw> draw);

    /// Starts the emission, with its full time to run.
    virtual void Begin() = 0;
    /// Stops the emission. The particles that are alive fly on.
    virtual void End() = 0;
    /// Once a frame, after SetTransform.
    virtual void OnTick() = 0;
    virtual void OnDisplay() = 0;
    /// Removes all particles and begins again.
    void Reset();

    /// Restarts the countdown from that many seconds. 0 never runs out.
    void SetTime(float seconds) { m_remaining_time = m_settings.time = seconds; }
    bool Eternal() const { return m_settings.time == 0; }
    /// Negative once the time has run out.
    float RemainingTime() const { return m_remaining_time; }
    /// The share of the time that is still to run, from 1 down to 0. Always 0 for an eternal emitter.
    float Age() const;
    bool IsActive() const;

    /// All in world space.
    void SetTransform(const FcVector& position, const FcMatrix3x3& orientation, const FcVector& scale,
                      const FcVector& velocity) {
        m_place = {position, orientation, scale, velocity};
    }
    const FcVector& Position() const { return m_place.position; }
    const FcMatrix3x3& Orientation() const { return m_place.orientation; }
    const FcVector& Scale() const { return m_place.scale; }
    float LargestScale() const { return std::max({Scale().x, Scale().y, Scale().z}); }
    const FcVector& Velocity() const { return m_place.velocity; }

    /// Whether the particles' positions are relative to the emitter, so that they move with it.
    bool FixedParticles() const { return m_settings.fixed_particles != 0; }
    /// Whether they turn with it.
    bool RespectOrientation() const { return m_settings.respect_orientation; }
    /// Where a particle with that position is in the world.
    FcVector Transform(const FcVector& position) const;

    /// That of the dynamics plus that of the drawer.
    float Radius() const;
    float DrawRadius() const;

protected:
    FiParticleEmitter();
    /// A copy has the settings and clones of the parts. It is at the origin, and has not begun.
    FiParticleEmitter(const FiParticleEmitter& other);
    FiParticleEmitter& operator=(const FiParticleEmitter& other);

    void DefaultBegin();
    void DefaultEnd();
    /// Counts the time down and ends the dynamics when it runs out. It neither spawns nor moves particles.
    void DefaultOnTick();
    void DefaultOnDisplay();

private:
    struct sSettings {
        float time = 10;  ///< Seconds.
        int32_t fixed_particles = 0;
        bool respect_orientation = false;
    };

    struct sPlace {
        FcVector position;
        FcMatrix3x3 orientation;
        FcVector scale{1, 1, 1};
        FcVector velocity;
    };

    void CloneParts(const FiParticleEmitter& other);

    std::unique_ptr<FiParticleDynamics> m_p_dynamics;
    std::unique_ptr<FiParticleDraw> m_p_draw;
    sSettings m_settings;
    sPlace m_place;
    float m_remaining_time = 0;
};

/// The standard emitter, which has its dynamics spawn and move particles in game time.
class FcParticleEmitter : public FiParticleEmitter {
    ZELK_CLASS(FcParticleEmitter, FiParticleEmitter)

public:
    FcParticleEmitter() = default;
    explicit FcParticleEmitter(std::unique_ptr<FiParticleDynamics> dynamics);

    std::unique_ptr<FcObject> Clone() const override;
    /// Effects are not saved.
    void Serialise(FcArchive&) override {}

    void Begin() override { DefaultBegin(); }
    void End() override { DefaultEnd(); }
    void OnTick() override;
    void OnDisplay() override { DefaultOnDisplay(); }
};
