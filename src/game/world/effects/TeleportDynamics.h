#pragma once

#include <vector>

#include "engine/graphics/particles/ParticleBlock.h"
#include "engine/graphics/particles/ParticleDynamics.h"

/// A cloud of flakes in a shell round the viewer. They stay put in the world as the viewer moves, die when the
/// viewer comes within five units or leaves them beyond the shell, and are born again ahead of the motion, or all
/// round after a sharp turn or a jump. The shell's radius is where a flake of the draw's radius shrinks to about a
/// pixel, so it goes with icCornflakeDraw.
///
/// A record's words: the alpha, the position relative to the graphics focus, unused, 0, the spin angle and speed.
class icTeleportDynamics : public FiParticleDynamics {
    ZELK_CLASS(icTeleportDynamics, FiParticleDynamics)

public:
    /// Beyond this a move in one frame is a jump that empties the cloud and leaves it empty.
    static constexpr float kLongestRefill = 2000;

    icTeleportDynamics() = default;
    /// A copy has the settings alone.
    icTeleportDynamics(const icTeleportDynamics& other);

    std::unique_ptr<FcObject> Clone() const override;
    void OnPropertiesChanged() override;

    const std::vector<FcParticleBlock>& Blocks() const { return m_blocks; }
    int32_t MaxParticles() const { return m_max_particles; }

    void Begin() override;
    void End() override { m_active = false; }
    void Reset() override {}
    bool IsActive() const override { return m_active; }

    void Spawn() override;
    void Update(float seconds) override;
    void OnDisplay(FiParticleDraw& draw) const override;

    uint32_t ActiveParticles() const override;
    float Radius() const override { return m_shell_radius; }

private:
    /// A place for a new particle, for a viewer at that speed whose motion is opposite `away`.
    FcVector SpawnPosition(float speed, const FcVector& away) const;
    /// How many to bear in this batch, and the speed they are born for; false for none.
    bool ChooseBirths(const FcVector& shift, float seconds, float& births, float& speed);

    float m_min_birth_rate = 1;
    float m_max_birth_rate = 1;
    int32_t m_max_particles = 20;
    float m_angular_velocity = 0;  ///< Degrees a second as set, radians once the settings are applied.

    bool m_active = false;
    float m_countdown = 0;
    float m_births = 0;
    float m_accumulator = 0;
    float m_rate = 0;
    FcVector m_accumulated_shift;
    FcVector m_previous_forward;  ///< Of the camera, at the last batch.
    float m_shell_radius = 0;
    std::vector<FcParticleBlock> m_blocks;
};
