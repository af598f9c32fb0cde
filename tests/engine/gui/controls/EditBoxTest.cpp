#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/EditBox.h"
#include "tests/support/GUI.h"

namespace {

using testing::ElementsAre;
using Point = FcPoint<int>;

/// The box is at (100, 100) and ten characters wide.
class EditBoxTest : public GUITest {
protected:
    void SetSingleLine(const FcString& text) { box->Set(Top(), {100, 100, 180, 120}, false, text); }
    void SetThreeLines(const FcString& text) { box->Set(Top(), {100, 100, 180, 136}, true, text); }
    void ClickBox() { ClickAt(110, 110); }

    /// The characters as they are laid out, with a bar for each step down a line.
    std::string Lines() const {
        std::string lines;
        int32_t y = 0;
        for (const FcEditBox::sTextEntry& entry : box->EditableText()) {
            // The exchange yields the height of the entry before, so each 12 pixels down add a
            // bar. A single line sits at 4, and 4 / 12 gives none. Entries have to come in order
            // from top to bottom, as a step up would turn into a huge count.
            lines.append(size_t(entry.position.y - std::exchange(y, entry.position.y)) / 12, '|');
            lines += entry.text.View();
        }
        return lines;
    }

    FcEditBox* box = New<FcEditBox>();
};

TEST_F(EditBoxTest, TypeMoveCancelAndTypeAgain) {
    SetSingleLine("");
    box->SetOverrides(ScriptSaying("start"), ScriptSaying("cancel"), ScriptSaying("end"));
    Type("too early");
    ClickBox();
    // This leaves "help". Two steps left and a dash make "he-lp", and Delete takes the l after the
    // cursor.
    Type("heloo\b\bp");
    Tap(kKeyLeft, 2);
    Type("-");
    Tap(kKeyDelete);
    EXPECT_EQ(box->Text(), "he-p");

    Tap(kKeyEscape);
    Type("ignored");
    // Escape restores the text from before the editing, and typing has no effect until it starts
    // again.
    EXPECT_EQ(box->Text(), "");

    Tap(kKeyReturn);
    // Backspace at the start, and Right and Delete at the end, change nothing.
    Type("\bagain");
    Tap(kKeyHome);
    Type("<");
    Tap(kKeyEnd);
    Tap(kKeyRight);
    Tap(kKeyDelete);
    Type(">");
    Tap(kKeyReturn);
    EXPECT_EQ(box->Text(), "<again>");
    EXPECT_FALSE(box->LockingFocus());
    EXPECT_THAT(scripts.texts, ElementsAre("start", "cancel", "start", "end"));
}

TEST_F(EditBoxTest, AHeldKeyActsAtOnceThenAfterAPauseThenQuickly) {
    SetSingleLine("12345678");
    ClickBox();
    input->Press(kKeyLeft);
    std::vector<int> moves;
    for (int frame = 0; frame < 24; ++frame) {
        const int32_t before = box->CursorOffset().x;
        RunFrames();
        if (box->CursorOffset().x != before)
            moves.push_back(frame * int(kFrameTime.count()));
    }
    // The first move comes in the frame of the press, the next after 260 ms and then one every 80
    // ms. Four moves take the cursor from cell 8 to cell 4.
    EXPECT_THAT(moves, ElementsAre(0, 260, 340, 420));
    EXPECT_EQ(box->CursorOffset().x, 4 * 8);
}

TEST_F(EditBoxTest, TextThatIsShortenedWhileEditingKeepsTheCursorWithinIt) {
    SetSingleLine("12345678");
    ClickBox();
    box->SetText("12");
    // The cursor stood at 8 and is drawn back to 2, so this deletes the 2.
    Type("\b");
    EXPECT_EQ(box->Text(), "1");
}

TEST_F(EditBoxTest, RefusesWhatItCannotHold) {
    SetSingleLine("");
    box->SetMaxCharLength(3);
    ClickBox();
    // The literal is split because \xE9 would otherwise swallow the b, c and d as further hex
    // digits. Of the rest '?', tab, return and \xE9 are refused, and d is one character too many.
    Type(
        "a?\t\r\xE9"
        "bcd");
    EXPECT_EQ(box->Text(), "abc");
    delete box;
    // Moving the mouse after the deletion checks that the manager no longer turns to the box that
    // was being edited.
    MoveTo(0, 0);

    box = New<FcEditBox>(true);
    SetThreeLines("12x");
    // The numeric box takes a text whole or not at all, but typed characters one by one: only 4
    // and 2 remain.
    EXPECT_EQ(box->Text(), "");
    ClickBox();
    Type("-4a\r2");
    EXPECT_EQ(box->Text(), "42");
}

TEST_F(EditBoxTest, WithoutAFontItShowsAndTakesNothing) {
    manager->SetDefaultFont("");
    box = New<FcEditBox>();
    SetSingleLine("text");
    ClickBox();
    Type("more");
    EXPECT_EQ(box->Text(), "text");
    EXPECT_TRUE(Render().empty());
}

TEST_F(EditBoxTest, ALongLineScrollsToTheCursorAndBackWhenEditingEnds) {
    SetSingleLine("abcdefghijklmnopqrst\nhidden");
    EXPECT_EQ(Lines(), "abcdefghijklmnopqrst ");
    ClickBox();
    // The 20 letters and a space fill 21 cells, 168 pixels. The view ends where the canvas does,
    // so it has scrolled all the way to the cursor.
    EXPECT_EQ(box->Canvas().right, 21 * 8 + 3);
    EXPECT_EQ(box->ViewArea().right, 21 * 8 + 3);
    EXPECT_EQ(box->CursorOffset(), Point(21 * 8, 4));
    Tap(kKeyReturn);
    EXPECT_EQ(box->ViewOffset(), Point());
}

TEST_F(EditBoxTest, SeveralLinesWrapAtWordsAndBreakLongOnes) {
    for (const auto& [text, lines] : {std::pair{"one two three", "one two |three"},
                                      {"a\n\nb", "a | |b"},
                                      {"abcdefghijklm no", "abcdefghij |klm no"}}) {
        SetThreeLines(text);
        EXPECT_EQ(Lines(), lines);
        // Setting the box's own text again must lay out the same, so breaks made by wrapping may
        // not pile up in it.
        box->SetText(box->Text());
        EXPECT_EQ(Lines(), lines);
    }
}

// Within the text, 110 is 1.25 cells in and goes to gap 1, while 114 is 1.75 cells in and goes to
// gap 2. Beyond the end of a line the cursor stops at its end, and below the last line it takes
// the last.
TEST_F(EditBoxTest, AClickPutsTheCursorAtTheNearestGap) {
    const struct {
        int32_t x, y;
        const char* text;
    } cases[] = {{110, 105, "a|b\ncd"},
                 {114, 105, "ab|\ncd"},
                 {170, 105, "ab|\ncd"},
                 {101, 118, "ab\n|cd"},
                 {170, 130, "ab\ncd|"}};
    SetThreeLines("");
    ClickBox();
    for (const auto& c : cases) {
        box->SetText("ab\ncd");
        ClickAt(c.x, c.y);
        Type("|");
        EXPECT_EQ(box->Text(), c.text);
    }
}

TEST_F(EditBoxTest, UpAndDownMoveBetweenLinesAndTheViewFollows) {
    SetThreeLines("");
    ClickBox();
    Type("aa\rbb\rcc\rdd\re");
    // Five lines are 60 high and the box shows 36, so the end of the text is in view at 24.
    EXPECT_EQ(box->ViewOffset().y, 24);
    Tap(kKeyUp, 3);
    Type("1");
    // The second Up has no line left above and goes to the start of the text. In the same way the
    // spare Downs below end behind the e.
    Tap(kKeyUp, 2);
    Type("2");
    EXPECT_EQ(box->ViewOffset().y, 0);
    Tap(kKeyDown, 6);
    Type("3");
    EXPECT_EQ(box->Text(), "2aa\nb1b\ncc\ndd\ne3");
}

TEST_F(EditBoxTest, LeavingTheBoxEndsTheEditingAndKeepsTheText) {
    SetSingleLine("");
    FcButton* button = New<FcButton>();
    button->Set(Top(), {300, 300, 400, 320}, ScriptSaying("button"));
    box->SetOverrides("", "", ScriptSaying("end"));
    box->SetNextControlFocus(button->ID());

    ClickBox();
    Type("a");
    ClickAt(350, 310);
    ClickBox();
    Type("b");
    // In a single line Down has nowhere to go, so it ends the editing and hands the focus to the
    // next control.
    Tap(kKeyDown);
    EXPECT_EQ(Focus(), button);
    EXPECT_EQ(box->Text(), "ab");
    EXPECT_THAT(scripts.texts, ElementsAre("end", "button", "end"));
}

// Each case deletes the box from inside one of its scripts, started by a click, Escape, Return, an
// arrow key or a click elsewhere. The box may not touch its own members once the script returns.
TEST_F(EditBoxTest, AnyOfItsFunctionsMayDeleteTheBox) {
    enum eHook { kStart, kCancel, kEnd };
    const std::pair<eHook, std::function<void()>> cases[] = {
        {kStart, [] {}},
        {kCancel, [&] { Tap(kKeyEscape); }},
        {kEnd, [&] { Tap(kKeyReturn); }},
        {kEnd, [&] { Tap(kKeyUp); }},
        {kEnd, [&] { ClickAt(350, 310); }},
    };
    const FcWindow* button = Add<FcButton>({300, 300, 400, 320});
    for (const auto& [hook, act] : cases) {
        box = New<FcEditBox>();
        SetSingleLine("text");
        // Up leaves the box only if there is a previous control, which one of the cases needs.
        box->SetPreviousControlFocus(button->ID());
        FcString functions[3];
        // The enum values index this array, so only the script under test is filled in.
        functions[hook] = ScriptDeleting(box);
        box->SetOverrides(functions[kStart], functions[kCancel], functions[kEnd]);

        MoveTo(0, 0);
        ClickBox();
        act();
        EXPECT_EQ(Top()->ChildCount(), 1u);
    }
}

TEST_F(EditBoxTest, DrawsItsTextAndWhileEditingACursor) {
    SetSingleLine("ab");
    ASSERT_EQ(Render().size(), 2u);
    EXPECT_EQ(Draws()[1].state.blend, FcRenderTypes::B_OnePlusOne);
    // Each letter is a draw of its own; the second lies in the cell from 108 to 116.
    EXPECT_NEAR(Draws()[1].vertices[0].x, 100 + 8 + 4, 4);

    ClickBox();
    ASSERT_EQ(Render().size(), 3u);
    // The cursor comes last, behind two letters: 100 + 2 x 8.
    EXPECT_NEAR(Draws()[2].vertices[0].x, 116, 1);
}

}  // namespace
