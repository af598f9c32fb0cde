/*
 * Checks the pure calculation that turns backdrop colours, suns, a focus point and a nebula into
 * star and fill colours and a light direction. Distances count in radii of the sun concerned, and
 * the suns here have radius 1, so positions can be read as radii. Nothing is kept between calls.
 */
#include <vector>

#include <gtest/gtest.h>

#include "game/world/sky/SystemLighting.h"

namespace {

using sSun = icSystemLighting::sSun;

// The centre lies at -1000 on z, so from a focus at the origin its light travels along +z.
icSystemLighting::sResult Light(const std::vector<sSun>& suns, const FcDoubleVector& focus, float nebula = 0) {
    return icSystemLighting::Compute({.star_colour = {0.5f, 0.5f, 0.5f},
                                      .fill_colour = {0.2f, 0.2f, 0.4f},
                                      .suns = {suns.data(), suns.size()},
                                      .focus = focus,
                                      .centre = {0, 0, -1000},
                                      .nebula_colour = {0, 1, 0},
                                      .nebula_opacity = nebula});
}

TEST(SystemLightingTest, NearASunTheLightTakesItsColourAndKeepsItsBrightness) {
    const std::vector<sSun> suns = {{{3, 0, 0}, 1, {1, 0, 0}}};
    const auto light = Light(suns, {});
    // Within five radii the colour is all the sun's, at the brightness of the backdrop's light.
    EXPECT_FLOAT_EQ(light.star.r, 1.5f);
    EXPECT_FLOAT_EQ(light.star.g, 0);
    EXPECT_FLOAT_EQ(light.fill.b, 0);
    EXPECT_FLOAT_EQ(light.sun_direction.x, -1);
    // Within one radius there is no direction to speak of.
    EXPECT_EQ(Light(suns, {2.5, 0, 0}).sun_direction, FcVector(0, 0, -1));
}

TEST(SystemLightingTest, FarFromSunsTheDirectionBlendsTowardsTheCentre) {
    struct {
        std::vector<sSun> suns;
        FcVector direction;
    } const cases[] = {
        {{}, {0, 0, 1}},                               // nothing but the centre
        {{{{0, 50, 0}, 1, {1, 1, 1}}}, {0, -1, 0}},    // exactly at 50 radii: full weight, not the nearest sun
        {{{{0, 10000, 0}, 1, {1, 1, 1}}}, {0, 0, 1}},  // beyond 5000 radii: no weight
        {{{{0, 2525, 0}, 1, {1, 1, 1}}}, FcVector(0, -0.5f, 0.5f).Normalised()},
    };
    for (const auto& c : cases) {
        const auto light = Light(c.suns, {});
        EXPECT_NEAR(light.sun_direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(light.sun_direction.y, c.direction.y, 1e-5f);
        EXPECT_NEAR(light.sun_direction.z, c.direction.z, 1e-5f);
        EXPECT_FLOAT_EQ(light.star.r, 0.5f);
    }
}

TEST(SystemLightingTest, TheEarlierOfTwoEqualSunsWinsAndNebulaeTintBothLights) {
    // Both suns are 10 radii away, so only their order can make red outweigh blue.
    const std::vector<sSun> suns = {{{10, 0, 0}, 1, {1, 0, 0}}, {{-10, 0, 0}, 1, {0, 0, 1}}};
    EXPECT_GT(Light(suns, {}).star.r, 0);
    EXPECT_GT(Light(suns, {}).star.r, Light(suns, {}).star.b);
    const auto fogged = Light(suns, {}, 1);
    EXPECT_EQ(fogged.star, FcColour(0, 1, 0));
    EXPECT_EQ(fogged.fill, FcColour(0, 1, 0));
}

}  // namespace
