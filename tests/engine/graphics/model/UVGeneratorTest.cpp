/*
 * Maps single points to texture coordinates with the planar, spherical and cylindrical projections
 * and compares them with values worked out by hand. Each sCase gives a point relative to the
 * centre, and ExpectMapping() turns it into a polygon of one vertex, passes it to the mapping
 * under test and checks the one result. ExpectCylinder() does the same with the cylinder's extra
 * arguments filled in.
 */
#include <gtest/gtest.h>

#include "engine/graphics/model/UVGenerator.h"
#include "engine/resources/formats/LWO.h"

namespace {

using FtUV = FcUVGenerator::FtUV;

constexpr uint32_t kX = FcLWO::kAxisX, kY = FcLWO::kAxisY, kZ = FcLWO::kAxisZ;
// Three different non-zero values, so a centre that is ignored or has its axes swapped changes the
// results.
constexpr FcVector kCentre{10, 20, 30};

struct sCase {
    uint32_t axis = 0;
    FcVector offset;  ///< From the centre.
    FtUV uv;
    // With a size of 2, an offset of 1 lies exactly on the edge of the texture.
    FcVector size{2, 2, 2};
};

void ExpectMapping(std::initializer_list<sCase> cases, const auto& map) {
    FcArray<FtUV> uvs;
    for (const sCase& c : cases) {
        // Adds the position of the case in its list to a failure, since the cases share these
        // lines.
        SCOPED_TRACE(&c - cases.begin());
        map(uvs, FcPolygon({kCentre + c.offset}), c);
        ASSERT_EQ(uvs.Count(), 1u);
        EXPECT_NEAR(uvs[0].x, c.uv.x, 1e-5f);
        EXPECT_NEAR(uvs[0].y, c.uv.y, 1e-5f);
    }
}

void ExpectCylinder(const FcUVGenerator::sCylinderInfo* info, float u_wrap, std::initializer_list<sCase> cases) {
    ExpectMapping(cases, [&](auto& uvs, const FcPolygon& polygon, const sCase& c) {
        FcUVGenerator::CylindericalMapping(uvs, polygon, info, u_wrap, c.axis, c.size, kCentre);
    });
}

TEST(UVGeneratorTest, Planar) {
    // For the first case u = 0.5 + 1 / 2 = 1 and v = 0.5 - 1 / 2 = 0, so v runs downward. With two
    // axes set, x goes before z. A size of 0 acts as 1: 0.5 + 0.25 = 0.75.
    ExpectMapping({{kZ, {1, 1, 0}, {1, 0}},
                   {kZ, {-1, -1, 0}, {0, 1}},
                   {kY, {0.5f, 9, 1}, {0.75f, 0}},
                   {kX | kZ, {9, 0.5f, -1}, {0, 0.25f}},
                   {kZ, {0.25f, 0, 0}, {0.75f, 0.5f}, {0, 2, 2}}},
                  [](auto& uvs, const FcPolygon& polygon, const sCase& c) {
                      FcUVGenerator::PlanarMapping(uvs, polygon, c.axis, c.size, kCentre);
                  });
}

TEST(UVGeneratorTest, SphericalWrapsAllButThePoles) {
    // The wraps are 2 and 4. The point on the x axis is at (0.75, 0.5) of the sphere and becomes
    // (1.5, 2), but the poles keep their plain 0.5 with 0 or 1.
    ExpectMapping({{kY, {0, 1, 0}, {0.5f, 0}},
                   {kY, {0, -1, 0}, {0.5f, 1}},
                   {kY, {1, 0, 0}, {1.5f, 2}},
                   {kX, {1, 0, -1}, {0.5f, 1}},
                   {kZ, {1, 0, -1}, {1, 3}}},
                  [](auto& uvs, const FcPolygon& polygon, const sCase& c) {
                      FcUVGenerator::SphericalMapping(uvs, polygon, 2, 4, c.axis, c.size, kCentre);
                  });
}

TEST(UVGeneratorTest, AnglesScaleByTheirConstantsInTheOrderWritten) {
    FtUV uv;
    FcUVGenerator::SphericalMapping(kCentre + FcVector(-4, -4, 1), kY, {2, 2, 2}, kCentre, 1, 1, uv);
    // Compared exactly, unlike the other cases: grouping the floating-point factors differently
    // can change the last digit.
    EXPECT_EQ(uv.x, 0.288989574f);
    FcUVGenerator::SphericalMapping(kCentre + FcVector(-4, -4, -0.5f), kY, {2, 2, 2}, kCentre, 1, 1, uv);
    EXPECT_EQ(uv.y, 0.748766184f);

    const FcUVGenerator::sCylinderInfo half{0, 180};
    FcArray<FtUV> uvs;
    FcUVGenerator::CylindericalMapping(uvs, FcPolygon({kCentre + FcVector(-3.5f, 0, 2)}), &half, 1, kY, {2, 2, 2},
                                       kCentre);
    EXPECT_EQ(uvs[0].x, 0.334750533f);
}

TEST(UVGeneratorTest, WholeCylinder) {
    // The wrap of 2 doubles u, so 0.75 of a turn gives 1.5. A negative width moves u from 1.75 to
    // 1.25. Points on the axis itself have no angle: u is 0 and v goes to the end on their side, 0
    // or 1, instead of following the height.
    ExpectCylinder(nullptr, 2,
                   {{kY, {1, 1, 0}, {1.5f, 0}},
                    {kY, {-1, -1, 0}, {0.5f, 1}},
                    {kY, {1, 0, 1}, {1.75f, 0.5f}},
                    {kY, {1, 0, 1}, {1.25f, 0.5f}, {-2, 2, 2}},
                    {kX, {0.5f, 1, 0}, {1, 0.25f}},
                    {kZ, {1, 1, 0}, {1.25f, 0.5f}},
                    {kY, {0, 0.5f, 0}, {0, 0}},
                    {kY, {0, -0.5f, 0}, {0, 1}}});
}

TEST(UVGeneratorTest, HalfCylinderSpreadsHalfATurnOverTheTexture) {
    const FcUVGenerator::sCylinderInfo half{0, 180};
    // Around y the angle starts at -z. The point (1, 0, 1) is 135 degrees on, and 135 / 180 =
    // 0.75; (-1, 0, 1) is at 225 degrees, and 1.25 repeats as 0.25.
    ExpectCylinder(&half, 1,
                   {{kY, {0, 0, -1}, {0, 0.5f}},
                    {kY, {1, 0, 0}, {0.5f, 0.5f}},
                    {kY, {1, 0, 1}, {0.75f, 0.5f}},
                    {kY, {-1, 0, 1}, {0.25f, 0.5f}},
                    {kX, {0, -1, -1}, {0.75f, 0.5f}},
                    {kZ, {1, 1, 0}, {0.25f, 0.5f}}});
}

}  // namespace
