/*
 * Tests the order in which a tick calls the event pump and the game, and how a wish to quit
 * travels through it. The fixture installs two callbacks that log their names into one string, so
 * the tests can compare whole sequences. The callbacks belong to the whole program, not to a test,
 * so each test must leave them cleared.
 */
#include <gmock/gmock.h>

#include "engine/utils/native/System.h"

namespace {

using enum FnSystem::eTickResult;

class SystemTest : public testing::Test {
protected:
    void SetUp() override {
        FnSystem::SetEventPump([this] {
            m_calls += "pump ";
            // A pending event is handed out once; later pumps return Continue.
            return std::exchange(m_next_event, Continue);
        });
        FnSystem::SetGameTick([this] {
            m_calls += "game ";
            return m_game_result;
        });
    }
    void TearDown() override {
        // The callbacks hold a pointer to this fixture and must not outlive it.
        FnSystem::SetEventPump(nullptr);
        FnSystem::SetGameTick(nullptr);
        FnSystem::TickRecursionDisable();
    }

    std::string m_calls;
    FnSystem::eTickResult m_next_event = Continue;
    FnSystem::eTickResult m_game_result = Continue;
};

TEST_F(SystemTest, TickPumpsThenRunsTheGameUntilItQuits) {
    EXPECT_EQ(FnSystem::Tick(), Continue);
    m_game_result = Quit;
    EXPECT_EQ(FnSystem::Tick(), Quit);
    EXPECT_EQ(m_calls, "pump game pump game ");
}

TEST_F(SystemTest, QuitEventEndsTheTickBeforeTheGameRuns) {
    m_next_event = Quit;
    EXPECT_EQ(FnSystem::Tick(), Quit);
    EXPECT_EQ(m_calls, "pump ");
}

TEST_F(SystemTest, ProgressTickDoesNothingUnlessRecursionIsEnabled) {
    m_next_event = Quit;
    EXPECT_EQ(FnSystem::ProgressTick(), Continue);
    EXPECT_EQ(m_calls, "");
}

TEST_F(SystemTest, QuitDuringLoadingIsReportedByTheNextTick) {
    FnSystem::TickRecursionEnable();
    m_next_event = Quit;
    EXPECT_EQ(FnSystem::ProgressTick(), Quit);
    FnSystem::ProgressTick();

    // Neither callback returns Quit any more, so this one was kept from the first progress tick.
    // Three calls have left only two rounds in the log.
    EXPECT_EQ(FnSystem::Tick(), Quit);
    EXPECT_EQ(m_calls, "pump game pump game ");
}

FnSystem::eTickResult QuitOnce();

/// A plain function that hands the game over to another callback, and so ends the one it was called through.
FnSystem::eTickResult HandOver() {
    FnSystem::SetGameTick(QuitOnce);
    return Continue;
}

FnSystem::eTickResult QuitOnce() {
    FnSystem::SetGameTick(nullptr);
    return Quit;
}

TEST_F(SystemTest, CallbackThatReplacesItselfFinishesAndTheNextTickRunsItsSuccessor) {
    // A lambda that holds what it needs, torn down while it runs if the tick ran it in place.
    const std::string after = "after ";
    FnSystem::SetEventPump([this, after] {
        FnSystem::SetEventPump(nullptr);
        m_calls += after;
        return Continue;
    });
    FnSystem::SetGameTick(HandOver);
    EXPECT_EQ(FnSystem::Tick(), Continue);
    EXPECT_EQ(m_calls, "after ");
    // The first tick ran HandOver, which installed QuitOnce. This one runs QuitOnce, which removes
    // itself, so the third finds no callback and continues.
    EXPECT_EQ(FnSystem::Tick(), Quit);
    EXPECT_EQ(FnSystem::Tick(), Continue);
}

}  // namespace
