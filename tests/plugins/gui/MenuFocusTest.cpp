#include "engine/frame/app/GUIScreen.h"
#include "engine/gui/windows/WindowManager.h"
#include "game/app/screens/SPGUIScreen.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/support/GUI.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A menu page of the game, built by "page.Build" as the game's pages are built by theirs.
KAVRI_SCRIPT_SCREEN(FocusPage, "page.Build");
ZELK_REGISTER(FocusPage);

/// A column of three buttons, "One", "Two" and "Three", at 100, 150 and 200 pixels down, linked into a ring for the
/// arrows, with "One" marked first. Each says its name when chosen; "Two" also opens the screen "A" over the page.
class MenuFocusTest : public GameTest {
protected:
    static constexpr int32_t kColumnMiddle = 200;
    static constexpr int32_t kNowhere = 600;

    MenuFocusTest() {
        WritePackage("page", R"(
            function Button(text, chosen, y)
                pushi8 0  pushi8 100  load y  pushi16 200  pushi8 30  load text  load chosen  call Gui.CreateButton 7
                ret
            export Build(one, two, three)
                reserve 3
                newstr "One" mark  newstr "page.One" mark  pushi8 100  call Button 3  store one  pop
                newstr "Two" mark  newstr "page.Two" mark  pushi16 150  call Button 3  store two  pop
                newstr "Three" mark  newstr "page.Three" mark  pushi16 200  call Button 3  store three  pop
                load one  load two  call Gui.LinkFocus 2  pop
                load two  load three  call Gui.LinkFocus 2  pop
                load three  load one  call Gui.LinkFocus 2  pop
                load one  call Gui.SetFirstFocus 1  pop
                collect  pushtrue ret
            export One  newstr "One" mark  call Probe.Say 1  pushtrue ret
            export Two  newstr "Two" mark  call Probe.Say 1  newstr "A" mark  call Gui.PushScreen 1  pushtrue ret
            export Three  newstr "Three" mark  call Probe.Say 1  pushtrue ret)");
        FcWindowManager::m_input_mode = FcWindowManager::kControllerMode;
        StartWith({"FocusPage"}, kGUIInputScheme);
    }
    ~MenuFocusTest() override { FcWindowManager::m_input_mode = FcWindowManager::kControllerMode; }

    static FcWindowManager& Windows() { return *FcGUIScreen::CurrentScreen()->WindowManager(); }
    /// The title of the marked item, or nothing.
    static std::string Marked() {
        const FcWindow* focus = FcGUIScreen::CurrentScreen() ? Windows().Focus() : nullptr;
        return focus ? std::string(focus->Title().View()) : std::string();
    }
    void MoveTo(int32_t x, int32_t y) {
        Input().MoveMouseTo(x, y);
        RunFrames();
    }
};

TEST_F(MenuFocusTest, KeysFindTheItemThatThePointerTookTheMarkFrom) {
    // Each key that finds nothing marked marks the item that had the mark last, and chooses nothing.
    for (const FeKey key : {kKeyReturn, kKeyDown, kKeyLeft, kKeyUp}) {
        ASSERT_EQ(Marked(), "One");
        // The pointer passes over "Three" on its way to where there is no item.
        MoveTo(kColumnMiddle, 210);
        EXPECT_EQ(Marked(), "Three");
        MoveTo(kNowhere, kNowhere);
        ASSERT_EQ(Marked(), "");
        Tap(key);
        EXPECT_EQ(Marked(), "Three") << key;
        EXPECT_THAT(scripts.texts, IsEmpty()) << key;
        // The keys go on from there, round to the top for the next key.
        Tap(kKeyDown);
    }
    // What is marked is what Return chooses.
    MoveTo(kNowhere + 1, kNowhere);
    Tap(kKeyReturn);
    EXPECT_EQ(Marked(), "One");
    Tap(kKeyReturn);
    EXPECT_THAT(scripts.texts, ElementsAre("One"));
}

TEST_F(MenuFocusTest, ThePointerStillMarksWhatItRestsOnAndReturnChoosesThat) {
    MoveTo(kColumnMiddle, 210);
    EXPECT_EQ(Marked(), "Three");
    Tap(kKeyReturn);
    EXPECT_THAT(scripts.texts, ElementsAre("Three"));
}

TEST_F(MenuFocusTest, ThePageBuiltAgainMarksTheItemThatOpenedWhatWasOverIt) {
    Tap(kKeyDown);
    Tap(kKeyReturn);
    ASSERT_EQ(Stack(), "FocusPage A");
    Game().PopScreen();
    RunFrames();
    ASSERT_EQ(Stack(), "FocusPage");
    EXPECT_EQ(Marked(), "Two");
    // The keys go on from there.
    Tap(kKeyDown);
    EXPECT_EQ(Marked(), "Three");

    // Clicked, the item waits for the keys on the page anew, which the pointer, resting elsewhere, leaves unmarked.
    MoveTo(kColumnMiddle, 160);
    Input().Press(kMouseButton1);
    RunFrames();
    Input().Release(kMouseButton1);
    RunFrames(2);
    ASSERT_EQ(Stack(), "FocusPage A");
    MoveTo(kNowhere, kNowhere);
    Game().PopScreen();
    RunFrames();
    EXPECT_EQ(Marked(), "");
    Tap(kKeyUp);
    EXPECT_EQ(Marked(), "Two");
    EXPECT_THAT(scripts.texts, ElementsAre("Two", "Two"));
}

}  // namespace
