#include "engine/frame/script/ScriptGlobal.h"
#include "tests/engine/gui/text/TextWindowTest.h"

using testing::ElementsAre;

namespace {

class TextLayoutTest : public TextWindowTest {
protected:
    struct sCase {
        std::string body;
        std::string layout;
    };

    void ExpectLayouts(std::initializer_list<sCase> cases) {
        for (const auto& [body, layout] : cases) {
            Show(body);
            EXPECT_EQ(Layout(), layout) << body;
        }
    }

    static void WriteFont(const std::string& file, const std::string& name, uint32_t size, bool bold, bool italic) {
        FcFontWriter font = TestFont();
        font.name = name;
        font.point_size = size;
        font.bold = bold;
        font.italic = italic;
        WriteFile("fonts/" + file + ".zrf", font.Bytes());
    }

    // Holds pointers into the window's own paragraphs, so they last only until the text is laid
    // out again. An entity that is not a character comes back as null, so this suits lines of
    // plain text.
    std::vector<const fcHtmlCharacter*> FirstLine() const {
        std::vector<const fcHtmlCharacter*> characters;
        for (const auto& entity : window->Paragraphs().Head().Lines().Head().Entities())
            characters.push_back(dynamic_cast<const fcHtmlCharacter*>(entity.get()));
        return characters;
    }

    /// Each as its link and its number of rectangles.
    std::vector<std::string> Hotspots() const {
        std::vector<std::string> spots;
        for (const FcHotspot& spot : window->Hotspots())
            spots.push_back(spot.Link().CString() + (" " + std::to_string(spot.ClickableRects().Count())));
        return spots;
    }
};

}  // namespace

TEST_F(TextLayoutTest, WordsWrapWhole) {
    // In the third case "7890 " with its space would end at 11 characters and moves down. A word
    // longer than a line starts a new line even when it comes first, and one of 257 characters is
    // dropped.
    ExpectLayouts({
        {"one two six", "10 0:one two |23 0:six"},
        {"12345 7890", "10 0:12345 7890"},
        {"12345 7890 x", "10 0:12345 |23 0:7890 x"},  // A word's space counts.
        {"longerthanaline x", "23 0:longerthanaline |36 0:x"},
        {" x", "10 0:x"},
        {"big </b> deal", "10 0:big deal"},
        {"a " + std::string(257, 'w') + "<br>b", "10 0:a |23 0:b"},
    });
}

TEST_F(TextLayoutTest, BreaksParagraphsAndRulesStackDownThePage) {
    // A paragraph adds 10 to the line height: 13 + 10 + 10 = 33. Centring puts "abcd" at (80 - 32)
    // / 2 = 24, but a line wider than the page starts at 0, not at a negative x.
    ExpectLayouts({
        {"a<br><br>b", "10 0:a|36 0:b"},
        {"a<p>b", "10 0:a|33 0:b"},
        {"<p><p><br><p>a", "10 0:a"},
        {"a<hr>b", "10 0:a|15 rule|28 0:b"},
        {"<hr><p>a", "2 rule|26 0:a"},
        {"<p align=centre>abcd<br>ab", "10 24:abcd|23 0:ab"},
        {"<p align=center>ab<p>ab<br>", "10 32:ab|33 0:ab"},
        {"<p align=center>longerthanaline<br>", "23 0:longerthanaline"},
        {"<center>ab<br></center>", "10 0:ab"},
    });
}

TEST_F(TextLayoutTest, ListItemsAndTabsMoveThePen) {
    // Stops are 20 apart, so after "a" two list items lead to 40 and then 60. A tab with an offset
    // goes to that x, on the next line if the pen has passed it, as 48 has passed 30. A negative
    // offset counts as none, and a target beyond the page starts a new line at 0.
    ExpectLayouts({
        {"<li>a<li><li>b", "10 20:a 60:b"},
        {"a <li> b", "10 0:a  20:b"},
        {"a <tab> b", "10 0:a  20: b"},
        {"a<tab offset=33>b", "10 0:a 33:b"},
        {"abcdef<tab offset=30>g", "10 0:abcdef|23 30:g"},
        {"a<tab offset=-5>b", "10 0:a 20:b"},
        {"a<tab offset=2000000000>b", "10 0:a|23 0:b"},
        {"1234567890<li>b", "10 0:1234567890|23 0:b"},
    });
}

TEST_F(TextLayoutTest, ImagesTakeRoomAndSetTheHeightOfEveryLine) {
    Device().missing_textures = {"texture:/lost"};
    // The image raises the line to 40 above the baseline and 3 below, and the next line gets the
    // same height, so its baseline is 43 + 40 = 83. Sizes that are too large or negative give the
    // picture's own 64, while a height of 0 or a lost texture leaves nothing.
    ExpectLayouts({
        {"a<img src=pic width=20 height=40>b<br>c", "40 0:a#b|83 0:c"},
        {"<img src=pic height=41 align=middle><br>c", "20 0:#|62 0:c"},
        {"<img src=pic height=30 align=bottom><br>c", "10 0:#|51 0:c"},
        {"<img src=pic width=500 height=500><li>c", "64 0:#|131 0:c"},
        {"<img src=pic width=-3 height=-3>ab", "64 0:#ab"},
        {"abc<img src=pic height=10>", "10 0:abc|23 0:#"},
        {"a<img src=lost><img><img src=pic height=0>b", "10 0:ab"},
    });

    Device().texture_requests.clear();
    Show("<img src=\"Images/Map.lbm\"><img src=/top>");
    // The request is in lower case, without the extension and counted from the root.
    EXPECT_THAT(Device().texture_requests, ElementsAre("Texture:/images/map", "Texture:/top"));
}

TEST_F(TextLayoutTest, ProportionalTextIsKernedWithinWords) {
    FcFontWriter narrow = TestFont();
    narrow.glyphs['i'].cell.right = 4;
    WriteFile("fonts/narrow.zrf", narrow.Bytes());
    Resources().Load<FcFont>("font:/fonts/narrow")->SetAdditionalFontKern(3);

    // Unkerned, the last word would fit.
    Show("1i 2 1111");
    window->SetFont("font:/fonts/narrow");
    // Kerning adds 3 after a character but not after a space: "1" takes 8 + 3 = 11, "i" 4 + 3 = 7.
    // The last word would start at 45 and end at 77 unkerned; kerned, it passes 80 and wraps.
    EXPECT_EQ(Layout(), "10 0:1 11:i 18: 2 37: |23 0:1 11:1 22:1 33:1");
}

TEST_F(TextLayoutTest, FontTagsNestAndAnyEndTagClosesTheInnermost) {
    WriteFont("test_8pt", "Test", 8, false, false);
    WriteFont("test_8pt_b", "Test", 8, true, false);
    WriteFont("test_8pt_b_i", "Test", 8, true, true);
    WriteFont("other_12pt", "Other", 12, false, false);
    WriteFont("other_12pt_i", "Other", 12, false, true);
    // The </b> after "c" closes the font tag, so "d" is bold italic again. The next two end tags
    // close <i> and <b>, and the surplus ones do nothing, so "e" has the window's own font. A font
    // tag that names no face or size drops bold and italic.
    Show("<b>a<i>b<font color=#0080ff>c</b>d</i></i></i></font>e<font face=\"Other\" point-size=12>f<i>g");

    std::vector<FcString> fonts;
    for (const fcHtmlCharacter* character : FirstLine())
        fonts.push_back(character->Font()->FontRequest().Mid(FcString("font:/fonts/").Length()));
    EXPECT_THAT(fonts, ElementsAre("test_8pt_b", "test_8pt_b_i", "test_8pt", "test_8pt_b_i", "test", "other_12pt",
                                   "other_12pt_i"));
    // Colour parts are divided by 256, so 80 hex gives exactly 0.5 and ff falls just short of 1.
    EXPECT_EQ(FirstLine()[2]->Colour(), FcColour(0, 0.5f, 255.0f / 256));
    EXPECT_EQ(FirstLine()[3]->Colour(), FcColour(1, 0.749f, 0));
}

TEST_F(TextLayoutTest, WithoutAFontOnlyTextThatNamesOneInFullIsShown) {
    WriteFont("test_8pt", "Test", 8, false, false);
    FcTextWindow bare;
    // Only "e" has both a face and a size in force; "d" lacks the size, and the rest lack both.
    bare.Set(nullptr, {0, 0, 80, 50}, "<body>a<b>b<i>c<font face=test>d<font face=test point-size=8>e</font>f");
    EXPECT_EQ(Layout(bare), "10 0:e");
}

TEST_F(TextLayoutTest, OnlyTheBodyShowsAndTheTitleNamesTheWindow) {
    window->SetText("<html><head><title>My <b>page</title></head>stray</html>");
    EXPECT_EQ(Layout(), "");
    EXPECT_EQ(window->Name(), "My page");
    Show("a");
    EXPECT_EQ(window->Name(), "");
}

TEST_F(TextLayoutTest, HiddenPartsAreLeftOutInActZeroOnly) {
    Show("a<hide_act0>b<br></hide_act0>c");
    EXPECT_EQ(Layout(), "10 0:ab|23 0:c");

    // Until the global exists the hidden part is shown, so a missing value does not count as act
    // zero.
    FcScriptGlobal::Instance().Create("g_current_act", 0, FcScriptGlobal::eGlobalType::Int, FcScriptGlobal::kWritable);
    window->SetFont(kFont);
    EXPECT_EQ(Layout(), "10 0:ac");

    FcScriptGlobal::Instance().Set("g_current_act", 1);
    window->SetFont(kFont);
    EXPECT_EQ(Layout(), "10 0:ab|23 0:c");
}

TEST_F(TextLayoutTest, CanvasFollowsThePageButNeverFallsShortOfTheView) {
    Show("a<br>b<br>c<br>d<br>e<br><br>");
    // Six lines, the last of them empty, and 10 more below.
    EXPECT_EQ(window->Canvas(), FcRect<int>(0, 0, 80, 6 * 13 + 10));

    window->SetViewOffset({0, 30});
    Show("a");
    EXPECT_EQ(window->Canvas(), FcRect<int>(0, 0, 80, 50));
    EXPECT_EQ(window->ViewOffset(), FcPoint<int>());
}

TEST_F(TextLayoutTest, CharactersOfALinkMakeOneHotspotUntilAnotherComesBetween) {
    Show(
        "<a href=x>a<br>b<a href=y>cd</a>e<a>f</a></a></a>g<a zelk_key=Key>h</a>"
        "<a zelk_key=bare></a><a href=z><img src=pic></a>");
    // Each character adds a rectangle, so "a" and "b" make two for x and "e" starts a second x
    // after y. An anchor's key is put in lower case behind a dash. An anchor without a target, an
    // empty one and one round an image make no hotspot.
    EXPECT_THAT(Hotspots(), ElementsAre("x 2", "y 2", "x 1", "-key 1"));
    EXPECT_TRUE(window->Hotspots().Tail().IsTag());

    Show("a<a href=x>b<br>c");
    EXPECT_THAT(window->Hotspots().Head().ClickableRects(),
                ElementsAre(FcRect<int>(8, 0, 16, 12), FcRect<int>(0, 13, 8, 25)));
}

TEST_F(TextLayoutTest, LinksAreSoughtFromTheRootAndThenFromThePagesFolder) {
    for (const char* page : {"dir/page", "folder/index", "both", "a/b/both", "a/b/near", "a/d", "a/e/index", "top"})
        WritePage(page, "");
    // The page "both" exists at the root and beside the linking page, and the root wins. Going up
    // more folders than there are stops at the root. A link that finds no page is kept as text
    // rather than dropped.
    const std::pair<std::string, const char*> cases[] = {
        {"Dir\\Page.HTML", "html:/dir/page"},
        {"folder", "html:/folder/index"},
        {"both.htm", "html:/both"},
        {"./near", "html:/a/b/near"},
        {"../d", "html:/a/d"},
        {"./../e", "html:/a/e/index"},
        {"../../../top", "html:/top"},
        {"Lost.html", "lost"},
        {"x.htm.y.htm", "x.htm.y.htm"},
    };
    for (const auto& [href, request] : cases) {
        WritePage("a/b/c", "<a href=" + href + ">link");
        window->SetTextResource("HTML:\\a\\b\\c");
        // Head() is read next, so a page without a hotspot has to stop the test here.
        ASSERT_EQ(window->Hotspots().Count(), 1u) << href;
        EXPECT_EQ(window->Hotspots().Head().Link(), request);
    }
}

TEST_F(TextLayoutTest, RequestsFindAnIndexOrANeighbourOrShowNothing) {
    WritePage("docs/index", "index");
    WritePage("docs/other", "other");
    ASSERT_TRUE(window->SetResource(Top(), {0, 0, 80, 50}, "html:/docs"));
    EXPECT_EQ(Layout(), "10 0:index");
    // Without a leading slash the name is looked up beside the current page, docs/index.
    window->SetTextResource("html:other");
    EXPECT_EQ(Layout(), "10 0:other");
    window->SetTextResource("html:/lost");
    EXPECT_EQ(Layout(), "");
    // The failed request emptied the window, yet going back returns to the page shown before it.
    EXPECT_TRUE(window->Back());
    EXPECT_EQ(Layout(), "10 0:other");
}
