/*
 * Checks that particles shift against a move of the active world's graphics focus unless
 * fixed_particles is set.
 */
#include "engine/sim/world/World.h"
#include "tests/engine/graphics/particles/ParticleFixture.h"

using WorldParticlesTest = ParticleTest;

TEST_F(WorldParticlesTest, FreeParticlesStayPutWhenTheGraphicsFocusMoves) {
    for (const bool fixed : {false, true}) {
        m_emitter.SetProperty("fixed_particles", fixed);
        // With no speed, only the focus can displace a particle.
        auto& spray = Spray({{"min_birth_rate", 11}, {"max_birth_rate", 11}, {"min_speed", 0}, {"max_speed", 0}});
        Tick();

        FcWorld world;
        world.SetAsActiveWorld();
        world.SetGraphicsFocus({100, 0, 0});
        // Only this step counts, not the jump to 100: free particles go from 0 to -3.
        world.SetGraphicsFocus({103, 0, 0});
        spray.Update(0);
        EXPECT_EQ(ParticlesOf(spray).at(0).position.x, fixed ? 0 : -3);
    }
}
