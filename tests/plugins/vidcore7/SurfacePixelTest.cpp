/*
 * Draws small scenes with the real device and checks the colours that reach the back buffer:
 * blending, lights, fog, depth, clipping and texture coordinates. The fixture looks along z with a
 * right angle of view and a light from behind the camera, and tests replace what they need to. As
 * the view reaches as far sideways as ahead, a wall whose half side equals its depth fills the 64
 * by 64 pixels exactly. That makes the expected colours and pixel counts easy to work out by hand.
 */
#include "tests/plugins/vidcore7/PixelTest.h"
#include "tools/writers/ZTEXWriter.h"

namespace {

using cLayer = FiShader::cLayer;
using enum FiShader::cLayer::eOperator;

class SurfacePixelTest : public PixelTest {
protected:
    // The base class has started the screen by now, so camera and light can be set here for all
    // the tests.
    SurfacePixelTest() {
        LookAhead();
        UseHeadLight();
    }

    /// The middle pixel of a wall that fills the view.
    static uint32_t WallColour(const std::vector<cLayer>& layers, float shader_alpha = 1) {
        // Two cells a side put a vertex in the very middle of the wall, straight ahead of the
        // camera.
        const std::unique_ptr<FiSurface> wall = MakeWall(10, 10, layers, 2);
        wall->Shader()->SetAlpha(shader_alpha);
        return FrameOf(*wall).Middle();
    }
};

TEST_F(SurfacePixelTest, EachPatternGivesItsColourAsAFirstAndAsALaterPass) {
    const FcColour tint(0.8f, 0.4f, 0.2f);
    const sTexture grey = PlainTexture(0x808080);
    const cLayer highlight = MakeLayer(OP_Specular, tint, 0.5f, grey);
    struct Case {
        const char* pattern;
        std::vector<cLayer> layers;
        uint32_t alone;       ///< On blue, which it must hide.
        uint32_t over_grey;   ///< After a pass of 0x666666.
        uint32_t half_alpha;  ///< Alone, on blue, in a shader of opacity 0.5.
    };
    // In the row "R", half of the tint over 0x666666 gives a red of 0.4 * 0.5 + 0.8 * 0.5 = 0.6,
    // or 0x99. In a shader of half opacity the two opacities multiply to 0.25, so blue is 0.8 *
    // 0.75 + 0.2 * 0.25 = 0.65, or 0xA6. An added layer shows its full tint when alone, but adds
    // only half of it as a later pass. Modulate heeds neither opacity.
    const Case cases[] = {
        {"A", {MakeLayer(OP_Add, tint, 0.5f)}, 0xCC6633, 0xCC9980, 0x331AD9},
        {"M", {MakeLayer(OP_Modulate, tint, 0.5f)}, 0, 0x522914, 0x000029},
        {"R", {MakeLayer(OP_Blend, tint, 0.5f)}, 0x66331A, 0x99664C, 0x331AA6},
        {"At", {MakeLayer(OP_Add, tint, 0.5f, grey)}, 0x66331A, 0x998073, 0x1A0DD2},
        {"Mt", {MakeLayer(OP_Modulate, tint, 0.5f, grey)}, 0, 0x29140A, 0x000014},
        {"Rt", {MakeLayer(OP_Blend, tint, 0.5f, grey)}, 0x66331A, 0x664D40, 0x1A0D9F},
        {"Dt", {MakeLayer(OP_Decal, tint, 0.5f, grey)}, 0x66331A, 0x664D40, 0x1A0D9F},
        {"St", {highlight}, 0x66331A, 0x998073, 0x331AD9},
        {"StM", {highlight, MakeLayer(OP_Modulate, {1, 0.5f, 0}, 0.5f)}, 0xCC3300, 0x997366, 0x330DCC},
        {"StMt",
         {highlight, MakeLayer(OP_Modulate, {1, 1, 1}, 0.5f, PlainTexture(0xFF8000))},
         0xCC3300,
         0x997366,
         0x330DCC},
    };
    Device().SetClearColour({0, 0, 0.8f});
    for (const Case& c : cases) {
        std::vector<cLayer> later = c.layers;
        // A glow of 0.4 needs no light and fills the first pass with 0x666666, which turns the
        // layers under test into later passes.
        later.insert(later.begin(), GlowLayer({0.4f, 0.4f, 0.4f}));
        EXPECT_THAT(WallColour(c.layers), IsAbout(c.alone)) << c.pattern;
        EXPECT_THAT(WallColour(later), IsAbout(c.over_grey)) << c.pattern;
        EXPECT_THAT(WallColour(c.layers, 0.5f), IsAbout(c.half_alpha)) << c.pattern;
    }
}

TEST_F(SurfacePixelTest, InvisibleShadersAndLayersAreSkipped) {
    Device().SetClearColour({0, 0, 1});
    // An opacity this close to zero counts as none, so only the clear colour is left.
    EXPECT_EQ(WallColour({GlowLayer({1, 0, 0})}, 5e-7f), 0x0000FFu);
    // A layer with no opacity is passed over without hiding the one after it.
    EXPECT_EQ(WallColour({MakeLayer(OP_Blend, {0, 1, 0}, 0), GlowLayer({1, 0, 0})}), 0xFF0000u);

    const std::unique_ptr<FiShader> green = MakeShader({GlowLayer({0, 1, 0})});
    FiSurface::SetGlobalShader(green.get());
    EXPECT_EQ(WallColour({GlowLayer({1, 0, 0})}), 0x00FF00u);
    // The global shader takes the place of each surface's own and is held by a plain pointer, so
    // it must be cleared before `green` goes out of scope.
    FiSurface::SetGlobalShader(nullptr);
}

TEST_F(SurfacePixelTest, FirstBatchIsLitAndSeenAsItsCallerAsked) {
    Engine().ClearLights();
    // The chosen point is 510 away from all three lights. Blue reaches only 400 and drops out,
    // while red and green add up to yellow. The list of lights still holds three afterwards.
    Engine().AddLight({.m_colour = {0, 0, 1}, .m_position = {0, 0, -500}, .m_range = 400});
    Engine().AddLight({.m_colour = {1, 0, 0}, .m_position = {0, 0, -500}, .m_range = 1000});
    Engine().AddLight({.m_colour = {0, 1, 0}, .m_position = {0, 0, -500}, .m_range = 1000});
    Engine().ActivateLightsNear({0, 0, 10}, 1);
    const Picture picture = FrameOf(*MakeWall(5, 10, {MakeLayer(OP_Add)}));
    // A half side of 5 at a depth of 10 covers half the view each way: 32 by 32 pixels around the
    // middle, from 16 to 47.
    EXPECT_EQ(picture.Covered(), "16,16 to 47,47: 1024");
    EXPECT_EQ(picture.Middle(), 0xFFFF00u);
    EXPECT_EQ(Engine().Lights().m_count, 3u);
}

TEST_F(SurfacePixelTest, LightsAddByAngleWithoutFadingAndAreClampedLast) {
    // The first light meets the wall at a cosine of 3 / 5, and 0.5 * 0.6 = 0.3 is 0x4C. In the
    // third, red is 1.5 * 0.5 = 0.75, or 0xBF; clamping the light before the tint would give 0x80.
    // The point lights are 1000 away: a range of 1001 still gives full strength and 999 gives
    // nothing. A light of the unknown type 3 is ignored.
    const std::pair<sLight, uint32_t> cases[] = {
        {{.m_type = LT_Directional, .m_direction = {0, 4, 3}}, 0x4C4C4C},
        {{.m_type = LT_Distant, .m_direction = {0, 0, -1}}, 0},
        {{.m_type = LT_Distant, .m_colour = {1.5f, 4, 0}, .m_direction = {0, 0, 1}}, 0xBFFF00},
        {{.m_type = LT_Point, .m_position = {0, 0, -990}, .m_range = 1001}, 0x808080},
        {{.m_type = LT_Point, .m_position = {0, 0, -990}, .m_range = 999}, 0},
        {{.m_type = 3, .m_direction = {0, 0, 1}}, 0},
    };
    for (const auto& [light, expected] : cases) {
        UseLight(light);
        EXPECT_THAT(WallColour({MakeLayer(OP_Add, FcColour::Grey())}), IsAbout(expected));
    }
}

TEST_F(SurfacePixelTest, NormalsStayAtRightAnglesToAStretchedSurface) {
    // A slope of 45 degrees, stretched to rise 4 in 3.
    const auto slope = [](float u, float v) {
        return sMeshVertex{{2 * u - 1, 1 - 2 * v, 2 * u + 5}, FcVector(1, 0, -1).Normalised()};
    };
    // The stretched slope has the normal (4, 0, -3) / 5, which meets the light at 0.6, or 0x99.
    // Scaling the normal like a position would give (3, 0, -4) / 5 and 0xCC instead.
    Engine().SetTransform({{}, {}, {3, 3, 4}});
    EXPECT_THAT(FrameOf(*MakeGrid(1, slope, {MakeLayer(OP_Add)})).Middle(), IsAbout(0x999999));
}

TEST_F(SurfacePixelTest, FogGrowsWithDistanceAndIsSharedAmongAdditivePasses) {
    const cLayer red = MakeLayer(OP_Blend, {1, 0, 0});
    Engine().EnableFog(true);
    // The wall is at 10, so the fog covers (10 - 5) / (25 - 5) = 0.25 of it: red keeps 0.75, or
    // 0xBF, and blue gets 0.8 * 0.25 = 0.2, or 0x33. With a second pass blue must stay 0x33, as
    // adding the fog in each would double it.
    Engine().SetFogParameters({{0, 0, 0.8f}, 5, 25});
    EXPECT_THAT(WallColour({red}), IsAbout(0xBF0033));
    EXPECT_THAT(WallColour({red, GlowLayer({0, 1, 0})}), IsAbout(0xBFBF33));

    // Vertices sent one by one have to be fogged just as surfaces are.
    const auto triangle = [] {
        Engine().SetColour(1, 0, 0);
        Engine().Begin(PT_Triangles);
        for (const FcVector& corner : {FcVector(-9, -9, 10), FcVector(0, 9, 10), FcVector(9, -9, 10)})
            Engine().AddVertex(corner);
        Engine().End();
    };
    EXPECT_THAT(Frame(triangle).Middle(), IsAbout(0xBF0033));

    // With no distance between start and end the fog is a sharp edge: nothing nearer than it is
    // fogged, and everything beyond it is hidden.
    Engine().SetFogParameters({{0, 0, 1}, 11, 11});
    EXPECT_EQ(WallColour({red}), 0xFF0000u);
    Engine().SetFogParameters({{0, 0, 1}, 9, 9});
    EXPECT_EQ(WallColour({red}), 0x0000FFu);
}

TEST_F(SurfacePixelTest, HullsAMetreApartAtTenKilometresNeverSwap) {
    Engine().SetClipPlanes(0.1f, 200000);
    // The walls have different grids, so their depths are interpolated from different vertices.
    // The front one also needs two passes for its cyan, and the second must pass the depth test
    // against the first.
    const auto front = MakeWall(30000, 0, {GlowLayer({0, 1, 0}), GlowLayer({0, 0, 1})}, 3);
    const auto back = MakeWall(30000, 1, {GlowLayer({1, 0, 0})}, 4);
    for (int step = 0; step < 20; ++step) {
        const FcVector eye(float(step) * 71, 0, -10000 - float(step) * 3.3f);
        Engine().SetPinholeCamera(eye, {}, FcVector::AxisY(), kHalfPi);
        const Picture picture = Frame([&] {
            // The order alternates, so neither wall can win merely by being drawn last.
            Draw(step % 2 ? *front : *back);
            Draw(step % 2 ? *back : *front);
        });
        EXPECT_EQ(picture.Count(0x00FFFF), picture.pixels.size()) << step;
    }

    LookAhead();
    // The far plane is at 200000 and the near one at 0.1, so the first wall fills all 64 * 64
    // pixels while the other two are cut away whole.
    EXPECT_EQ(FrameOf(*MakeWall(1e6, 190000, {GlowLayer({1, 0, 0})})).Count(0xFF0000), 4096u);
    EXPECT_EQ(FrameOf(*MakeWall(1e6, 250000, {GlowLayer({1, 0, 0})})).Covered(), "nothing");
    EXPECT_EQ(FrameOf(*MakeWall(1, 0.09f, {GlowLayer({1, 0, 0})})).Covered(), "nothing");
}

TEST_F(SurfacePixelTest, ShadersTestDepthUnlessToldNotTo) {
    const auto near = MakeWall(10, 5, {GlowLayer({0, 1, 0})});
    const auto far = MakeWall(10, 6, {GlowLayer({1, 0, 0})});
    // The far wall is drawn last, so it shows only when its depth is not tested.
    const auto both = [&] {
        Draw(*near);
        Draw(*far);
    };
    Settings().use_w_buffer = false;
    ASSERT_TRUE(Device().Terminate() && Device().Initialise());
    EXPECT_EQ(Frame(both).Middle(), 0x00FF00u);
    FiShader::SetGlobalZTest(false);
    EXPECT_EQ(Frame(both).Middle(), 0xFF0000u);
    // The global test is turned on again first, so that the flag alone accounts for the second
    // red.
    FiShader::SetGlobalZTest(true);
    far->Shader()->AddFlags(FiShader::kNoZTest);
    EXPECT_EQ(Frame(both).Middle(), 0xFF0000u);
}

TEST_F(SurfacePixelTest, LargeModelIsDrawnWholeAndCutByAMovingPlane) {
    for (const bool use_static_buffers : {false, true}) {
        Settings().use_static_buffers = use_static_buffers;
        // 54 cells a side make 55 * 55 = 3025 vertices. The wall is built anew in each round,
        // after the setting has changed.
        const auto wall = MakeWall(32, 32, {GlowLayer({1, 1, 1})}, 54);
        ASSERT_GT(wall->VertexCount(), 3000u);
        Engine().SetClipPlanes(1, 100);
        EXPECT_EQ(FrameOf(*wall).Covered(), "0,0 to 63,63: 4096");

        for (const int column : {60, 33, 1, 0}) {
            // At a depth of 32 one unit is one pixel, and column 0 is at x = -32. The plane keeps
            // x + 32 - column >= 0, so for column 60 what is left is x >= 28: 4 columns, or 256
            // pixels.
            Engine().SetClipPlanes(1, 100, {1, 0, 0, float(32 - column)});
            EXPECT_EQ(FrameOf(*wall).Covered(),
                      FcString::Formatted("%d,0 to 63,63: %d", column, (64 - column) * 64).CString());
        }
        Engine().SetClipPlanes(1, 100, {1, 0, 0, -40});
        EXPECT_EQ(FrameOf(*wall).Covered(), "nothing");
    }
}

TEST_F(SurfacePixelTest, WrappedCoordinatesTakeTheShortWayAcrossTheSeam) {
    sTexture stripes = PaintTexture("stripes", 4, 1, [](uint32_t x, uint32_t) {
        return std::array{0xFF0000u, 0x00FF00u, 0x00FF00u, 0x0000FFu}[x];
    });
    const auto across_seam = [](float u, float v) {
        return sMeshVertex{{2 * u - 1, 1 - 2 * v, 1}, {}, u == 0 ? 0.8f : 0.2f, 0};
    };
    // The coordinate falls from 0.8 on the left to 0.2 on the right, so a tiled texture passes
    // through 0.5, which is green.
    EXPECT_EQ(FrameOf(*MakeGrid(1, across_seam, {GlowLayer({1, 1, 1}, stripes)})).Middle(), 0x00FF00u);

    stripes.m_address_u = TA_Wrap;
    for (const bool use_static_buffers : {false, true}) {
        Settings().use_static_buffers = use_static_buffers;
        const Picture picture = FrameOf(*MakeGrid(1, across_seam, {GlowLayer({1, 1, 1}, stripes)}));
        // Wrapped, it goes from 0.8 up to 1.2, as 0.4 is shorter than 0.6. The left half then
        // stays in the blue last texel and the right half in the red first one, without any green.
        EXPECT_EQ(std::pair(picture.Count(0x0000FF), picture.Count(0xFF0000)), std::pair(2048u, 2048u));
        EXPECT_EQ(picture.At(0, 0), 0x0000FFu);
    }
}

TEST_F(SurfacePixelTest, CoordinatesComeFromTheSetTheReflectionOrTheBox) {
    const auto quarter = [](uint32_t x, uint32_t y) {
        return std::array{0xFF0000u, 0xFF00u, 0xFFu, 0xFFFFFFu}[2 * y + x];
    };
    const sTexture quarters = PaintTexture("quarters", 2, 2, quarter);
    const auto corners = [&](cLayer::eOperator op, uint32_t set) {
        cLayer layer = MakeLayer(op, {1, 1, 1}, 1, quarters);
        layer.SetTexCoordSet(set);
        const Picture picture = FrameOf(*MakeWall(10, 10, {layer}));
        return std::array{picture.At(5, 5), picture.At(58, 5), picture.At(5, 58), picture.At(58, 58)};
    };
    // The mesh has only set 0. Any other set reads as (0, 0), the red quarter, even when its
    // number is far too high, while highlights and decals make their own coordinates and ignore
    // the set.
    EXPECT_THAT(corners(OP_Add, 0), testing::ElementsAre(0xFF0000, 0xFF00, 0xFF, 0xFFFFFF));
    EXPECT_THAT(corners(OP_Add, 1), testing::Each(0xFF0000u));
    EXPECT_THAT(corners(OP_Add, 200), testing::Each(0xFF0000u));
    // Here u runs upward in both, and v to the left for the reflection and to the right for the decal.
    EXPECT_THAT(corners(OP_Specular, 1), testing::ElementsAre(0xFFFFFF, 0xFF00, 0xFF, 0xFF0000));
    EXPECT_THAT(corners(OP_Decal, 1), testing::ElementsAre(0xFF00, 0xFFFFFF, 0xFF0000, 0xFF));
}

TEST_F(SurfacePixelTest, DistantSurfaceShowsTheLastLevelOfAShortMipChain) {
    WriteFile("checks.ztc",
              FWriteZTEX(256, 256, PaintImage(256, 256, [](uint32_t x, uint32_t y) { return (x + y) % 2 * 0xFF00; })));
    const sTexture checks("texture:/checks", "", TA_Tile, TA_Tile, TT_Colour, TF_None, TQ_Normal, true);
    // The wall is about one pixel wide, so 256 texels fall on that pixel. Only a small level,
    // where the checks have been averaged, gives this half green; the top level would give 0 or
    // 0xFF.
    EXPECT_THAT(FrameOf(*MakeWall(1, 63, {GlowLayer({1, 1, 1}, checks)})).At(31, 31), IsAbout(0x008200));
}

TEST_F(SurfacePixelTest, DamagedTextureOnlyLeavesItsPolygonsUntextured) {
    FtBytes file = FWriteZTEX(8, 8, PaintImage(8, 8, [](uint32_t, uint32_t) { return 0xFF; }));
    file.resize(60);
    WriteFile("damaged.ztc", file);
    const sTexture damaged("texture:/damaged", "", TA_Tile, TA_Tile, TT_Colour, TF_Linear, TQ_Normal, true);
    // The sound texture turns the yellow tint green. The damaged one is blue, which would turn it
    // black, so plain yellow shows that the texture was left out.
    EXPECT_EQ(WallColour({GlowLayer({1, 1, 0}, PlainTexture(0x00FF00))}), 0x00FF00u);
    EXPECT_EQ(WallColour({GlowLayer({1, 1, 0}, damaged)}), 0xFFFF00u);
}

}  // namespace
