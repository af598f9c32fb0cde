/*
 * Renders lens flares in a test scene and checks what reaches the recording device: sizes,
 * colours, texture coordinates and draws that fall away. AddFlare places a flare of known size, a
 * test changes its settings, and Quads renders and turns the recorded vertices back into centres,
 * half extents and colours. Since Quads renders by itself, Draws() afterwards describes the frame
 * that it produced. The last test follows the lifetime of the textures that flares share.
 */
#include "engine/graphics/nodes/LensFlareNode.h"
#include "tests/engine/graphics/renderer/Vertices.h"
#include "tests/support/Maths.h"
#include "tests/support/Scenes.h"

namespace {

using Flare = FcLensFlareNode;

class LensFlareNodeTest : public SceneTest {
protected:
    struct sQuad {
        FcVector centre;
        float half_width = 0;
        float half_height = 0;
        FcColour colour;
    };

    /// Its half height is the hundredth part of its depth.
    Flare& AddFlare(uint32_t options, const FcVector& position = {0, 0, 100}) {
        auto& flare = Add<Flare>(position);
        flare.SetOptions(options);
        // The half height is 15 times intensity times depth, so at depth 100 this comes to 1.
        flare.SetIntensity(0.01f / 15);
        return flare;
    }

    /// Of the next frame.
    std::vector<sQuad> Quads() {
        RenderFrames();
        std::vector<sQuad> quads;
        for (const auto& draw : Draws()) {
            // Six vertices form one quad, with opposite corners first and last. Writing i + 5 <
            // size, not size - 5, keeps an empty draw from wrapping round, and a draw of a single
            // point yields no quad.
            for (size_t i = 0; i + 5 < draw.vertices.size(); i += 6) {
                const auto& low = draw.vertices[i];
                const FcVector half = (draw.vertices[i + 5].Position() - low.Position()) / 2;
                quads.push_back({low.Position() + half, half.x, half.y, {low.state.r, low.state.g, low.state.b}});
            }
        }
        return quads;
    }
};

constexpr float kSlack = 0.01f;  ///< Depth is not quite distance.

TEST_F(LensFlareNodeTest, DrawsAFlareAStreakAndAWhiteCentre) {
    auto& flare = AddFlare(Flare::kWhiteCentre | Flare::kStreak);
    flare.SetColour({1, 0.5f, 0});
    flare.SetAlpha(0.4f);
    flare.SetAnamorphicDistortion(2);

    // The distortion of 2 doubles the flare's width to 2 and the centre's to 0.6, but not their
    // heights. Green shows that the colour is squared and then scaled by alpha: 0.5 * 0.5 * 0.4 =
    // 0.1.
    const sQuad expected[] = {
        {{}, 2, 1, {0.4f, 0.1f, 0}}, {{}, 2, 1 / 6.0f, {0, 0, 0.4f}}, {{}, 0.6f, 0.3f, {0.2f, 0.2f, 0.2f}}};
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(quads[i].half_width, expected[i].half_width, kSlack);
        EXPECT_NEAR(quads[i].half_height, expected[i].half_height, kSlack);
        EXPECT_TRUE(IsNear(quads[i].colour, expected[i].colour));
    }
    EXPECT_EQ(Draws()[0].state.texture, "texture:/images/sfx/lens_flares");
    std::vector<float> uv = UV(Draws()[0]);
    // Keeps twelve vertices of two floats, which are the first two quads. In the second one u and
    // v change places.
    uv.resize(24);
    EXPECT_THAT(uv, Near({.5, 0, 1, 0, .5, .5, .5, .5, 1, 0, 1, .5, 0, 0, 0, .5, .5, 0, .5, 0, 0, .5, .5, .5}));

    flare.SetAlpha(0.25f);
    EXPECT_EQ(Quads().size(), 2u);
}

TEST_F(LensFlareNodeTest, PlaceTurnAndScaleDecideTheSize) {
    // Without kScaleFade the scale is ignored, so depth 300 gives 3 even at 0.25. A spot's size
    // follows its turn: full at kPi, half at kHalfPi and nothing at 0. Under kScaleFade a scale of
    // 0.25 quarters the size but halves the brightness, and a scale of 2 leaves the brightness at
    // 1. A size of 0 means that no quad is expected, so its brightness is not compared.
    const struct {
        uint32_t options;
        float z, turn, scale, size, brightness;
    } cases[] = {
        {0, 300, 0, 0.25f, 3, 1},
        {0, -5, 0, 1, 0, 0},
        {0, 20000, 0, 1, 0, 0},
        {Flare::kSpot, 100, kPi, 1, 1, 1},
        {Flare::kSpot, 100, kHalfPi, 1, 0.5f, 1},
        {Flare::kSpot, 100, 0, 1, 0, 0},
        {Flare::kScaleFade, 100, 0, 2, 2, 1},
        {Flare::kScaleFade, 100, 0, 0.25f, 0.25f, 0.5f},
        {Flare::kScaleFade, 100, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Scene().DeleteAllChildren();
        AddFlare(c.options).SetTransform({0, 0, c.z}, FcMatrix3x3::FromAxisAngle(FcVector::AxisY(), c.turn),
                                         {1, 1, c.scale});
        const auto quads = Quads();
        ASSERT_EQ(quads.size(), c.size > 0 ? 1u : 0u);
        for (const sQuad& quad : quads) {
            EXPECT_NEAR(quad.half_height, c.size, kSlack);
            EXPECT_EQ(quad.colour.r, c.brightness);
        }
    }
}

TEST_F(LensFlareNodeTest, AFixedSizeShrinksToAPointAndVanishes) {
    auto& flare = AddFlare(Flare::kFixedSize, {0, 0, 1990});
    flare.SetIntensity(0.5f);
    // Dividing by the tangent takes the field of view out of the expected size: 15 * 0.5 * 2 = 15,
    // with no depth in it.
    flare.SetNominalDistance(2 / Engine().Camera().m_tan_half_fov);
    flare.SetAlpha(0.5f);
    EXPECT_NEAR(Quads().at(0).half_height, 15, kSlack);

    // Somewhere between 1990 and 2010 the quad gives way to a single point, which carries the
    // flare's alpha and place. By 3010 that is gone too; the other unseen position lies off to the
    // side of the view.
    flare.SetPosition({0, 0, 2010});
    RenderFrames();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].type, FcGraphicsEngine::PT_Points);
    EXPECT_EQ(Draws()[0].state.blend, FcGraphicsEngine::B_AlphaPlusOne);
    EXPECT_EQ(Draws()[0].state.world.Translation().z, 2010);
    EXPECT_THAT(Alphas(Draws()[0]), Near({0.5f}));

    for (const FcVector& unseen : {FcVector(0, 0, 3010), FcVector(500, 0, 100)}) {
        flare.SetPosition(unseen);
        RenderFrames();
        EXPECT_TRUE(Draws().empty());
    }
}

TEST_F(LensFlareNodeTest, GlobalDistortionWidensFlaresAndAddsAStreak) {
    AddFlare(0);
    Flare::SetGlobalAnamorphicDistortion(2);
    const auto quads = Quads();
    // The distortion is shared by all flares, so it is put back before an ASSERT can leave the
    // test and pass it on to later ones.
    Flare::SetGlobalAnamorphicDistortion(1);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_NEAR(quads[0].half_width, 2, kSlack);
}

TEST_F(LensFlareNodeTest, ReflectionsRunTowardsTheViewAxisAndFadeWithDepth) {
    auto& flare = AddFlare(Flare::kReflections, {10, 0, 605});
    // With no intensity the flare itself yields no quad, and the eight that remain are
    // reflections.
    flare.SetIntensity(0);
    flare.SetColour(FcColour::Red());

    // Offsets and sizes are multiples of this unit, which is 27.225 at a depth of 605. The
    // reflection at step 1 then sits at x = 10 - 0.4 * 27.225 = -0.89, and negative steps lie on
    // the outer side of the flare.
    const float unit = 0.045f * Engine().TransformWorldToCameraZ(flare.Position());
    const float steps[] = {-0.7f, -0.4f, 0.1f, 0.5f, 0.8f, 1, 1.8f, 2.8f};
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 8u);
    for (size_t i = 0; i < 8; ++i)
        EXPECT_TRUE(IsNear(quads[i].centre, {10 - 0.4f * unit * steps[i], 0, 605}, 1e-3f));
    EXPECT_NEAR(quads[7].half_width, 2.4f * unit, 1e-3f);
    EXPECT_TRUE(IsNear(quads[0].colour, {0.15f, 0.045f, 0.045f}, 1e-3f));
    EXPECT_EQ(Draws()[0].state.texture, "texture:/images/sfx/lens_reflections");

    flare.SetPosition({10, 0, 1210});
    EXPECT_TRUE(Quads().empty());
}

TEST_F(LensFlareNodeTest, TheTexturesGoWithTheLastFlareOrTheDeviceAndComeBack) {
    const auto image = [] { return Flare::GetStyleTexture(Flare::eStyle::Glow).image; };
    // The clone stays outside the scene, so it is the last flare left once the children are
    // deleted, and its reset is what frees the image.
    auto clone = AddFlare(0).Clone();
    Scene().DeleteAllChildren();
    EXPECT_NE(image(), nullptr);
    clone.reset();
    EXPECT_EQ(image(), nullptr);

    AddFlare(0);
    // Drops the image although a flare still exists; rendering that flare loads it again.
    FiGraphicsDevice::ReleaseHeldObjects();
    EXPECT_EQ(image(), nullptr);
    RenderFrames();
    EXPECT_NE(image(), nullptr);
}

}  // namespace
