/*
 * Ticks an emitter by hand, a tenth of a second at a time, and checks its clock, its transform,
 * its copying and its creation from templates. Spray hands the emitter its dynamics and begins it,
 * so settings on the emitter come first.
 */
#include "engine/graphics/particles/ParticleDrawBillBoard.h"
#include "tests/engine/graphics/particles/ParticleFixture.h"

namespace {

using ParticleEmitterTest = ParticleTest;

// Age is the share of the time that is left: 1 - 0.2 / 0.25 = 0.2 after two ticks. By then 11
// births a second have come to 2.2, and a third tick would make 3.3, so a count of 2 shows that
// nothing is born once the time is up.
TEST_F(ParticleEmitterTest, StopsSpawningWhenItsTimeRunsOutAndResetBeginsAgain) {
    m_emitter.SetTime(0.25f);
    const auto& spray = Spray({{"min_birth_rate", 11}, {"max_birth_rate", 11}});
    Tick(2);
    EXPECT_NEAR(m_emitter.Age(), 0.2f, 1e-5f);
    EXPECT_TRUE(m_emitter.IsActive());

    Tick(3);
    EXPECT_EQ(m_emitter.Age(), 0);
    EXPECT_FALSE(m_emitter.IsActive());
    ASSERT_EQ(spray.ActiveParticles(), 2u);
    EXPECT_TRUE(IsNear(ParticlesOf(spray)[0].position, {0, 0, 0.5f}));

    m_emitter.Reset();
    EXPECT_EQ(spray.ActiveParticles(), 0u);
    EXPECT_EQ(m_emitter.Age(), 1);
    EXPECT_TRUE(m_emitter.IsActive());
}

TEST_F(ParticleEmitterTest, ATimeOfZeroNeverRunsOut) {
    m_emitter.SetTime(0);
    const auto& spray = Spray({});
    Tick(3);
    EXPECT_TRUE(spray.IsActive());
    EXPECT_EQ(m_emitter.Age(), 0);
    m_emitter.End();
    EXPECT_TRUE(m_emitter.IsActive());
}

// The two settings work apart: one adds the position, the other applies the turn. The scale of 2
// shows in neither.
TEST_F(ParticleEmitterTest, TransformFollowsTheTwoSettings) {
    const struct {
        int32_t fixed;
        bool oriented;
        FcVector expected;
    } cases[] = {{0, false, {1, 0, 0}}, {0, true, {0, 1, 0}}, {1, false, {1, 0, 5}}, {1, true, {0, 1, 5}}};

    m_emitter.SetTransform({0, 0, 5}, kXToY, {2, 2, 2}, {});
    for (const auto& c : cases) {
        m_emitter.SetProperties({{"fixed_particles", c.fixed}, {"respect_orientation", c.oriented}});
        EXPECT_EQ(m_emitter.Transform({1, 0, 0}), c.expected);
    }
}

TEST_F(ParticleEmitterTest, CopiesHaveTheirOwnParts) {
    Spray({});
    DrawWith<FcParticleDrawBillBoard>({{"scale_on_death", 3}});
    m_emitter.SetTransform({0, 0, 5}, {}, {1, 1, 1}, {});
    FcParticleEmitter copied(m_emitter);
    FcParticleEmitter assigned;
    assigned = m_emitter;
    // Replacing the source destroys its parts, so a copy that still pointed to them would fail
    // below.
    m_emitter = FcParticleEmitter();

    EXPECT_EQ(copied.Position(), FcVector());
    EXPECT_EQ(assigned.Position(), FcVector(0, 0, 5));
    for (const FcParticleEmitter* emitter : {&copied, &assigned}) {
        EXPECT_EQ(emitter->Dynamics()->Emitter(), emitter);
        EXPECT_EQ(emitter->Draw()->Emitter(), emitter);
        EXPECT_EQ(emitter->Radius(), 3);
    }
}

TEST_F(ParticleEmitterTest, ATemplateMustMakeTheRightPart) {
    WriteTemplate("emitter", "FcParticleEmitter", "time=0");
    EXPECT_TRUE(FiParticleEmitter::Create("ini:/emitter")->Eternal());
    EXPECT_EQ(FiParticleDraw::Create("ini:/emitter"), nullptr);
    EXPECT_EQ(FiParticleDynamics::Create("ini:/emitter"), nullptr);
    EXPECT_EQ(FiParticleEmitter::Create("ini:/missing"), nullptr);
}

}  // namespace
