#include <gtest/gtest.h>

#include "game/presentation/hud/elements/ReferenceGrid.h"
#include "tests/support/Graphics.h"
#include "tests/support/TestSim.h"

namespace {

/// A ball flying through empty space, seen from the origin along z.
class ReferenceGridTest : public GraphicsTest {
protected:
    ReferenceGridTest() : m_ship(FiSim::Create(TestSim::WriteTemplate("ball"))) {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, std::numbers::pi_v<float> / 2);
        Engine().SetClipPlanes(1, 1e7f);
        Device().Clear();
    }

    void Fly(const FcVector& velocity, const FcDoubleVector& position = {}) {
        m_ship->SetVelocity(velocity);
        m_ship->SetPosition(position);
        Device().Clear();
        m_grid.DrawFor(*m_ship, 1.0f / 60);
    }

    std::unique_ptr<FiSim> m_ship;
    icHUDReferenceGrid m_grid;
};

TEST_F(ReferenceGridTest, TheSpacingFollowsTheSpeedInPowersOfTen) {
    const std::vector<std::pair<float, double>> cases{
        {1, 1e3}, {100, 1e3}, {2000, 1e3}, {5100, 1e4}, {40000, 1e4}, {60000, 1e5}, {1e12f, 1e10},
    };
    for (const auto& [speed, spacing] : cases)
        EXPECT_DOUBLE_EQ(icHUDReferenceGrid::Spacing(speed), spacing) << speed;
    EXPECT_FLOAT_EQ(icHUDReferenceGrid::Brightness(100), 0.7f);
    EXPECT_FLOAT_EQ(icHUDReferenceGrid::Brightness(1000), 1);
}

TEST_F(ReferenceGridTest, AShipAtRestDrawsNothing) {
    Fly({});
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ReferenceGridTest, StreaksAreOrangeAndFadeBeyondFiveAndAHalfSpacings) {
    Fly({0, 0, 300});
    const auto& lines = iiHUDElement::WideLines();
    const auto& thin = iiHUDElement::ThinLines();
    ASSERT_GT(lines.Count() + thin.Count(), 0u);
    // Points ahead within 5.5 spacings are kept, so of the lattice's 81 columns along z, a good part is drawn.
    EXPECT_LT(lines.Count() + thin.Count(), 729u);
    EXPECT_FALSE(Draws().empty());
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].state.r, iiHUDElement::kOrange.r);
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].state.g, iiHUDElement::kOrange.g);
}

TEST_F(ReferenceGridTest, TheLatticeStaysFixedInTheWorld) {
    // Moving by a whole spacing brings another lattice point to each place, so the picture is the same.
    Fly({0, 0, 300}, {250, 0, 0});
    std::vector<std::pair<float, float>> before;
    for (const auto& line : iiHUDElement::WideLines())
        before.emplace_back(line.near_x, line.near_y);
    Fly({0, 0, 300}, {1250, 0, 0});
    std::vector<std::pair<float, float>> after;
    for (const auto& line : iiHUDElement::WideLines())
        after.emplace_back(line.near_x, line.near_y);
    ASSERT_EQ(before.size(), after.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_NEAR(before[i].first, after[i].first, 0.01f) << i;
        EXPECT_NEAR(before[i].second, after[i].second, 0.01f) << i;
    }
    // Moving by less than a spacing shifts the lattice the other way on the screen.
    Fly({0, 0, 300}, {750, 0, 0});
    ASSERT_FALSE(iiHUDElement::WideLines().IsEmpty());
    EXPECT_NE(iiHUDElement::WideLines()[0].near_x, before[0].first);
}

}  // namespace
