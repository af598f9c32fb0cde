/*
 * Checks how the window manager moves the focus and routes input, by pointer and by keys, and what
 * it does when windows disappear. Buttons carry scripts that record their names, so a test can see
 * which ones ran and in what order, while cues show how each input was answered. Several tests
 * delete windows that the manager or their neighbours still refer to. The last ones cover the
 * manager's own lifetime and the frame rate limit tied to it.
 */
#include "engine/gui/controls/Button.h"
#include "engine/gui/windows/WindowManager.h"
#include "tests/support/GUI.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Three buttons in a column, at y 100, 130 and 160, that say their names and are chained for up and down.
class MenuTest : public GUITest {
protected:
    // The buttons are member initialisers, so they exist before this body links them. play has no
    // previous control and quit no next one, which makes them the ends of the chain.
    MenuTest() {
        play->SetNextControlFocus(options->ID());
        options->SetPreviousControlFocus(play->ID());
        options->SetNextControlFocus(quit->ID());
        quit->SetPreviousControlFocus(options->ID());
    }

    FcButton* AddButton(const std::string& name, int32_t y) {
        FcButton* button = New<FcButton>();
        button->Set(Top(), {100, y, 200, y + 20}, ScriptSaying(name));
        return button;
    }

    FcButton* play = AddButton("play", 100);
    FcButton* options = AddButton("options", 130);
    FcButton* quit = AddButton("quit", 160);
};

TEST_F(MenuTest, IsWorkedByMouseAndThenByKeys) {
    manager->SetFirstControlFocus(play);
    RunFrames();
    EXPECT_EQ(Focus(), play);

    MoveTo(150, 140);
    EXPECT_EQ(Focus(), options);
    EXPECT_FALSE(play->Focused());
    ClickAt(150, 140);
    MoveTo(300, 300);
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_EQ(TakeCues(), (FtCues{0, 1, 2}));

    // With nothing focused, left does nothing and gives no cue. The first down enters at the first
    // control focus, so three of them reach quit.
    Tap(kKeyLeft);
    EXPECT_EQ(Focus(), nullptr);
    Tap(kKeyDown, 3);
    EXPECT_EQ(Focus(), quit);
    Tap(kKeyReturn);
    // quit has no next control, so down starts again at the first control focus. Up from play has
    // nowhere to go and is refused with cue 3.
    Tap(kKeyDown);
    EXPECT_EQ(Focus(), play);
    Tap(kKeyUp);
    EXPECT_EQ(Focus(), play);
    EXPECT_EQ(TakeCues(), (FtCues{1, 1, 1, 2, 1, 3}));
    EXPECT_THAT(scripts.texts, ElementsAre("options", "quit"));
}

TEST_F(MenuTest, AClickNeedsItsPressAndItsReleaseOnTheButton) {
    PressAt(150, 110);
    MoveTo(150, 140);
    // The press locks the focus to play, so moving over options does not take it.
    EXPECT_EQ(Focus(), play);
    ReleaseAt(150, 140);

    // A press on empty space locks nothing. The release focuses the button under it but runs no
    // script.
    PressAt(300, 300);
    ReleaseAt(150, 170);
    EXPECT_EQ(Focus(), quit);
    EXPECT_THAT(scripts.texts, IsEmpty());
}

TEST_F(MenuTest, AButtonsScriptMayDeleteTheButton) {
    // The IDs are taken now because the pointers are of no use once the scripts have run.
    const uint32_t ids[] = {play->ID(), quit->ID()};
    play->SetExecutionFunction(ScriptDeleting(play));
    quit->SetExecutionFunction(ScriptDeleting(quit));
    manager->SetFirstControlFocus(play);
    // play is made active and then covered by the top window, so that cancelling would return to
    // play if its deletion did not remove it from the record.
    manager->SetActiveWindow(play);
    manager->SetActiveWindow(Top());

    ClickAt(150, 110);
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_EQ(manager->FirstControlFocus(), nullptr);
    manager->CancelActiveWindow();
    EXPECT_EQ(manager->ActiveWindow(), Top());

    MoveTo(150, 140);
    // options still holds the ID of the deleted play as its previous control, and after the next
    // lines that of quit as its next. Keys that lead to a deleted neighbour must do no harm.
    Tap(kKeyUp);
    Tap(kKeyDown);
    Tap(kKeyReturn);
    Tap(kKeyDown);
    Render();
    EXPECT_FALSE(FObjectExists(ids[0]) || FObjectExists(ids[1]));
    EXPECT_EQ(Focus(), nullptr);
}

TEST_F(MenuTest, DeletingAPanelWhoseChildLocksTheFocusLeavesNoneFocused) {
    FcWindow* panel = Add({0, 0, 640, 480});
    FcWindow* button = Add<FcButton>({100, 100, 200, 120}, panel);
    // The panel's button lies exactly over play and takes the press. Once the panel is gone, play
    // is what the release finds at that place.
    PressAt(150, 110);
    ASSERT_TRUE(button->LockingFocus());

    delete panel;
    EXPECT_EQ(Focus(), nullptr);
    EXPECT_FALSE(Top()->FocusedRecursive());
    ReleaseAt(150, 111);
    EXPECT_EQ(Focus(), play);
}

TEST_F(MenuTest, UnlockingHandsTheFocusToTheWindowUnderTheCursorUnlessItIsOnItsWayElsewhere) {
    play->LockFocus();
    MoveTo(150, 140);
    EXPECT_EQ(Focus(), play);
    // The lock had kept the focus from following the cursor, which rests on options, so releasing
    // it focuses options at once.
    manager->CancelFocusLock();
    EXPECT_EQ(Focus(), options);

    play->LockFocus();
    // The cursor is still on options. The lock ends here as well, but the focus goes straight to
    // quit and options does not get it.
    manager->SetFocus(quit);
    EXPECT_EQ(Focus(), quit);
    EXPECT_FALSE(options->Focused());
}

TEST_F(MenuTest, ThePointerFocusesOnlyWithinTheActiveWindow) {
    MoveTo(300, 300);
    manager->SetActiveWindow(quit);
    MoveTo(150, 110);
    EXPECT_EQ(Focus(), nullptr);
    MoveTo(150, 170);
    EXPECT_EQ(Focus(), quit);
}

TEST_F(MenuTest, DisabledInputsIgnoreTheKeys) {
    manager->SetFirstControlFocus(play);
    manager->DisableInputs();
    // This tap is lost, not kept for later: if it counted, the two together would reach quit.
    Tap(kKeyDown);
    manager->EnableInputs();
    Tap(kKeyDown);
    EXPECT_EQ(Focus(), options);
}

using WindowManagerTest = GUITest;

TEST_F(WindowManagerTest, EventsRiseToTheFirstScriptFunctionNamedForThem) {
    FcWindow* outer = Add({0, 0, 100, 100});
    // A window without any functions stands between the two, and events must pass through it to
    // reach outer.
    FcWindow* inner = Add({0, 0, 100, 100}, Add({0, 0, 100, 100}, outer));
    inner->SetAcceptFocus(true);
    // An empty name leaves the event to the parents. Here inner answers only right and cancel, so
    // the rest rise to outer.
    inner->SetInputOverrideFunctions("", "", ScriptSaying("own right"), "", "", ScriptSaying("own cancel"), "", "", "");
    outer->SetInputOverrideFunctions(ScriptSaying("left"), ScriptSaying("up"), ScriptSaying("right"),
                                     ScriptSaying("down"), "", "", ScriptSaying("press"), ScriptSaying("release"),
                                     ScriptSaying("held"));
    PressAt(50, 50);
    RunFrames();
    ReleaseAt(50, 50);
    for (const FeKey key : {kKeyLeft, kKeyUp, kKeyRight, kKeyDown, kKeyEscape})
        Tap(key);
    EXPECT_THAT(scripts.texts,
                ElementsAre("press", "held", "release", "left", "up", "own right", "down", "own cancel"));
}

TEST_F(WindowManagerTest, SelectEntersAPanelAtItsOldestControlAndCancelLeavesIt) {
    FcWindow* panel = Add({0, 0, 100, 100});
    panel->SetAcceptFocus(true);
    Add({0, 0, 10, 10}, panel);
    // This button is older than the next one but sits one level deeper. Return must look inside
    // the plain window to find it, and pass over the earlier plain window.
    FcWindow* oldest = Add<FcButton>({0, 0, 10, 10}, Add({0, 0, 50, 50}, panel));
    Add<FcButton>({0, 50, 10, 60}, panel);
    manager->SetFocus(panel);

    Tap(kKeyReturn);
    EXPECT_EQ(Focus(), oldest);
    Tap(kKeyEscape);
    EXPECT_EQ(Focus(), panel);
    TakeCues();
    // No panel encloses this one, so cancelling is refused, until a cancel function is set below.
    // That function runs even when nothing has the focus.
    Tap(kKeyEscape);
    EXPECT_EQ(TakeCues(), FtCues{3});

    manager->SetControlFocusCancelFunction(ScriptSaying("back"));
    Tap(kKeyEscape);
    manager->CancelFocus();
    Tap(kKeyEscape);
    EXPECT_THAT(scripts.texts, ElementsAre("back", "back"));
}

TEST_F(WindowManagerTest, ANewManagerInPointerModeFocusesWhatTheCursorRestsOn) {
    MoveTo(50, 50);
    // The new manager is built before the old one is destroyed. The mouse does not move again, so
    // the focus has to come from where the cursor already rests.
    manager = std::make_unique<FcWindowManager>(&factory, "");
    manager->CreateWindowFrame({0, 0, 640, 480});
    FcWindow* button = Add<FcButton>({0, 0, 100, 100});
    RunFrames();
    EXPECT_EQ(Focus(), button);
    EXPECT_EQ(button->Font(), 0u);
}

TEST_F(WindowManagerTest, AManagerTakesAllItsWindowsWithItAndNoOthers) {
    FcWindowManager other(&factory, kFont);
    const uint32_t foreign = (new FcButton(&other))->ID();
    const uint32_t placed = Add<FcButton>({0, 0, 10, 10})->ID();
    // This window has no parent, so it can only go through the manager's own record of its
    // windows.
    const uint32_t loose = New<FcButton>()->ID();
    manager.reset();
    EXPECT_FALSE(FObjectExists(placed));
    EXPECT_FALSE(FObjectExists(loose));
    EXPECT_TRUE(FObjectExists(foreign));
}

TEST_F(WindowManagerTest, TheFrameRateIsLimitedWhileAManagerIsActive) {
    // A static variable can be set by the lambda without a capture.
    static uint32_t limit = 0;
    FcWindowManager::SetFrameRateLimiter([](uint32_t wanted) { limit = wanted; });
    manager->OnActivate();
    EXPECT_EQ(limit, 60u);
    manager.reset();
    EXPECT_EQ(limit, 0u);
    // The limiter belongs to the class, not to a manager, and would otherwise still be called in
    // later tests.
    FcWindowManager::SetFrameRateLimiter(nullptr);
}

}  // namespace
