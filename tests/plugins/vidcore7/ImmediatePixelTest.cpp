/*
 * Draws small scenes through the engine's immediate mode and compares the finished pixels with
 * values worked out by hand. The fixture sets a camera that lets coordinates be given in pixels,
 * and its helpers supply much of the geometry. Frame runs a lambda and returns the picture, which
 * a test then reads at a point, by colour, or by the extent and number of the pixels that are not
 * black. Engine and device settings carry over from one frame to the next within a test, so their
 * order matters.
 */
#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/Sprite.h"
#include "tests/plugins/vidcore7/PixelTest.h"
#include "tests/support/Graphics.h"
#include "tools/writers/ILBMWriter.h"

namespace {

class ImmediatePixelTest : public PixelTest {
protected:
    ImmediatePixelTest() { Engine().SetPixelCamera(); }

    /// Covers the pixels from (left, top) up to (right, bottom), winding clockwise.
    static void Quad(float left, float top, float right, float bottom, float z = 0.5f) {
        // The corners run clockwise on screen because y grows downwards. Passing a left greater
        // than right reverses the winding, which the culling test relies on.
        Engine().Begin(PT_TriangleFan);
        Engine().AddVertex(left, top, z);
        Engine().AddVertex(right, top, z);
        Engine().AddVertex(right, bottom, z);
        Engine().AddVertex(left, bottom, z);
        Engine().End();
    }

    static void Fill(const FcColour& colour, float z = 0.5f) {
        Engine().SetColour(colour);
        Quad(0, 0, kSide, kSide, z);
    }
};

TEST_F(ImmediatePixelTest, EdgesOnPixelCentresAndLinesOnBordersGoUpAndLeft) {
    // The edges at 10 and 20 light pixels 9 and 19, so a side is 11 pixels long: 11 x 11 = 121
    // filled, and 4 x 10 = 40 for the outline. The quad's edges lie on pixel borders instead, so
    // it stops short of column 7 and row 6.
    EXPECT_EQ(Frame([] { Engine().DrawFilledRect(10, 10, 20, 20); }).Covered(), "9,9 to 19,19: 121");
    EXPECT_EQ(Frame([] { Engine().DrawRect(10, 10, 20, 20); }).Covered(), "9,9 to 19,19: 40");
    EXPECT_EQ(Frame([] { Quad(3, 5, 7, 6); }).Covered(), "3,5 to 6,5: 4");
}

TEST_F(ImmediatePixelTest, SpritePutsEachTexelOnOnePixelThrough565) {
    // The added 7 and 3 sit wholly in the bits that five-bit red and six-bit green drop. Red at x
    // = 1 is 39, which is stored as 4 and comes back as 33.
    const auto texel = [](uint32_t x, uint32_t y) {
        return (x * 32 + 7) << 16 | (y * 32 + 3) << 8 | (x + y) % 2 * 255;
    };
    WriteFile("sprite.iff", FWriteILBM(8, 8, PaintImage(8, 8, texel)));
    FcSprite sprite;
    sprite.SetTexturePage("texture:/sprite");
    sprite.SetPos(21, 33, 0);
    sprite.SetFilter(true);

    const Picture picture = Frame([&] { sprite.Render(); });
    for (uint32_t y = 0; y < 8; ++y) {
        for (uint32_t x = 0; x < 8; ++x) {
            // The low bits are lost, and filled from the top ones.
            const uint32_t expected = (x * 32 + x) << 16 | (y * 32 + y / 2) << 8 | (x + y) % 2 * 255;
            EXPECT_EQ(picture.At(21 + x, 33 + y), expected) << x << ", " << y;
        }
    }
    // Texel (0, 0) is 0x070300, which 565 turns to black, so one of the 64 pixels doesn't count as
    // covered.
    EXPECT_EQ(picture.Covered(), "21,33 to 28,40: 63");
}

TEST_F(ImmediatePixelTest, TextPutsEachTexelOnOnePixel) {
    // In a checkerboard any blending with a neighbouring texel would give grey, so equal counts of
    // covered and white pixels show that the texels land exactly.
    const auto ink = [](uint32_t x, uint32_t y) { return (x + y) % 2 ? 0xFFFFFFu : 0; };
    WriteFile("fonts/test.zrf", TestFont().Bytes());
    WriteFile("fonts/page.lbm", FWriteILBM(256, 256, PaintImage(256, 256, ink)));
    const FcPtr<FcFont> font = FcResourceManager::Instance().Load<FcFont>("font:/fonts/test");

    const Picture picture = Frame([&] { Engine().DrawText({11, 20}, "AB", font.Get()); });
    EXPECT_EQ(picture.Covered(), "11,22 to 24,29: 48");
    EXPECT_EQ(picture.Count(0xFFFFFF), 48u);
}

TEST_F(ImmediatePixelTest, BlendModes) {
    // The background is 0x3333CC and the fill 0x663300 at a quarter alpha. For
    // B_AlphaPlusInvAlpha, red is 102 / 4 + 51 * 3 / 4 = 63.75, or 0x40.
    const std::pair<eBlend, uint32_t> cases[] = {
        {B_None, 0x663300}, {B_OnePlusOne, 0x9966CC}, {B_AlphaPlusOne, 0x4C40CC}, {B_AlphaPlusInvAlpha, 0x403399}};
    Device().SetClearColour({0.2f, 0.2f, 0.8f});
    Engine().SetAlpha(0.25f);
    for (const auto& [blend, expected] : cases) {
        Engine().SetBlend(blend);
        EXPECT_THAT(Frame([] { Fill({0.4f, 0.2f, 0}); }).Middle(), IsAbout(expected)) << blend;
    }
}

TEST_F(ImmediatePixelTest, ChannelsOutOfRangeDoNotSpill) {
    // A channel must be clamped before it is packed, or it would carry into its neighbours: -1
    // becomes 0 and 3 becomes 255.
    EXPECT_EQ(Frame([] { Fill({-1, 0, 3}); }).Middle(), 0x0000FFu);
    Device().SetClearColour({0, 2, -0.5f});
    EXPECT_EQ(Frame([] {}).Middle(), 0x00FF00u);
}

TEST_F(ImmediatePixelTest, CullsByWindingAsSeen) {
    const auto clockwise_and_anticlockwise = [] {
        Quad(0, 0, 4, 4);
        // Left and right are swapped here, so this square winds anticlockwise and covers columns
        // 10 to 13.
        Quad(14, 0, 10, 4);
    };
    EXPECT_EQ(Frame(clockwise_and_anticlockwise).Covered(), "0,0 to 3,3: 16");
    Engine().SetCull(C_Clockwise);
    EXPECT_EQ(Frame(clockwise_and_anticlockwise).Covered(), "10,0 to 13,3: 16");
    Engine().SetCull(C_None);
    EXPECT_EQ(Frame(clockwise_and_anticlockwise).Covered(), "0,0 to 13,3: 32");
}

TEST_F(ImmediatePixelTest, DepthTestsCompareWithWhatIsDrawn) {
    struct Case {
        eZTest test;
        bool nearer, level, farther;
    };
    const Case cases[] = {{ZT_None, true, true, true},
                          {ZT_Less, true, false, false},
                          {ZT_LessEqual, true, true, false},
                          {ZT_Greater, false, false, true},
                          {ZT_GreaterEqual, false, true, true}};
    const auto passes = [](eZTest test, float z) {
        return Frame([&] {
                   // Red must land whatever test the previous call left behind, so the state is
                   // set again before each first fill.
                   Engine().SetZTest(ZT_LessEqual);
                   Fill(FcColour::Red());
                   Engine().SetZTest(test);
                   Fill(FcColour::Blue(), z);
               }).Middle() == 0x0000FF;
    };
    // Red lies at 0.5, so 0 is nearer, 0.5 level and 0.9 farther.
    for (const Case& c : cases) {
        EXPECT_EQ(std::tuple(passes(c.test, 0), passes(c.test, 0.5f), passes(c.test, 0.9f)),
                  std::tuple(c.nearer, c.level, c.farther))
            << c.test;
    }
}

TEST_F(ImmediatePixelTest, FrameIsClearedWhateverTheDepthMaskAndViewport) {
    Frame([] {
        Fill(FcColour::Red(), 0);
        // The mask and the small viewport are still in force when the next frame begins. If they
        // limited the clear, red would remain outside the viewport, and the old depth of 0 would
        // reject the blue fill at 0.5.
        Engine().SetZWrite(false);
        Engine().SetViewport({8, 4, 16, 16}, false);
        Quad(0, 0, 1, 1);
    });
    EXPECT_EQ(Frame([] { Fill(FcColour::Blue()); }).Covered(), "8,4 to 23,19: 256");

    Device().SetClearOnBeginFrame(false);
    // With clearing off, an empty frame still shows the previous picture.
    EXPECT_EQ(Frame([] {}).Covered(), "8,4 to 23,19: 256");
}

TEST_F(ImmediatePixelTest, ViewportClearsOnlyItsOwnDepth) {
    const Picture picture = Frame([] {
        Fill(FcColour::Red(), 0);
        Engine().SetViewport({0, 0, 16, 8}, true);
        // This quad has no area, so it can't colour a pixel itself. Blue at 0.5 then passes only
        // where the viewport reset the depth, which is 16 x 8 = 128 pixels; elsewhere red at 0
        // hides it.
        Quad(0, 0, 0, 0);
        Engine().SetViewportToWindow();
        Fill(FcColour::Blue());
    });
    EXPECT_EQ(picture.Count(0x0000FF), 128u);
    EXPECT_EQ(picture.At(15, 7), 0x0000FFu);
}

TEST_F(ImmediatePixelTest, TransparentTexelsLeaveTheDepthAloneUnlessTheirAlphaIsIgnored) {
    WriteFile("hole.iff", FWritePlainILBM(2, 2, 0, 255, 0));
    const sTexture hole("texture:/hole", "", TA_Tile, TA_Tile, TT_ColourAlpha, TF_None, TQ_High, false);
    const auto draw = [&] {
        Engine().SetBlend(B_AlphaPlusInvAlpha);
        Engine().SetTexture(hole);
        // The green image is drawn in front at 0.1. While its alpha counts, it must write neither
        // colour nor depth, or the blue fill behind it would fail the depth test.
        Fill(FcColour::White(), 0.1f);
        Engine().SetTextureImage(nullptr);
        Fill(FcColour::Blue());
    };
    EXPECT_EQ(Frame(draw).Middle(), 0x0000FFu);
    Engine().SetUseTextureAlpha(false);
    EXPECT_EQ(Frame(draw).Middle(), 0x00FF00u);
}

TEST_F(ImmediatePixelTest, TexturesTileOrClampToTheirEdge) {
    const sTexture halves = PaintTexture("halves", 2, 1, [](uint32_t x, uint32_t) { return x ? 0x0000FF : 0xFF0000; });
    // The texture runs from 0 to 2 across 64 pixels, so pixel 40 reads at about 1.27. Tiling wraps
    // that to 0.27, in the red half, while clamping holds it at the blue edge.
    const auto twice_across = [&] { Engine().BillBoard(0, 0, 0, kSide, kSide, halves.Image(), {0, 0, 2, 1}); };
    Engine().SetTextureFilter(TF_None);
    EXPECT_EQ(Frame(twice_across).At(40, 5), 0xFF0000u);
    Engine().SetTextureAddress(TA_Clamp, TA_Clamp);
    Engine().SetTextureFilter(TF_Linear);
    EXPECT_EQ(Frame(twice_across).At(40, 5), 0x0000FFu);
}

TEST_F(ImmediatePixelTest, LongFanKeepsItsCentreDrawnOrCaptured) {
    // The primitive is left open, so the caller can either draw it with End or take it with
    // Capture.
    const auto add_disc = [] {
        Engine().Begin(PT_TriangleFan);
        Engine().AddVertex(32, 32, 0);
        for (int step = 0; step <= 5000; ++step) {
            // The remainder makes the last rim point exactly the first, which closes the disc
            // without a gap.
            const float angle = kTwoPi * float(step % 5000) / 5000;
            Engine().AddVertex(32 + 100 * std::sin(angle), 32 - 100 * std::cos(angle), 0);
        }
    };
    const auto draw_disc = [&] {
        add_disc();
        Engine().End();
    };
    // A radius of 100 reaches well past the corners, about 45 from the centre, so all 64 x 64
    // pixels are covered. Triangles that lost the shared centre along the way would leave holes.
    EXPECT_EQ(Frame(draw_disc).Covered(), "0,0 to 63,63: 4096");

    for (const bool use_static_buffers : {false, true}) {
        Settings().use_static_buffers = use_static_buffers;
        add_disc();
        const std::unique_ptr<FiPrimitive> disc = Engine().Capture();
        EXPECT_EQ(Frame([&] { Engine().RenderPrimitive(*disc); }).Covered(), "0,0 to 63,63: 4096");
    }
}

TEST_F(ImmediatePixelTest, FillStyles) {
    // The half puts the corners on pixel centres, so points and lines don't fall on a border
    // between two pixels.
    const auto square = [] { Quad(10.5f, 10.5f, 30.5f, 30.5f); };
    Engine().SetRenderFillStyle(RF_Points);
    EXPECT_EQ(Frame(square).Covered(), "10,10 to 30,30: 4");
    Engine().SetRenderFillStyle(RF_Wireframe);
    const Picture outline = Frame(square);
    EXPECT_EQ(outline.At(20, 10), 0xFFFFFFu);
    // This pixel is inside the square but off both its edges and the diagonal that the two
    // triangles share.
    EXPECT_EQ(outline.At(25, 15), 0u);
}

}  // namespace
