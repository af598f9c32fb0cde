/*
 * Checks the quads and fans made for sprites, which are placed in pixels, and for billboards,
 * which face the camera. Begin, Add and End gather billboards into one draw, while Draw4x4 draws a
 * single glow at once. Textures come from the recording device, 64 wide and known by name.
 */
#include "engine/graphics/renderer/BillBoard.h"
#include "engine/graphics/renderer/Sprite.h"
#include "tests/engine/graphics/renderer/Vertices.h"

namespace {

using testing::IsEmpty;
using GE = FcGraphicsEngine;
using SpriteTest = GraphicsTest;
using BillBoardTest = GraphicsTest;

/// What the table-driven sine and cosine may be off by.
constexpr float kRough = 0.05f;

TEST_F(SpriteTest, IsDrawnAroundItsHandleAtTheSizeOfItsPage) {
    Device().Texture("texture:/pointer").height = 32;
    FcSprite sprite;
    sprite.Render();
    EXPECT_THAT(Draws(), IsEmpty());

    sprite.SetTexturePage("texture:/pointer");
    sprite.SetPageArea({0, 0.25f, 0.5f, 1});
    sprite.SetHandle(32, 16);
    sprite.SetPos(100, 100, 0.5f);
    sprite.SetTransparency(0.25f);
    sprite.SetTint(FcColour::Red());
    sprite.SetAdditive(true);
    Engine().SetGlobalAlpha(0.5f);
    sprite.Render();

    const auto& draw = Draws().at(0);
    // The handle (32, 16) lands on (100, 100), so the left is 68 and the top 84. The page area
    // picks the texture coordinates only; the size stays that of the whole page, 64 by 32.
    EXPECT_THAT(XY(draw), Near({68, 116, 68, 84, 132, 116, 132, 84}));
    EXPECT_THAT(UV(draw), Near({0, 1, 0, 0.25f, 0.5f, 1, 0.5f, 0.25f}));
    // Transparency counts against alpha: (1 - 0.25) * 0.5 = 0.375.
    EXPECT_EQ(draw.vertices[0].state.alpha, 0.375f);
    EXPECT_EQ(draw.vertices[0].state.g, 0);
    EXPECT_EQ(draw.state.texture, "texture:/pointer");
    EXPECT_EQ(draw.state.blend, GE::B_AlphaPlusOne);
    EXPECT_EQ(draw.state.z_test, GE::ZT_None);
    EXPECT_FALSE(draw.state.z_write);
}

TEST_F(SpriteTest, APageThatFailsToLoadLeavesTheSizeButNoTexture) {
    Device().missing_textures = {"texture:/missing"};
    FcSprite sprite;
    sprite.SetTexturePage("texture:/pointer");
    sprite.SetTexturePage("");
    EXPECT_EQ(Device().Texture("texture:/pointer").ReferenceCount(), 1u);

    sprite.SetTexturePage("texture:/missing");
    // The failed load gives up the old texture and its reference, but the width remains.
    EXPECT_EQ(sprite.Texture(), nullptr);
    EXPECT_EQ(sprite.Width(), 64);
    EXPECT_EQ(Device().Texture("texture:/pointer").ReferenceCount(), 0u);
}

TEST_F(BillBoardTest, ABatchHoldsTheSquaresInRangeFacingTheCamera) {
    // Looking back along z, so that the camera's right is -x.
    Engine().SetPinholeCamera({0, 0, 10}, {}, {0, 1, 0}, 1);
    Engine().SetTransform(FcMatrix4x4::FromTranslation({5, 5, 5}));
    FcBillBoard::Begin();
    FcBillBoard::Add({0, 0, 20}, 1, 0);
    FcBillBoard::Add({0, 0, -20000}, 1, 0);
    FcBillBoard::Add({}, 1, 0, 0, 0.25f, 0.5f, 1);
    FcBillBoard::End();

    const auto& draw = Draws().at(0);
    // Only the third square is left, as the first is behind the camera and the second too far
    // away. It is centred on 0 because the transform set above is not applied to a batch.
    EXPECT_THAT(XY(draw), Near({1, -1, 1, 1, -1, -1, -1, -1, -1, 1, 1, 1}));
    EXPECT_THAT(UV(draw), Near({0, 0.25f, 0, 1, 0.5f, 0.25f, 0.5f, 0.25f, 0.5f, 1, 0, 1}));
    EXPECT_EQ(draw.state.world, FcMatrix4x4());
    EXPECT_EQ(draw.state.cull, GE::C_None);
}

TEST_F(BillBoardTest, AnAngleTurnsTheSquare) {
    FcBillBoard::Begin();
    FcBillBoard::Add({0, 0, 10}, 1, kHalfPi);
    FcBillBoard::End();
    // The lower left corner (-1, -1) goes to (1, -1), a turn against the clock.
    EXPECT_THAT(XY(Draws().at(0)), Near({1, -1, -1, -1, 1, 1, 1, 1, -1, 1, -1, -1}, kRough));
}

TEST_F(BillBoardTest, AGlowMirrorsItsTextureAndDimsWithDistance) {
    Engine().SetClipPlanes(0, 100);
    FcBillBoard::Draw4x4({0, 0, 101}, 0, {2, 1, 0}, 1, FcColour::White(), false, true);
    FcBillBoard::Draw4x4({0, 0, 75}, 0, {2, 1, 0}, 0.5f, FcColour::White(), true, true);
    FcBillBoard::Draw4x4({0, 0, 101}, kHalfPi, {2, 1, 0}, 0.5f, FcColour::White(), false, false);
    // The first glow fades with distance and is past the far plane at 100, so it is not drawn. The
    // third lies just as far out but does not fade.
    ASSERT_EQ(Draws().size(), 2u);

    const float e = 1.0f / 128, f = 1 - e;
    EXPECT_THAT(XY(Draws()[0]), Near({0, 0, -2, 1, 0, 1, 2, 1, 2, 0, 2, -1, 0, -1, -2, -1, -2, 0, -2, 1}));
    // The centre has (1, 1) and all four corners (e, e), so one texture is mirrored into each
    // quarter.
    EXPECT_THAT(UV(Draws()[0]), Near({1, 1, e, e, f, e, e, e, e, f, e, e, f, e, e, e, e, f, e, e}));
    EXPECT_EQ(Draws()[0].state.blend, GE::B_OnePlusOne);
    // At 75 of 100 a quarter of the strength is left: 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(Draws()[0].vertices[0].state.r, 0.125f);
    EXPECT_FLOAT_EQ(Draws()[1].vertices[0].state.r, 0.5f);
    // The same angle turns a glow clockwise, the opposite way to a batched square: (2, 0) goes to
    // (0, -2).
    EXPECT_NEAR(Draws()[1].vertices[4].y, -2, kRough);
}

}  // namespace
