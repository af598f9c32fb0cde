#include <gtest/gtest.h>

#include "game/presentation/hud/toolkit/HUDElement.h"
#include "tests/support/Graphics.h"

namespace {

/// A camera at the origin looking along z, with a quarter turn of view, so that the view's sides lie at x = z.
class LineBatchTest : public GraphicsTest {
protected:
    LineBatchTest() {
        Engine().SetPinholeCamera({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, std::numbers::pi_v<float> / 2);
        Engine().SetClipPlanes(1, 1000);
        Open();
    }

    static void Open(bool thin_only = false, float store_low = 0, float store_high = 2) {
        iiHUDElement::BeginLines3D(10, 110, 0.2f, 1.0f, store_low, store_high, thin_only);
    }
    static uint32_t Stored() { return iiHUDElement::WideLines().Count() + iiHUDElement::ThinLines().Count(); }
};

TEST_F(LineBatchTest, SegmentsOutOfViewAreDroppedAndThoseCrossingTheNearPlaneCut) {
    iiHUDElement::AddLine3D({0, 0, -5}, {0, 0, 0.5f}, 1, 1);    // wholly behind the near plane
    iiHUDElement::AddLine3D({0, 0, 200}, {1, 0, 300}, 1, 1);    // beyond the far depth
    iiHUDElement::AddLine3D({-50, 0, 10}, {-90, 0, 20}, 1, 1);  // left of the view at both ends, however long
    EXPECT_EQ(Stored(), 0u);

    iiHUDElement::AddLine3D({-50, 0, 20}, {50, 0, 20}, 1, 1);  // crosses the view
    EXPECT_EQ(Stored(), 1u);

    // From behind the camera to a point ahead: the near end moves onto the near plane, in the centre.
    iiHUDElement::AddLine3D({0, 0, 60}, {0, 0, -9}, 1, 1);
    ASSERT_EQ(Stored(), 2u);
    const auto& cut = iiHUDElement::WideLines().Last();
    EXPECT_NEAR(cut.near_x, 320, 0.01f);
    EXPECT_NEAR(cut.near_y, 240, 0.01f);
    // The ends were swapped, so the near end's value is the larger.
    EXPECT_GT(cut.near_value, cut.far_value);
}

TEST_F(LineBatchTest, EndsFadeWithDepthIntoTheStoreRange) {
    iiHUDElement::AddLine3D({0, 0, 5}, {0, 0, 60}, 1, 0.5f);
    ASSERT_EQ(iiHUDElement::WideLines().Count(), 1u);
    const auto& line = iiHUDElement::WideLines()[0];
    EXPECT_FLOAT_EQ(line.near_value, 2);  // nearer than the fade start: the factor is above 1 and clamps
    EXPECT_FLOAT_EQ(line.far_value, 2 * 0.5f * 0.5f);

    // With no intensity both ends get the bottom of the store range, which decides the list.
    const std::vector<std::tuple<float, float, bool>> cases{{0, 2, true}, {0.4f, 1.3f, false}};
    for (const auto& [low, high, thin] : cases) {
        Open(false, low, high);
        iiHUDElement::AddLine3D({0, 0, 20}, {0, 1, 20}, 0, 0);
        const auto& list = thin ? iiHUDElement::ThinLines() : iiHUDElement::WideLines();
        ASSERT_EQ(list.Count(), 1u) << low;
        EXPECT_FLOAT_EQ(list[0].near_value, low);
    }
}

TEST_F(LineBatchTest, ColoursAreStoredOnlyWhenTheyChange) {
    iiHUDElement::SetLineColour(FcColour::White());
    iiHUDElement::AddLine3D({0, 0, 20}, {1, 0, 20}, 1, 1);
    iiHUDElement::SetLineColour({1, 0, 0});
    iiHUDElement::SetLineColour({1, 0, 0});
    iiHUDElement::AddLine3D({0, 0, 20}, {0, 1, 20}, 1, 1);
    ASSERT_EQ(iiHUDElement::WideLines().Count(), 2u);
    EXPECT_EQ(iiHUDElement::WideLines()[0].colour, iiHUDElement::kBatchWhite);
    EXPECT_EQ(iiHUDElement::WideLines()[1].colour, 0);

    Device().Clear();
    iiHUDElement::EndLines3D();
    ASSERT_EQ(Draws().size(), 1u);  // The empty line list sends nothing.
    const auto& vertices = Draws()[0].vertices;
    ASSERT_EQ(vertices.size(), 2 * 14 * 3u);
    EXPECT_FLOAT_EQ(vertices[0].state.g, 1);
    EXPECT_FLOAT_EQ(vertices[42].state.g, 0);
    EXPECT_FLOAT_EQ(vertices[42].state.r, 1);
    // The core's corners carry the drawn alpha; the fringe fades to nothing.
    EXPECT_GT(vertices[0].state.alpha, 0.9f);
    EXPECT_FLOAT_EQ(vertices[7].state.alpha, 0);  // point 4, behind the near end
}

TEST_F(LineBatchTest, ThinBatchesDrawOnePixelLines) {
    Open(true);
    iiHUDElement::AddLine3D({0, 0, 20}, {1, 0, 20}, 1, 1);
    iiHUDElement::AddLine3D({0, 0, 20}, {0, 0, 20}, 1, 1);  // no length on the screen, but thin lines keep it
    EXPECT_EQ(iiHUDElement::WideLines().Count(), 0u);
    Device().Clear();
    iiHUDElement::EndLines3D();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].type, FcGraphicsEngine::PT_Lines);
    EXPECT_EQ(Draws()[0].vertices.size(), 4u);
}

}  // namespace
