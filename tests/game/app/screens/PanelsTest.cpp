#include <algorithm>

#include <gtest/gtest.h>

#include "engine/frame/app/Game.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/screens/DebugScreens.h"
#include "game/app/screens/PDAOverlayManager.h"
#include "game/app/screens/PauseScreen.h"
#include "game/app/screens/PopUpCommsScreen.h"
#include "game/app/screens/Scroller.h"
#include "game/app/skin/ShadyBar.h"
#include "tests/support/Graphics.h"
#include "tests/support/Resources.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

TEST(PopUpCommsTest, ThePanelSlidesInAndOutEvenAtAThousandFramesASecond) {
    SteppedClock clock;
    clock.StartTimers(1ms);
    icPopUpCommsScreen panel;
    const auto run = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            clock.RunFrames(1, 1ms);
            panel.Tick();
        }
    };
    panel.OnBeginConversation();
    // 426 pixels a second are less than one a frame, which whole pixels alone would never move.
    run(250);
    EXPECT_EQ(panel.State(), icPopUpCommsScreen::SLIDING_IN);
    EXPECT_EQ(panel.Y(), -200 + 106);
    run(251);
    EXPECT_EQ(panel.State(), icPopUpCommsScreen::SHOWN);
    EXPECT_EQ(panel.Y(), icPopUpCommsScreen::kShownTop);

    panel.OnEndConversation();
    run(100);
    // A conversation that starts while it leaves brings it back from where it is.
    panel.OnBeginConversation();
    const int32_t turned_at = panel.Y();
    EXPECT_LT(turned_at, icPopUpCommsScreen::kShownTop);
    run(1);
    EXPECT_GE(panel.Y(), turned_at);
    panel.OnEndConversation();
    run(600);
    EXPECT_EQ(panel.State(), icPopUpCommsScreen::HIDDEN);
    EXPECT_EQ(panel.Y(), -200);
}

class ScrollerTest : public testing::Test {
protected:
    ScrollerTest() {
        WriteFile("fonts/handelgothic bt_8pt.zrf", TestFont().Bytes());
        WriteFile("html/credits/credits.html", "<body>Made by many<br>and more<br>and more");
    }

    ScopedResources resources;
};

TEST_F(ScrollerTest, ScrollersShareOneManagerThatTheLastOneTakesWithIt) {
    {
        icScroller first;
        icScroller second;
        ASSERT_TRUE(first.Create("html:/html/credits/credits", {0, 0, 300, 100}));
        ASSERT_TRUE(second.Create("html:/html/credits/credits", {0, 0, 300, 100}));
        EXPECT_EQ(icScroller::ManagerUsers(), 2u);
        // Made hidden; the length runs from one rectangle below the top to the text's end leaving the top: the
        // rectangle's height and the text's, and no more.
        EXPECT_FALSE(first.IsVisible());
        const float length = first.Length();
        EXPECT_GT(length, 100.0f);
        EXPECT_LT(length, 200.0f);
        first.Show();
        EXPECT_TRUE(first.IsVisible());

        // Making one again replaces its window rather than adding one. The same text in a lower rectangle is
        // through sooner by the difference.
        ASSERT_TRUE(first.Create("html:/html/credits/credits", {0, 0, 300, 50}));
        EXPECT_EQ(icScroller::ManagerUsers(), 2u);
        EXPECT_FLOAT_EQ(first.Length(), length - 50);
        first.Destroy();
        EXPECT_NE(icScroller::Manager(), nullptr);
        icScroller moved = std::move(second);
        EXPECT_TRUE(moved.IsCreated());
        EXPECT_FALSE(second.IsCreated());
    }
    EXPECT_EQ(icScroller::ManagerUsers(), 0u);
    EXPECT_EQ(icScroller::Manager(), nullptr);

    icScroller again;
    ASSERT_TRUE(again.Create("html:/html/credits/credits", {0, 0, 300, 100}));
    EXPECT_NE(icScroller::Manager(), nullptr);
}

TEST_F(ScrollerTest, AScrollerThatWasNeverMadeDrawsNothing) {
    icScroller never;
    never.Render(10, {0, 0, 100, 100});
    never.Show();
    EXPECT_FALSE(never.IsVisible());
    EXPECT_EQ(icScroller::Manager(), nullptr);
}

TEST(DebugScreensTest, TheBoundsToggleStepsThroughItsCycle) {
    std::vector<int32_t> cycle;
    int32_t flags = 0;
    for (int press = 0; press < 6; ++press)
        cycle.push_back(flags = icDebugScreenBounds::NextFlags(flags));
    EXPECT_EQ(cycle, (std::vector<int32_t>{1, 2, 3, 4, 8, 0}));
}

/// Draws on a display of 640 by 480, and leaves the game's size as it found it.
class DisplayTest : public GraphicsTest {
protected:
    DisplayTest() {
        FcGame::SetWidth(640);
        FcGame::SetHeight(480);
    }
    ~DisplayTest() override {
        FcGame::SetWidth(m_width);
        FcGame::SetHeight(m_height);
    }

private:
    int32_t m_width = FcGame::Width();
    int32_t m_height = FcGame::Height();
};

using PDAEffectsTest = DisplayTest;

TEST_F(PDAEffectsTest, AFadedPDADrawsItsShadowsAndWashFadedOnce) {
    Engine().SetGlobalAlpha(0.5f);
    icPDAOverlayManager::DrawMovieShadows({120, 0, 520, 400});
    icPDAOverlayManager::DrawScreenEffect(1.0f);
    Engine().SetGlobalAlpha(1.0f);
    ASSERT_GE(Draws().size(), 4u);
    // The shadow inside the picture: darkest at its edge, clear 32 pixels in.
    const auto& ring = Draws()[0].vertices;
    ASSERT_EQ(ring.size(), 10u);
    EXPECT_FLOAT_EQ(ring[0].state.alpha, 0.5f);
    EXPECT_FLOAT_EQ(ring[1].state.alpha, 0.0f);
    EXPECT_FLOAT_EQ(Draws()[1].vertices[0].state.alpha, 0.5f);
    EXPECT_FLOAT_EQ(Draws()[2].vertices[1].state.alpha, 0.5f);
    // The orange wash over the display: a fifth of the global alpha.
    EXPECT_FLOAT_EQ(Draws()[3].vertices[0].state.alpha, 0.1f);
}

class PauseScreenTest : public DisplayTest {
protected:
    PauseScreenTest() {
        WriteFile("fonts/square721 bdex bt_8pt.zrf", TestFont().Bytes());
        WriteFile("fonts/square721 bdex bt_19pt.zrf", TestFont().Bytes());
        FcLocalisedText::Instance().AddField(icPauseScreen::kPausedKey, "PAUSED");
        clock.StartTimers(40ms);
    }
    ~PauseScreenTest() override { FcLocalisedText::Instance().RemoveField(icPauseScreen::kPausedKey); }

    /// The draws with a font's page, after a frame of 40 ms.
    size_t TextDrawsOfAFrame(icPauseScreen& pause) {
        clock.RunFrames(1, 40ms);
        pause.Tick();
        Device().Clear();
        pause.Render();
        return static_cast<size_t>(
            std::ranges::count_if(Draws(), [](const auto& draw) { return !draw.state.texture.IsEmpty(); }));
    }

    SteppedClock clock;
};

TEST_F(PauseScreenTest, TheWordAndVersionComeOnceTheBarHasFadedIn) {
    icPauseScreen pause;
    pause.OnActivate();
    // The bar takes half a second to fade in.
    for (int frame = 1; frame < 13; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_TRUE(icShadyBar::PauseBar().IsMoving());
        EXPECT_EQ(TextDrawsOfAFrame(pause), 0u);
    }
    EXPECT_GE(TextDrawsOfAFrame(pause), 2u);
    EXPECT_FALSE(icShadyBar::PauseBar().IsMoving());
}

}  // namespace
