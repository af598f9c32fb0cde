/*
 * Steps particle dynamics in ticks of a tenth of a second and checks births, movement and deaths.
 * Spray installs dynamics with given settings on the fixture's emitter, Tick advances them, and
 * ParticlesOf reads the particles back. Burst makes the number of births exact, which lets other
 * tests study a known set. Random values are checked by replaying the same seed, so the order of
 * the draws is part of what is tested.
 */
#include <gmock/gmock.h>

#include "engine/utils/maths/Random.h"
#include "tests/engine/graphics/particles/ParticleFixture.h"

namespace {

using ParticleDynamicsTest = ParticleTest;

/// Spawns that many in the first tick and no more.
FcObject::FtValueMap Burst(int32_t count, FcObject::FtValueMap settings = {}) {
    // The rate asks for 1000 births in the first tick, so max_particles sets the number for counts
    // up to that. These keys replace any that the caller passed.
    settings["min_birth_rate"] = settings["max_birth_rate"] = 10000;
    settings["max_particles"] = count;
    settings["once"] = true;
    return settings;
}

TEST_F(ParticleDynamicsTest, CarriesFractionsOfABirthOverAndFollowsItsChannel) {
    auto& spray = Spray({{"min_birth_rate", 8}, {"max_birth_rate", 8}, {"channel", "Thrust"}});
    spray.AttachSceneNode(&Scene());
    Scene().AddChannel("thrust", 0.45f);

    std::vector<uint32_t> counts;
    for (int i = 0; i < 6; ++i) {
        Tick();
        counts.push_back(spray.ActiveParticles());
    }
    // The channel scales 8 births a second to 3.6, or 0.36 a tick. The running sum is 0.36, 0.72,
    // 1.08, 1.44, 1.8 and 2.16, whose whole parts are the counts.
    EXPECT_THAT(counts, testing::ElementsAre(0, 0, 1, 1, 1, 2));
}

TEST_F(ParticleDynamicsTest, OnceSpawnsItsNumberAndThenEnds) {
    auto& spray = Spray(Burst(20));
    Tick();
    // The tick that spawns the last particle leaves the dynamics active; the next one ends them,
    // though the particles live on.
    EXPECT_TRUE(spray.IsActive());
    Tick();
    EXPECT_FALSE(spray.IsActive());
    EXPECT_EQ(spray.ActiveParticles(), 20u);

    // With "once" the limit counts births since Begin, not living particles, so 20 more join the
    // 20 still alive.
    spray.Begin();
    Tick();
    EXPECT_EQ(spray.ActiveParticles(), 40u);
}

TEST_F(ParticleDynamicsTest, CapacityComesInWholeBlocks) {
    // A block holds 78 particles and the wanted number is rounded down to whole blocks: 200 gives
    // two. At least one and at most 1024 blocks are used.
    for (const auto& [wanted, capacity] : {std::pair{20, 78u}, {200, 156u}, {-500, 78u}, {INT32_MAX, 1024 * 78u}}) {
        const auto& spray = Spray({{"min_birth_rate", 1e6f}, {"max_birth_rate", 1e6f}, {"max_particles", wanted}});
        Tick(2);
        EXPECT_EQ(ParticlesOf(spray).size(), capacity);
    }
}

TEST_F(ParticleDynamicsTest, OnlyFreeParticlesInheritTheEmittersPlaceAndVelocity) {
    for (const bool fixed : {false, true}) {
        m_emitter.SetProperty("fixed_particles", fixed);
        const auto& spray = Spray(Burst(1, {{"min_speed", 5}, {"max_speed", 5}, {"motion_blurred", true}}));
        m_emitter.SetTransform({0, 0, 4}, kZToX, {1, 3, 2}, {0, 10, 0});
        Tick(2);

        const FcParticleBasic particle = ParticlesOf(spray).at(0);
        // The speed of 5 is multiplied by the largest scale, 3, and turned onto x, which makes 1.5
        // a tick for both kinds. The free particle also starts at z = 4 and gains 1 a tick in y
        // from the emitter's velocity.
        EXPECT_TRUE(IsNear(particle.previous_position, fixed ? FcVector(1.5f, 0, 0) : FcVector(1.5f, 1, 4)));
        EXPECT_TRUE(IsNear(particle.position, fixed ? FcVector(3, 0, 0) : FcVector(3, 2, 4)));
        EXPECT_FLOAT_EQ(spray.Radius(), particle.position.Length());
    }

    // Without motion blur the previous position is never written.
    m_emitter.SetProperty("fixed_particles", false);
    const auto& sharp = Spray(Burst(1));
    m_emitter.SetTransform({0, 0, 4}, kZToX, {1, 3, 2}, {0, 10, 0});
    Tick(2);
    EXPECT_EQ(ParticlesOf(sharp).at(0).previous_position, FcVector());
}

TEST_F(ParticleDynamicsTest, DrawsItsRandomValuesInAFixedOrderAndACloneDoesToo) {
    FnRandom::SetSeed(7);
    FnRandom::Draw();  // The birth rate.
    // These draws must stay in the order in which the dynamics make them, or each later value
    // shifts. The limits are the settings below in radians, with 1 as the lower bound where none
    // is set.
    const float heading = FnRandom::CentreWeighted(-kPi / 6, kPi / 6);
    const float pitch = FnRandom::CentreWeighted(-kPi / 6, kPi / 6);
    const float speed = FnRandom::CentreWeighted(1, 9);
    const float spin = FnRandom::CentreWeighted(-kHalfPi, kHalfPi);
    const float life = FnRandom::CentreWeighted(1, 4);
    const FcVector direction = FcMatrix3x3(FcUnitQuaternion::FromEulerAngles(heading, pitch, 0)).Forward();

    const auto& original =
        Spray(Burst(1, {{"cone_angle", 30}, {"max_speed", 9}, {"angular_velocity", 90}, {"max_lifetime", 4}}));
    // The clone is made before the original is replaced. Seeding comes after that and right before
    // the tick, so nothing else uses up a random value.
    m_emitter.SetDynamics(FClone(original));
    m_emitter.Begin();
    const uint32_t serial = FcParticleBasic::m_next_serial;
    FnRandom::SetSeed(7);
    Tick();

    const FcParticleBasic particle = ParticlesOf(*m_emitter.Dynamics()).at(0);
    EXPECT_TRUE(IsNear(particle.velocity, direction * speed));
    EXPECT_NEAR(particle.rotation, spin * 10.1f, 1e-4f);
    // The tick that spawns a particle also ages it by 0.1.
    EXPECT_NEAR(particle.life, life - 0.1f, 1e-5f);
    EXPECT_EQ(particle.serial, serial);
    EXPECT_EQ(FcParticleBasic::m_next_serial, serial + 1);
}

TEST_F(ParticleDynamicsTest, ExactlyThoseWhoseLifeRunsOutGo) {
    auto& spray = Spray(Burst(156, {{"min_lifetime", 1}, {"max_lifetime", 3}}));
    Tick();
    FcParticleDynamics before;
    // A snapshot to predict from, since Update changes the particles in place.
    before = *FCast<FcParticleDynamics>(&spray);
    spray.Update(2);

    std::vector<std::pair<uint32_t, float>> expected;
    for (const FcParticleBasic& particle : ParticlesOf(before)) {
        // A particle with exactly 2 left survives with a life of 0.
        if (particle.life >= 2)
            expected.emplace_back(particle.serial, particle.life - 2);
    }
    std::vector<std::pair<uint32_t, float>> alive;
    for (const FcParticleBasic& particle : ParticlesOf(spray))
        alive.emplace_back(particle.serial, particle.life);
    // Guards against a comparison of two empty or tiny lists.
    EXPECT_GT(alive.size(), 30u);
    // Order is left open, as removal may move particles about.
    EXPECT_THAT(alive, testing::UnorderedElementsAreArray(expected));

    // At most 3 - 0.1 - 2 = 0.9 of life is left, so a second step of 2 clears them all.
    spray.Update(2);
    EXPECT_EQ(spray.ActiveParticles(), 0u);
    EXPECT_EQ(spray.Radius(), 0);
}

}  // namespace
