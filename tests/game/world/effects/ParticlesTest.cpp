/*
 * Checks the two particle effects with dynamics of their own: a swarm that follows an attractor
 * and a cloud of flakes that depends on the viewer's movement. Each test writes templates for
 * dynamics and drawing, builds an emitter node from them and renders frames of a tenth of a
 * second. The swarm is steered by a channel, the cloud by moving the graphics focus of the active
 * world. Births are owed at a rate and happen while more than one is owed, so counts may lag by
 * one.
 */
#include "engine/graphics/particles/ParticleEmitter.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/world/effects/AlienSwarmAvatar.h"
#include "game/world/effects/AlienSwarmDynamics.h"
#include "game/world/effects/CornflakeDraw.h"
#include "game/world/effects/TeleportDynamics.h"
#include "tests/support/Scenes.h"

namespace {

/// Emitter nodes that show their dynamics.
struct Swarm : icAlienSwarmAvatar {
    // The cast result is dereferenced unchecked, so the node must have been given swarm dynamics
    // by its template.
    icAlienSwarmDynamics& Dynamics() { return *FCast<icAlienSwarmDynamics>(Emitter()->Dynamics()); }
};

struct Cloud : FcParticleEmitterNode {
    icTeleportDynamics& Dynamics() { return *FCast<icTeleportDynamics>(Emitter()->Dynamics()); }
};

/// Frames last a tenth of a second. Each effect is an emitter node in the scene, made from templates.
class ParticlesTest : public SceneTest {
protected:
    ParticlesTest() {
        WriteFile("sfx/emitter.ini", "[Class]\r\nname = FcParticleEmitter\r\n[Properties]\r\ntime = 0\r\n");
        m_world.SetAsActiveWorld();
        m_world.SetGraphicsFocus({});
    }
    ~ParticlesTest() override { FcWorld::m_p_active_world = nullptr; }

    template <typename Node = FcParticleEmitterNode>
    Node& Emitter(const std::string& dynamics, const std::string& draw) {
        // Each call overwrites the same two files, so they describe the node that was made last.
        WriteFile("sfx/dynamics.ini", "[Class]\r\n" + dynamics);
        WriteFile("sfx/draw.ini", "[Class]\r\n" + draw);
        auto& node = Add<Node>({0, 0, 10});
        node.SetProperties({{"emitter", FcString("ini:/sfx/emitter")},
                            {"dynamics", FcString("ini:/sfx/dynamics")},
                            {"draw", FcString("ini:/sfx/draw")}});
        return node;
    }

    // Moves add up, since the world takes an absolute focus.
    void MoveViewer(const FcVector& by) {
        m_focus += FcDoubleVector(by);
        m_world.SetGraphicsFocus(m_focus);
    }

    FcWorld m_world;
    FcDoubleVector m_focus;
};

TEST_F(ParticlesTest, TheSwarmGrowsByItsRateToOneBlockAndAZeroChannelStopsIt) {
    auto& swarm = Emitter<Swarm>(
        "name = icAlienSwarmDynamics\r\n[Properties]\r\nmin_birth_rate = 20\r\nmax_birth_rate = 20\r\n"
        "min_death_age = 2\r\nmax_death_age = 2\r\nangular_velocity = 0.05\r\nchannel = hive\r\n",
        "name = icAlienSwarmDraw\r\n[Properties]\r\ncolours[] = (0, 1, 0)\r\ncolour_positions[] = 0\r\n");
    swarm.SetScale({4, 4, 4});
    auto& dynamics = swarm.Dynamics();
    // The channel exists with value 0 before the first frame, so nothing is born and no births are
    // saved up for later.
    swarm.AddChannel("hive", 0);
    RenderFrames(3);
    EXPECT_EQ(dynamics.ActiveParticles(), 0u);
    EXPECT_EQ(dynamics.Countdown(), 0);

    swarm.SetChannelValue("hive", 1);
    RenderFrames(3);  // Two a frame; a birth needs more than one owed, so one is kept back.
    // Three frames at 20 a second owe six, of which five are born.
    EXPECT_EQ(dynamics.ActiveParticles(), 5u);
    EXPECT_FLOAT_EQ(dynamics.AttractorScale(), 0.2f);
    // Two a frame for 60 frames is far more than the swarm may hold, so the count has to stop at
    // the cap.
    RenderFrames(60);
    EXPECT_EQ(dynamics.ActiveParticles(), icAlienSwarmDynamics::kCap);
    ASSERT_EQ(dynamics.Mirrors().Count(), icAlienSwarmDynamics::kCap);
    for (uint32_t i = 0; i < dynamics.Points().Count(); ++i) {
        const FcParticleBasic& point = static_cast<const icAlienSwarmDynamics&>(dynamics).Points().begin()[i];
        // Each particle has a mirror image through the origin, at the same index.
        EXPECT_EQ(dynamics.Mirrors().begin()[i].position, -point.position);
        EXPECT_GE(point.previous_position.x, 0);
        EXPECT_LE(point.previous_position.x, 1);
    }
    EXPECT_GT(dynamics.Radius(), 0);
    EXPECT_FALSE(Draws().empty());
}

TEST_F(ParticlesTest, ARunawayOrUndefinedStateIsReseededAndALongFrameTakesTheStepOfAShortOne) {
    auto& swarm =
        Emitter<Swarm>("name = icAlienSwarmDynamics\r\n[Properties]\r\nmin_birth_rate = 30\r\nmax_birth_rate = 30\r\n",
                       "name = icAlienSwarmDraw\r\n");
    auto& dynamics = swarm.Dynamics();
    RenderFrames(2);
    ASSERT_GE(dynamics.ActiveParticles(), 3u);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The velocity field carries the attractor's state. One state is far outside its usual range,
    // one is undefined and one is sound, and after a single update all three must be finite and
    // bounded.
    dynamics.Points()[0].velocity = {100, 0, 0};
    dynamics.Points()[1].velocity = {nan, 0, 0};
    dynamics.Points()[2].velocity = {1, 1, 1};
    dynamics.Update(0.1f);
    for (uint32_t i = 0; i < 3; ++i) {
        const FcVector& state = dynamics.Points()[i].velocity;
        EXPECT_TRUE(std::isfinite(state.x) && std::abs(state.x) < 60) << i;
    }

    uint32_t steps = 0;
    const FcVector far = icAlienSwarmDynamics::Integrate({1, 1, 1}, 0.0253f, steps);
    EXPECT_LE(steps, 34u);
    EXPECT_NE(far, FcVector(1, 1, 1));
    dynamics.Points()[0].velocity = dynamics.Points()[1].velocity = {1, 1, 1};
    dynamics.Points()[0].rotation = dynamics.Points()[1].rotation = 2;
    dynamics.Update(6);
    const FcVector after_long = dynamics.Points()[0].velocity;
    // The state goes back to the same start, so both updates can give equal results only if six
    // seconds are cut to the step that one second takes.
    dynamics.Points()[0].velocity = {1, 1, 1};
    dynamics.Update(1);
    EXPECT_EQ(dynamics.Points()[0].velocity, after_long);
    // Drawn along z, y, x.
    EXPECT_EQ(dynamics.Points()[0].position.x, after_long.z * dynamics.AttractorScale());
}

TEST_F(ParticlesTest, TheCloudReservesWholeBlocksAndConvertsItsSpin) {
    icTeleportDynamics dynamics;
    // Blocks hold 78 particles: 20 is rounded up to one block, 100 to two.
    for (const auto& [wanted, reserved] : {std::pair{20, 78}, {100, 156}}) {
        dynamics.SetProperties({{"max_particles", wanted}, {"angular_velocity", 90.0f}});
        EXPECT_EQ(dynamics.MaxParticles(), reserved);
        EXPECT_EQ(dynamics.Property("max_particles").Int(), reserved);
    }
    EXPECT_FLOAT_EQ(dynamics.Property("angular_velocity").Float(), kHalfPi);
    const auto copy = FClone(dynamics);
    // The property is set in degrees but reads back in radians. A copy must not convert it a
    // second time, which would turn 1.57 into about 0.027.
    EXPECT_NEAR(copy->Property("angular_velocity").Float(), kHalfPi, 1e-5);

    // A turn has 256 steps. Slightly below zero wraps to the last step, 255, and slightly past a
    // full turn wraps to 0. The second argument selects the run of 256: here 5 gives the second
    // and 0 the first.
    EXPECT_EQ(icCornflakeDraw::RotationIndex(-0.01f, 5), 255u + 256);
    EXPECT_EQ(icCornflakeDraw::RotationIndex(kTwoPi + 0.01f, 0), 0u);
}

TEST_F(ParticlesTest, FlakesAreBornInBatchesAsTheViewerMovesAndAJumpRefillsOrEmptiesTheCloud) {
    auto& cloud = Emitter<Cloud>(
        "name = icTeleportDynamics\r\n[Properties]\r\nmin_birth_rate = 50\r\nmax_birth_rate = 50\r\n"
        "max_particles = 100\r\n",
        "name = icCornflakeDraw\r\n");
    icTeleportDynamics& flakes = cloud.Dynamics();
    RenderFrames(3);
    EXPECT_EQ(flakes.ActiveParticles(), 0u) << "a still viewer";

    MoveViewer({0, 0, 3});
    RenderFrames();
    EXPECT_EQ(flakes.ActiveParticles(), 0u) << "not far enough for a batch";
    MoveViewer({0, 0, 3});
    RenderFrames();
    // The first batch counts as a sharp turn: four tenths of the cloud.
    EXPECT_EQ(flakes.ActiveParticles(), 62u);

    MoveViewer({1500, 0, 0});
    RenderFrames();
    // All but the one that a birth must leave owed.
    EXPECT_GE(flakes.ActiveParticles(), 155u);
    // The 156 places are two blocks of 78, and two draws are expected.
    EXPECT_EQ(Draws().size(), 2u);
    // This jump lies beyond the distance up to which the cloud is refilled, so it is emptied
    // instead.
    MoveViewer({2100, 0, 0});
    RenderFrames();
    EXPECT_EQ(flakes.ActiveParticles(), 0u);
}

}  // namespace
