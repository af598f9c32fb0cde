/*
 * Checks the engine's camera from the matrices up to what is built on them: projection to pixels,
 * sphere culling and sizes on the screen. The fixture sets one camera and one pair of clip planes,
 * and most expected numbers follow from those and a viewport of 640 by 480. Points are row
 * vectors, multiplied from the left.
 */
#include <limits>

#include "engine/utils/geometry/Bounds.h"
#include "tests/support/Graphics.h"
#include "tests/support/Maths.h"

namespace {

using GE = FcGraphicsEngine;

/// The camera stands at (10, 0, 0) and looks along x, so its right is -z. Its view is 90 degrees wide.
class CameraTest : public GraphicsTest {
protected:
    CameraTest() {
        Engine().SetPinholeCamera({10, 0, 0}, {20, 0, 0}, {0, 5, 0}, kHalfPi);
        Engine().SetClipPlanes(1, 101);
    }
};

TEST_F(CameraTest, BuildsTheViewAndThePerspectiveProjection) {
    EXPECT_TRUE(IsNear(FcVector(15, 2, -3) * Engine().WorldToCamera(), {3, 2, 5}));

    // A width of 90 degrees gives x a factor of 1, and y gets 640 / 480 = 4/3. Depth is 1.01 * z -
    // 1.01 with z as the divisor, so the near plane at 1 gives 0 and the far plane at 101 gives
    // 101 / 101 = 1.
    const FcMatrix4x4 expected(1, 0, 0, 0, 0, 4.0f / 3, 0, 0, 0, 0, 1.01f, 1, 0, 0, -1.01f, 0);
    for (size_t index = 0; index < expected.elements.size(); ++index)
        EXPECT_NEAR(Engine().CameraToScreen().elements[index], expected.elements[index], 1e-5f) << index;

    Engine().SetViewport({0, 0, 200, 100}, false);
    EXPECT_FLOAT_EQ(Engine().CameraToScreen()(1, 1), 2);
    Engine().SetPinholeCamera({}, {0, 0, 1}, {0, 1, 0}, 0);
    // A field of view of 0 is replaced by 0.7.
    EXPECT_EQ(Engine().Camera().m_field_of_view, 0.7f);
}

TEST_F(CameraTest, ThePixelCameraSpansTheViewport) {
    Engine().SetPixelCamera();
    EXPECT_TRUE(IsNear(FcVector(0, 0, 0.5f) * Engine().WorldToScreen(), {-1, 1, 0.5f}));
    EXPECT_TRUE(IsNear(FcVector(640, 480, 0.5f) * Engine().WorldToScreen(), {1, -1, 0.5f}));
    // With w left at 1 there is no perspective, and z passes through unchanged.
    EXPECT_EQ(Engine().WorldToScreen()(3, 3), 1);
    EXPECT_TRUE(Engine().AddressPixels());
}

TEST_F(CameraTest, DerivedTransformsFollowTheTransformAndTheCamera) {
    const auto expect_consistent = [](const FcVector& world, const FcVector& camera) {
        const FcVector local(1, 0, 0);
        EXPECT_TRUE(IsNear(local * Engine().LocalToCamera(), camera));
        EXPECT_TRUE(IsNear(camera * Engine().CameraToLocal(), local));
        EXPECT_TRUE(IsNear(camera * Engine().CameraToWorld(), world));
        EXPECT_TRUE(IsNear(world * Engine().WorldToLocal(), local));
        EXPECT_TRUE(IsNear(local * Engine().LocalToScreen(), camera * Engine().CameraToScreen()));
        EXPECT_TRUE(IsNear(world * Engine().WorldToScreen(), camera * Engine().CameraToScreen()));
    };
    expect_consistent({1, 0, 0}, {0, 0, -9});

    Engine().SetTransform(FcMatrix4x4({20, 0, 0}, {}, {2, 2, 2}));
    Engine().ConcatenateTransform(FcMatrix4x4::FromTranslation({0, 1, 0}));
    // The concatenated move acts before the scale: (1, 0, 0) becomes (1, 1, 0), then (2, 2, 0),
    // then (22, 2, 0). That is 12 ahead of the camera and 2 up.
    expect_consistent({22, 2, 0}, {0, 2, 12});

    Engine().SetCamera({});
    expect_consistent({22, 2, 0}, {22, 2, 0});

    // The inverse divides each cofactor by the determinant.
    const float scale = 0.3f;
    Engine().SetTransform(FcMatrix4x4({}, {}, {scale, scale, scale}));
    EXPECT_EQ(Engine().WorldToLocal()(0, 0), (scale * scale) / (scale * (scale * scale)));
}

TEST_F(CameraTest, ProjectsToTheViewportByDividingByDepth) {
    Engine().SetViewport({50, 50, 640, 480}, false);
    // 11 ahead is a depth of 10.1.
    FcVector point(21, 10.1f * 0.375f, -5.05f);
    EXPECT_FLOAT_EQ(Engine().TransformWorldToCameraZ(point), 10.1f);
    EXPECT_TRUE(Engine().TransformWorldToViewportChecked(point));
    // The divisor is the depth of 10.1, not the distance of 11. So x is 5.05 / 10.1 = 0.5, three
    // quarters of the way across 640, and y is also 0.5, a quarter of the way down 480. The
    // viewport's corner at 50 is not added.
    EXPECT_TRUE(IsNear(point, {480, 120, 10.1f}, 1e-3f));

    // These points lie to the left, above, behind and past the far plane. The checked call leaves
    // a rejected point as it was, while the unchecked one overwrites it even when it returns
    // false.
    for (const FcVector& unseen : {FcVector(21, 0, 11), FcVector(21, 8, 0), FcVector(0, 0, 0), FcVector(200, 0, 0)}) {
        point = unseen;
        EXPECT_FALSE(Engine().TransformLocalToViewportChecked(point));
        EXPECT_EQ(point, unseen);
        EXPECT_FALSE(Engine().TransformLocalToViewport(point));
        EXPECT_NE(point, unseen);
    }
}

// The near and far planes stand at x = 11 and x = 111, so the first two centres are 2 outside. At
// 10 ahead the view reaches 10 to each side, which puts a centre at 13 a distance of 3 / sqrt(2) =
// 2.12 outside.
TEST_F(CameraTest, TestsSpheresAgainstEachSideOfTheFrustum) {
    const struct {
        FcVector centre;
        float too_small, large_enough;
    } cases[] = {
        {{9, 0, 0}, 1.9f, 2.1f},    {{113, 0, 0}, 1.9f, 2.1f}, {{20, 0, 13}, 2.1f, 2.2f},
        {{20, 0, -13}, 2.1f, 2.2f}, {{20, 9, 0}, 1, 1.1f},     {{20, -9, 0}, 1, 1.1f},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Engine().OutsideViewFrustrum(c.centre)) << c.centre;
        EXPECT_TRUE(Engine().OutsideViewFrustrum(c.centre, c.too_small)) << c.centre;
        EXPECT_FALSE(Engine().OutsideViewFrustrum(c.centre, c.large_enough)) << c.centre;
    }
    EXPECT_FALSE(Engine().OutsideViewFrustrum({20, 7, 9}));
}

TEST_F(CameraTest, MeasuresSizesOnTheScreen) {
    // The point is level with the camera, 0 ahead and 64 to the side, so the straight distance
    // counts and not the depth: 2 / 64 * 640 = 20.
    EXPECT_FLOAT_EQ(Engine().PixelRadius({10, 0, 64}, 2), 20);
    EXPECT_FLOAT_EQ(Engine().PixelDistance(2, 20), 64);

    // The near face, at a depth of 10.1, decides.
    const FcRect<float> area = FcBounds({21, -3.7875f, -5.05f}, {31, 0, 10.1f}).GetScreenBounds();
    EXPECT_TRUE(IsNear(FcVector(area.left, area.top, 0), {0, 240, 0}, 1e-3f));
    EXPECT_TRUE(IsNear(FcVector(area.right, area.bottom, 0), {480, 360, 0}, 1e-3f));
    EXPECT_EQ(FcBounds().GetScreenBounds().right, -kLargestFloat);

    // A face on the near plane has a depth of 0, and lies off at infinity, right and up.
    Engine().SetCamera({});
    const FcRect<float> beyond = FcBounds({1, 1, 1}, {2, 2, 1}).GetScreenBounds();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(beyond, FcRect<float>(kInfinity, -kInfinity, kInfinity, -kInfinity));
}

}  // namespace
