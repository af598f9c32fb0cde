#include <gtest/gtest.h>

#include "game/presentation/hud/elements/Contrails.h"
#include "tests/game/support/HUDFixture.h"

namespace {

/// Fighters ahead of the player's, trailed frame by frame of a tenth of a second.
class ContrailsTest : public HUDFixture {
protected:
    void Frames(int count, std::initializer_list<icShip*> sensed) {
        for (int i = 0; i < count; ++i) {
            Sense(sensed);
            UpdateContacts();
            m_contrails.UpdateFor(hud, player, 0.1f);
        }
    }
    size_t Trailed() const {
        return size_t(std::ranges::count_if(m_contrails.Trails(), [](const auto& trail) { return trail.sim != 0; }));
    }

    /// The trail of that ship; the sole contact is also the list's target, so it may take any slot.
    const icHUDContrails::sTrail* TrailOf(const icShip& ship) const {
        for (const auto& trail : m_contrails.Trails()) {
            if (trail.sim == ship.ID())
                return &trail;
        }
        return nullptr;
    }

    icShip& m_fast = SpawnShip("ini:/ships/fighter", {0, 0, 500});
    icShip& m_slow = SpawnShip("ini:/ships/fighter", {100, 0, 600});
    icShip& m_target = SpawnShip("ini:/ships/fighter", {-100, 0, 700});
    icHUDContrails m_contrails;
};

TEST_F(ContrailsTest, FastContactsAreTrailedAndTheTargetTakesTheFirstSlot) {
    m_fast.SetVelocity({0, 0, 60});
    m_slow.SetVelocity({0, 0, 49});
    m_target.SetVelocity({80, 0, 0});
    Sense({&m_fast, &m_slow, &m_target});
    contacts.TargetSim(m_target.ID());
    Frames(10, {&m_fast, &m_slow, &m_target});
    EXPECT_EQ(Trailed(), 2u);
    EXPECT_EQ(m_contrails.Trails()[0].sim, m_target.ID());
    EXPECT_EQ(m_contrails.Trails()[1].sim, m_fast.ID());
    EXPECT_GE(m_contrails.Trails()[0].count, 2u);
    EXPECT_FLOAT_EQ(m_contrails.Trails()[0].width, 10);

    Device().Clear();
    m_contrails.DrawFor(hud, 0.1f);
    EXPECT_FALSE(Draws().empty());
}

TEST_F(ContrailsTest, ATrailWhoseShipSlowsFadesForTwoSecondsAndIsFreed) {
    m_fast.SetVelocity({0, 0, 60});
    Frames(5, {&m_fast});
    ASSERT_EQ(Trailed(), 1u);
    m_fast.SetVelocity({0, 0, 10});
    Frames(1, {&m_fast});
    ASSERT_NE(TrailOf(m_fast), nullptr);
    EXPECT_TRUE(TrailOf(m_fast)->lost);
    Frames(19, {&m_fast});
    EXPECT_EQ(Trailed(), 1u);
    Frames(3, {&m_fast});
    EXPECT_EQ(Trailed(), 0u);
}

TEST_F(ContrailsTest, FarContactsAreNotTrailed) {
    m_fast.SetVelocity({0, 0, 60});
    m_fast.SetPosition({0, 0, 60000});
    Frames(3, {&m_fast});
    EXPECT_EQ(Trailed(), 0u);
}

TEST_F(ContrailsTest, PointsFadeOutOverTheRing) {
    m_fast.SetVelocity({0, 0, 60});
    Frames(1, {&m_fast});
    ASSERT_NE(TrailOf(m_fast), nullptr);
    const auto& trail = *TrailOf(m_fast);
    ASSERT_EQ(trail.count, 1u);
    EXPECT_FLOAT_EQ(trail.points[0].intensity, 0.7f);
    Frames(10, {&m_fast});
    EXPECT_NEAR(trail.points[0].intensity, 0.7f - 1.0f * icHUDContrails::kFadePerSecond, 1e-4f);
    EXPECT_LE(trail.count, icHUDContrails::kPoints);
}

TEST_F(ContrailsTest, ATrailFadesFromTheShipBackToItsOldestPoint) {
    // The fast ship crosses the view 500 m ahead while the player targets the slow one, which is not trailed.
    m_fast.SetVelocity({60, 0, 0});
    Sense({&m_fast, &m_slow});
    contacts.TargetSim(m_slow.ID());
    for (int i = 0; i < 10; ++i) {
        m_fast.SetPosition(m_fast.Position() + FcDoubleVector(6, 0, 0));
        Frames(1, {&m_fast, &m_slow});
    }
    Device().Clear();
    m_contrails.DrawFor(hud, 0.1f);

    ASSERT_FALSE(Draws().empty());
    float faintest = 1;
    float brightest = 0;
    for (const auto& vertex : Draws()[0].vertices) {
        if (vertex.state.alpha > 0) {
            faintest = std::min(faintest, vertex.state.alpha);
            brightest = std::max(brightest, vertex.state.alpha);
        }
    }
    // Lines dim with depth: at 500 m of 50 km they keep 0.99. The line to the ship ends at the fresh 0.7; the
    // first sample, taken in the first frame, has faded for the nine since.
    const float depth = 1 - 500 / icHUDContrails::kDeepest;
    EXPECT_NEAR(brightest, icHUDContrails::kFreshIntensity * depth, 1e-4f);
    EXPECT_NEAR(faintest, (icHUDContrails::kFreshIntensity - 0.9f * icHUDContrails::kFadePerSecond) * depth, 1e-4f);
}

}  // namespace
