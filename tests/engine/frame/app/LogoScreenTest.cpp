/*
 * Steps the logo screen through its fades by running frames and reading the alpha of the last quad
 * the device was given. The times add up from one check to the next, so each expected opacity
 * depends on the calls before it.
 */
#include "tests/engine/frame/app/GameTest.h"

using namespace std::chrono_literals;

namespace {

class LogoScreenTest : public GameTest {
protected:
    float OpacityAfter(std::chrono::milliseconds time) {
        Device().Clear();
        // The division drops any remainder, so times should be multiples of kFrameTime. Something
        // must be drawn in these frames, since back() needs a draw.
        RunFrames(static_cast<int>(time / kFrameTime));
        return Device().draws.back().vertices.front().state.alpha;
    }
};

TEST_F(LogoScreenTest, LogoFadesInAndOutInTheMiddleAndWaitsWhileTheGameIsSuspended) {
    WriteFile("images/logos/zelk.iff", "Only the graphics device reads this");
    StartWith({"A", "FcLogoScreen"});
    EXPECT_EQ(OpacityAfter(600ms), 0);
    EXPECT_NEAR(OpacityAfter(120ms), 0.2, 1e-5);

    const auto& corners = Device().draws.back().vertices;
    const auto [left, right] = std::ranges::minmax(corners, {}, &FiGraphicsDevice::sVertex::x);
    const auto [top, bottom] = std::ranges::minmax(corners, {}, &FiGraphicsDevice::sVertex::y);
    EXPECT_EQ(left.x + right.x, 640);
    EXPECT_EQ(top.y + bottom.y, 480);

    Game().OnSuspend();
    RunFrames(50);
    Game().OnRestore();
    // The 50 suspended frames do not count: 120 ms before them and 180 ms after make 300 of the
    // 600 ms fade, hence 0.5.
    EXPECT_NEAR(OpacityAfter(180ms), 0.5, 1e-5);
    EXPECT_EQ(OpacityAfter(300ms + 1200ms), 1);
    EXPECT_NEAR(OpacityAfter(480ms), 0.2, 1e-5);
    EXPECT_EQ(OpacityAfter(120ms), 0);
    RunFrames(2);
    EXPECT_EQ(Stack(), "A");
}

TEST_F(LogoScreenTest, WithoutItsImageTheScreenIsGoneAfterOneFrame) {
    StartWith({"A", "FcLogoScreen"});
    RunFrames();
    EXPECT_EQ(Stack(), "A");
    EXPECT_TRUE(Device().draws.empty());
}

}  // namespace
