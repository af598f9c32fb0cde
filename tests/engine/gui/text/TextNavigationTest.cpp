#include "tests/engine/gui/text/TextWindowTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class TextNavigationTest : public TextWindowTest {
protected:
    // The window needs the focus to receive keys. The cues so far are thrown away so that each
    // test counts only its own.
    TextNavigationTest() {
        manager->SetFocus(window);
        RunFrames();
        TakeCues();
    }

    static std::string Lines(int count) {
        std::string lines;
        for (int line = 0; line < count; ++line)
            lines += "x<br>";
        return lines;
    }

    /// The links of all the selected hotspots.
    std::string Selected() const {
        // Links are joined without a separator, so a second selected hotspot would lengthen the
        // string and fail the comparison.
        std::string links;
        for (const FcHotspot& hotspot : window->Hotspots())
            links += hotspot.Selected() ? hotspot.Link().CString() : "";
        return links;
    }

    // Scrolling is spread over frames, so an offset is worth comparing only once the view has come
    // to rest.
    void Settle() { RunFrames(100); }

    /// Taps the key a number of times, and gives the top of the view and the selection after each.
    std::vector<std::string> Steps(FeKey key, int count) {
        std::vector<std::string> steps;
        for (int step = 0; step < count; ++step) {
            Tap(key);
            Settle();
            steps.push_back(std::to_string(window->ViewOffset().y) + " " + Selected());
        }
        return steps;
    }
};

}  // namespace

TEST_F(TextNavigationTest, AClickFollowsALinkAndBackReturnsToTheSamePlace) {
    WritePage("home", "<a zelk_key=top>x</a><br>" + Lines(5) + "<a href=news>news</a><br>" + Lines(5));
    WritePage("news", "hello");
    window->SetTextResource("html:/home");
    window->SetViewOffset({0, 60});

    ClickAt(170, 125);
    EXPECT_EQ(window->CurrentDocument(), "html:/home");
    ClickAt(110, 125);
    EXPECT_EQ(Layout(), "10 0:hello");
    EXPECT_EQ(window->ViewOffset().y, 0);
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundAccept));

    // Going back restores the scroll offset and selects the link that was followed. It uses up the
    // only entry, so the second call fails.
    EXPECT_TRUE(window->Back());
    EXPECT_EQ(window->CurrentDocument(), "html:/home");
    EXPECT_EQ(window->ViewOffset().y, 60);
    EXPECT_EQ(Selected(), "html:/news");
    EXPECT_FALSE(window->Back());
}

TEST_F(TextNavigationTest, KeysFollowLinksAndGoBack) {
    WritePage("a", "<a href=b>b");
    WritePage("b", "<a href=c>c");
    WritePage("c", "<a href=d>d");
    WritePage("d", "end");
    window->SetTextResource("html:/a");
    // Nothing is selected and the history is empty, so both keys are refused.
    Tap(kKeyReturn);
    Tap(kKeyLeft);
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundRefuse, FcWindow::kSoundRefuse));

    for (int page = 0; page < 3; ++page) {
        Tap(kKeyDown);
        Tap(kKeyReturn);
    }
    EXPECT_EQ(window->CurrentDocument(), "html:/d");
    TakeCues();
    Tap(kKeyLeft);
    EXPECT_EQ(window->CurrentDocument(), "html:/c");
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundAccept));

    // Each backspace goes back one page, from c to b and then to a, and the q between them does
    // nothing.
    Type("\bq\b");
    EXPECT_EQ(window->CurrentDocument(), "html:/a");
    EXPECT_EQ(Selected(), "html:/b");
}

TEST_F(TextNavigationTest, ALinkThatLeadsNowhereNewCostsOneStepBack) {
    WriteFile("secret.ini", "<body>secret");
    WritePage("first", "first");
    for (const std::string href : {"lost", "page", "ini:/secret", "http://elsewhere"}) {
        SCOPED_TRACE(href);
        WritePage("page", "<a href=" + href + ">link");
        // From the second round on this page is already showing, and the refused Back at the end
        // of the round proves that setting it again adds no entry.
        window->SetTextResource("html:/first");
        window->SetTextResource("html:/page");
        Tap(kKeyDown);
        Tap(kKeyReturn);
        EXPECT_EQ(Layout(), "10 0:link");

        // Following the link left an entry although the page stayed the same, so the first step
        // back shows that page again.
        EXPECT_TRUE(window->Back());
        EXPECT_EQ(Layout(), "10 0:link");
        EXPECT_TRUE(window->Back());
        EXPECT_EQ(Layout(), "10 0:first");
        EXPECT_FALSE(window->Back());
    }
}

TEST_F(TextNavigationTest, PagesGivenAsTextStayOutOfTheHistory) {
    Show("one");
    Show("<a href=lost>two");
    ClickAt(105, 105);
    EXPECT_EQ(Layout(), "10 0:two");
    EXPECT_FALSE(window->Back());

    // The dead link's position has no hotspot to go with on this page.
    WritePage("plain", "plain");
    window->SetTextResource("html:/plain");
    Show("three");
    EXPECT_TRUE(window->Back());
    EXPECT_EQ(Layout(), "10 0:plain");
}

TEST_F(TextNavigationTest, HoveringSelectsAndSoundsOncePerLink) {
    Show("<a href=a>aa</a> <a zelk_key=k>kk</a>");
    // Characters are 8 wide, so aa covers x 100 to 116 and kk 124 to 140. Both moves stay on aa
    // and give one cue.
    MoveTo(102, 105);
    MoveTo(110, 105);
    EXPECT_EQ(Selected(), "a");
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundMove));

    ClickAt(130, 105);
    EXPECT_EQ(Selected(), "-k");
    EXPECT_THAT(TakeCues(), IsEmpty());
    MoveTo(170, 140);
    EXPECT_EQ(Selected(), "");

    MoveTo(102, 105);
    MoveTo(300, 300);
    EXPECT_EQ(Selected(), "");
}

TEST_F(TextNavigationTest, AClickOnAPageWithoutHotspotsRisesToTheParent) {
    Top()->SetInputOverrideFunctions({}, {}, {}, {}, {}, {}, ScriptSaying("parent"), {}, {});
    Show("<a zelk_key=k>anchor");
    // The click misses the anchor, yet a page with any hotspot keeps the click from the parent.
    ClickAt(170, 140);
    EXPECT_THAT(scripts.texts, IsEmpty());
    Show("plain");
    ClickAt(170, 140);
    EXPECT_THAT(scripts.texts, ElementsAre("parent"));
}

TEST_F(TextNavigationTest, UpAndDownStepThroughLinksAndPageAcrossTheGaps) {
    // The links' tops are at 0, 0, 39 and 195, on a page that is 270 high.
    Show("<a href=a>a</a><a zelk_key=k>k</a><a href=b>b</a><br>" + Lines(2) + "<a href=c>c</a><br>" + Lines(11) +
         "<a href=d>d</a><br>" + Lines(4));
    // Going down, c is scrolled until its top is at the middle of the view: 39 - 25 = 14. With no
    // link near enough, the view moves by its height of 50, which brings d in at 164, short of the
    // 170 that would centre it. The last offset is 270 - 50 = 220. The anchor k is passed over.
    EXPECT_THAT(Steps(kKeyDown, 8), ElementsAre("0 a", "0 b", "14 c", "64 ", "114 ", "164 d", "214 ", "220 "));
    EXPECT_EQ(TakeCues(), FtCues(8, FcWindow::kSoundMove));
    EXPECT_THAT(Steps(kKeyDown, 1), ElementsAre("220 "));
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundRefuse));

    // Going up, the link's lower edge is centred instead: 195 + 12 - 25 = 182 for d, and 39 + 12 -
    // 25 = 26 for c.
    EXPECT_THAT(Steps(kKeyUp, 6), ElementsAre("182 d", "132 ", "82 ", "26 c", "0 b", "0 a"));
    EXPECT_EQ(TakeCues(), FtCues(6, FcWindow::kSoundMove));
    EXPECT_THAT(Steps(kKeyUp, 1), ElementsAre("0 a"));
    EXPECT_THAT(TakeCues(), ElementsAre(FcWindow::kSoundRefuse));
    EXPECT_EQ(Focus(), window);
}

TEST_F(TextNavigationTest, WithoutLinksTheFocusMovesOnAtEitherEnd) {
    FcWindow* neighbour = Add({0, 0, 10, 10});
    window->SetPreviousControlFocus(neighbour->ID());
    window->SetNextControlFocus(neighbour->ID());
    Show("<a zelk_key=k>k</a>" + Lines(9));

    // Nine lines make the page 9 * 13 + 10 = 127 high, so the view stops at 77. The focus leaves
    // only when a key is pressed again at the end.
    EXPECT_THAT(Steps(kKeyDown, 2), ElementsAre("50 ", "77 "));
    EXPECT_EQ(Focus(), window);
    Tap(kKeyDown);
    EXPECT_EQ(Focus(), neighbour);

    manager->SetFocus(window);
    EXPECT_THAT(Steps(kKeyUp, 2), ElementsAre("27 ", "0 "));
    EXPECT_EQ(Focus(), window);
    Tap(kKeyUp);
    EXPECT_EQ(Focus(), neighbour);
}

TEST_F(TextNavigationTest, SeekScrollsToAnAnchorByItsLowerCaseName) {
    Show(Lines(3) + "<a zelk_key=near>n</a><br>" + Lines(16) + "<a zelk_key=Far>f</a><a zelk_key=bare></a>" + Lines(9));
    EXPECT_TRUE(window->Seek("far"));
    Settle();
    EXPECT_EQ(window->ViewOffset().y, 20 * 13 - 25);

    // Anchor names are kept in lower case but the argument is compared as given, so Far fails. The
    // anchor bare encloses no text and is not found either. A failed seek leaves the selection
    // alone.
    EXPECT_FALSE(window->Seek("Far"));
    EXPECT_FALSE(window->Seek("bare"));
    EXPECT_EQ(Selected(), "-far");
    EXPECT_EQ(window->FocusedZelkTag()->Link(), "-far");

    EXPECT_TRUE(window->Seek("near"));
    Settle();
    EXPECT_EQ(window->ViewOffset().y, 3 * 13 + 12 - 25);
    EXPECT_EQ(Selected(), "-near");

    // This moves the focused tag alone and leaves the selection where it was.
    window->SetFocusedZelkTag("far");
    EXPECT_EQ(window->FocusedZelkTag()->Link(), "-far");
    EXPECT_EQ(Selected(), "-near");
}
