/*
 * Checks the shape of the Lagrange point icon and how distance decides whether it and the waypoint
 * icon are drawn, and how brightly. The camera looks along z from the origin, so the z of a
 * position is its depth. Drawing leaves its mark in the HUD's shared line stores and in the
 * recording device, and Clear has to empty both before each measurement.
 */
#include <set>

#include <gtest/gtest.h>

#include "game/presentation/hud/elements/NavigationIcons.h"
#include "tests/support/Graphics.h"
#include "tests/support/TestSim.h"

namespace {

/// A camera at the origin looking along z, and a sim to put icons on.
class NavigationIconsTest : public GraphicsTest {
protected:
    NavigationIconsTest() : m_sim(FiSim::Create(TestSim::WriteTemplate("ball"))) {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1.2f);
        Engine().SetClipPlanes(1, 100000);
    }
    static uint32_t Stored() { return iiHUDElement::WideLines().Count() + iiHUDElement::ThinLines().Count(); }
    void Clear() {
        // Starting a new batch of lines empties the stores; without it Stored would still count
        // the lines of the previous depth.
        iiHUDElement::BeginLines3D(0, 1, 0, 1, 0, 1, false);
        Device().Clear();
    }

    std::unique_ptr<FiSim> m_sim;
};

TEST_F(NavigationIconsTest, TheHourglassHasAWaistAndTwoUnjoinedHalves) {
    const icHUDLagrangeIcon icon;
    // Vertices come in rings of twelve, so index 36 begins ring 3, the waist.
    EXPECT_NEAR(icon.Vertices()[36].Length(), 375, 0.01f);                         // the waist
    EXPECT_NEAR(icon.Vertices()[0].Length(), std::hypot(1125.0f, 1500.0f), 0.1f);  // an end
    EXPECT_NEAR(FcVector(icon.Vertices()[12].x, icon.Vertices()[12].y, 0).Length(), 750, 0.01f);
    std::set<uint32_t> rings_joined_to_waist;
    for (const auto& [a, b] : icon.Edges()) {
        const uint32_t ring_a = a / 12;
        const uint32_t ring_b = b / 12;
        // True when exactly one end of the edge is on the waist. Edges within the waist or wholly
        // outside it are passed over, so the set holds just the rings tied to it.
        if ((ring_a == 3) != (ring_b == 3))
            rings_joined_to_waist.insert(ring_a == 3 ? ring_b : ring_a);
    }
    EXPECT_TRUE(rings_joined_to_waist.empty());
    // Edge 12 begins the lower half and edge 72 the upper one.
    EXPECT_LT(icon.Vertices()[icon.Edges()[12].first].z, 0);
    EXPECT_GT(icon.Vertices()[icon.Edges()[72].first].z, 0);
}

TEST_F(NavigationIconsTest, ALagrangePointIsDrawnOutToFiftyKilometres) {
    icHUDLagrangeIcon icon;
    // The limit itself is still drawn, one metre more is not, and a point behind the camera never
    // is.
    for (const auto& [depth, drawn] : {std::pair{50000.0f, true}, {50001.0f, false}, {-5000.0f, false}}) {
        Clear();
        icon.DrawFor(*m_sim, {0, 0, depth});
        EXPECT_EQ(Stored() > 0, drawn) << depth;
    }
    // In the object's frame: its three colours, waist first.
    Clear();
    icon.DrawFor(*m_sim, {0, 0, 8000});
    ASSERT_FALSE(Draws().empty());
    std::set<std::tuple<float, float, float>> colours;
    for (const auto& draw : Draws()) {
        for (const auto& vertex : draw.vertices)
            colours.insert({vertex.state.r, vertex.state.g, vertex.state.b});
    }
    EXPECT_TRUE(colours.contains({1, 0, 0}));
    EXPECT_TRUE(colours.contains({0, 0, 1}));
    EXPECT_TRUE(colours.contains({0.5f, 1, 0}));
}

TEST_F(NavigationIconsTest, ANearWaypointIsBrighterThanAFarOne) {
    icHUDWaypointIcon icon;
    Clear();
    icon.DrawFor(*m_sim, {0, 0, 16000});
    EXPECT_EQ(Stored(), 0u);

    // Gives the highest alpha drawn at a depth, or 0 when nothing is drawn, so the nearer icon
    // must really appear to win the comparison.
    const auto brightest = [&](float depth) {
        Clear();
        icon.DrawFor(*m_sim, {0, 0, depth});
        float most = 0;
        for (const auto& draw : Draws()) {
            for (const auto& vertex : draw.vertices)
                most = std::max(most, vertex.state.alpha);
        }
        return most;
    };
    EXPECT_GT(brightest(1000), brightest(10000));
    EXPECT_GT(iiHUDElement::WideLines().Count() + iiHUDElement::ThinLines().Count(), 0u);
}

}  // namespace
