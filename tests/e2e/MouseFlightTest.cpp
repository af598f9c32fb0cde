#include "tests/e2e/Game.h"

namespace {

using namespace screens;

class MouseFlightTest : public GameTest {
protected:
    /// Moves the mouse to the right a step at a time until the screen passes the test and goes on passing it while
    /// the mouse rests, or the mouse has gone as far as many turns would take. What a step turns the ship by depends
    /// on the frame rate.
    [[nodiscard]] bool TurnRightUntil(const std::function<bool(const Picture&)>& condition) {
        for (int32_t moved = 0; moved < kFarthest && m_game->IsRunning(); moved += kStep) {
            m_desktop.Do({"mousemove_relative", "--", std::to_string(kStep), "0"});
            if (condition(m_desktop.Look()) && Holds(condition))
                return true;
        }
        return false;
    }

    /// The HUD flickers, so one look proves little.
    [[nodiscard]] bool Holds(const std::function<bool(const Picture&)>& condition) const {
        for (int look = 0; look < kSteadyLooks; ++look) {
            if (!condition(m_desktop.Look()))
                return false;
        }
        return true;
    }

    static constexpr int32_t kStep = 40;
    static constexpr int32_t kFarthest = 100 * Desktop::kWidth;
    static constexpr int kSteadyLooks = 20;
};

TEST_F(MouseFlightTest, MovingTheMouseFarPastTheWindowsEdgeTurnsTheShipAllTheWayRound) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());
    ASSERT_TRUE(Sees(ShowsSun));

    // The sun is off to the left. A pointer would stop at the window's edge after half its width, and the turn
    // with it; read relatively, the mouse turns the ship until the sun has gone round behind and come back.
    ASSERT_TRUE(TurnRightUntil([](const Picture& screen) { return !ShowsSun(screen); }));
    EXPECT_TRUE(TurnRightUntil(ShowsSun));
}

}  // namespace
