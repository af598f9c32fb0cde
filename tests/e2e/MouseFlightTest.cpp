#include <string>
#include <vector>

#include "tests/e2e/Game.h"

namespace {

using namespace screens;

class MouseFlightTest : public GameTest {
protected:
    /// Moves the mouse to the right a sweep at a time until the screen passes the test and goes on passing it while
    /// the mouse rests, or the mouse has gone as far as many turns would take.
    [[nodiscard]] bool TurnRightUntil(const std::function<bool(const Picture&)>& condition) {
        for (int32_t moved = 0; moved < kFarthest && m_game->IsRunning(); moved += kStepsPerSweep * kStep) {
            Sweep();
            if (condition(m_desktop.Look()) && Holds(condition))
                return true;
        }
        return false;
    }

    /// The mapper reads the mouse once a frame, and a step read in one frame turns the ship at full rate for that
    /// frame alone: the ship barely gathers speed before it stops again, and a look at the screen after every step
    /// would leave a slow game turning so slowly that the raiders wear its thrusters down first. So a few steps go
    /// at about a frame's interval of a slow game, as a hand moves on; a sweep turns the ship by more the slower the
    /// game, but by less than the sun's patch is wide.
    void Sweep() const {
        std::vector<std::string> actions;
        for (int step = 0; step < kStepsPerSweep; ++step)
            actions.insert(actions.end(), {"mousemove_relative", "--", std::to_string(kStep), "0", "sleep", kPause});
        m_desktop.Do(actions);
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
    static constexpr int32_t kStepsPerSweep = 3;
    /// Seconds between the steps of a sweep, about a frame of a slow game.
    static constexpr const char* kPause = "0.03";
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
