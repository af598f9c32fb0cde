#include <algorithm>
#include <cmath>

#include "tests/plugins/vidcore7/PixelTest.h"

namespace {

using cLayer = FiShader::cLayer;
using enum FiShader::cLayer::eOperator;

/// The brightest channel of a pixel.
uint32_t Brightness(uint32_t pixel) {
    return std::max({pixel >> 16 & 0xFF, pixel >> 8 & 0xFF, pixel & 0xFF});
}

/// The front of a hull, a dome that faces the camera: plated, with lit windows and a sheen of the sky, in a haze.
class ModelPixelTest : public PixelTest {
protected:
    static constexpr int32_t kModelSide = 160;
    static constexpr uint32_t kMiddle = kModelSide / 2;

    ModelPixelTest() : PixelTest(kModelSide, kModelSide) {
        LookAhead();
        // From the upper left, and a little from behind the camera.
        UseLight({.m_type = LT_Distant, .m_direction = FcVector(1, -1, 1).Normalised()});
        Engine().SetFogParameters({{0.1f, 0.1f, 0.5f}, 3, 6});
    }

    static Picture DomeFrame(const std::vector<cLayer>& layers, bool fogged = true) {
        constexpr float kRadius = 2;
        constexpr float kCentre = 5;
        const auto point = [](float u, float v) {
            const float longitude = (u - 0.5f) * kPi;
            const float latitude = (0.5f - v) * kPi;
            const FcVector normal(std::sin(longitude) * std::cos(latitude), std::sin(latitude),
                                  -std::cos(longitude) * std::cos(latitude));
            return sMeshVertex{normal * kRadius + FcVector(0, 0, kCentre), normal, u * 4, v * 4};
        };
        Engine().EnableFog(fogged);
        return FrameOf(*MakeGrid(24, point, layers));
    }

    static cLayer Plating() {
        return MakeLayer(OP_Add, {0.8f, 0.8f, 0.9f}, 1, PaintTexture("plating", 8, 8, [](uint32_t x, uint32_t y) {
                             return (x / 4 + y / 4) % 2 ? 0xC0C0C0u : 0xFFFFFFu;
                         }));
    }
    static cLayer Windows() {
        return GlowLayer({1, 0.6f, 0.1f}, PaintTexture("windows", 8, 8, [](uint32_t x, uint32_t y) {
                             return x % 4 == 1 && y % 4 == 1 ? 0xFFFFFFu : 0u;
                         }));
    }
    static cLayer Sheen() {
        cLayer sheen = MakeLayer(OP_Specular, {1, 1, 1}, 0.6f, PaintTexture("sky", 8, 8, [](uint32_t x, uint32_t y) {
                                     return x >= 3 && x <= 4 && y >= 3 && y <= 4 ? 0xFFFFFFu : 0x202040u;
                                 }));
        sheen.SetTexCoordSet(1);
        return sheen;
    }
};

/// Whether each channel of `pixel` is at least that of `beneath`, give or take a little.
bool AtLeast(uint32_t pixel, uint32_t beneath) {
    return std::ranges::all_of(std::array{0, 8, 16}, [&](int shift) {
        return int(pixel >> shift & 0xFF) + 2 >= int(beneath >> shift & 0xFF);
    });
}

TEST_F(ModelPixelTest, LitFoggedHullShowsItsGlowAndItsSheen) {
    const Picture clear = DomeFrame({Plating()}, false);
    const Picture fogged = DomeFrame({Plating()});
    const Picture windows = DomeFrame({Windows()}, false);
    const Picture unpolished = DomeFrame({Plating(), Windows()});
    const Picture whole = DomeFrame({Plating(), Windows(), Sheen()});

    // The dome is a disc in the middle of the view, with empty space around it.
    EXPECT_EQ(whole.At(2, 2), 0u);
    EXPECT_EQ(whole.At(kModelSide - 3, kMiddle), 0u);
    EXPECT_EQ(whole.At(kMiddle, kMiddle - 40), 0u);
    EXPECT_NE(whole.At(kMiddle, kMiddle - 30), 0u);

    // Lit from the upper left, and in its own shadow at the lower right.
    constexpr uint32_t kUpperLeft = kMiddle - 20, kLowerRight = kMiddle + 20;
    EXPECT_GT(Brightness(clear.At(kUpperLeft, kUpperLeft)), 120u);
    EXPECT_EQ(clear.At(kLowerRight, kLowerRight), 0u);

    // The haze begins where the dome is nearest, and turns its rim to the haze's blue.
    EXPECT_THAT(fogged.Middle(), IsAbout(clear.Middle()));
    const uint32_t rim = fogged.At(kMiddle, kMiddle - 33);
    const uint32_t rim_in_the_clear = clear.At(kMiddle, kMiddle - 33);
    EXPECT_GT((rim & 0xFF) - (rim >> 16 & 0xFF), (rim_in_the_clear & 0xFF) - (rim_in_the_clear >> 16 & 0xFF) + 20);
    EXPECT_NE(fogged.At(kLowerRight, kLowerRight), 0u);

    // The windows glow in their own orange, in the shadow as much as in the light.
    const auto is_orange = [](uint32_t pixel) { return pixel == 0xFF9919; };
    uint32_t orange = 0, orange_in_shadow = 0;
    for (uint32_t i = 0; i < windows.pixels.size(); ++i) {
        orange += is_orange(windows.pixels[i]);
        orange_in_shadow += is_orange(windows.pixels[i]) && i % kModelSide > kMiddle && i / kModelSide > kMiddle;
    }
    EXPECT_GT(orange_in_shadow, 20u);
    EXPECT_LT(orange, 6 * orange_in_shadow);

    // The sheen only adds, and the sky's bright patch shows on it as a white highlight.
    uint32_t white = 0;
    for (uint32_t i = 0; i < whole.pixels.size(); ++i) {
        EXPECT_TRUE(AtLeast(whole.pixels[i], unpolished.pixels[i])) << i;
        white += whole.pixels[i] == 0xFFFFFF;
    }
    EXPECT_GT(white, 20u);
    EXPECT_EQ(std::ranges::count(unpolished.pixels, 0xFFFFFFu), 0);
}

}  // namespace
