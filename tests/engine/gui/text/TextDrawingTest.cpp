/*
 * Renders text windows and compares the recorded draws, put into short strings, with the expected
 * runs of text, lines and images. Drawn() renders a frame and describes it, and Draws() then gives
 * access to that frame's raw vertices and blend states. The strings keep draw order, so they also
 * show what lies beneath what.
 */
#include "tests/engine/gui/text/TextWindowTest.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class TextDrawingTest : public TextWindowTest {
protected:
    static constexpr size_t kVerticesPerCharacter = 6;

    /// What a frame draws, in screen pixels. A run of text is placed by the foot of its first character.
    std::vector<FcString> Drawn() {
        std::vector<FcString> drawn;
        for (const RecordingDevice::sDraw& draw : Render()) {
            if (draw.vertices.empty())
                continue;
            const FcRenderTypes::sVertex& first = draw.vertices.front();
            const FcRenderTypes::sVertex& last = draw.vertices.back();
            if (draw.type == FcRenderTypes::PT_Triangles) {
                // Two triangles make up a character, so the vertex count gives the length of the
                // run.
                const size_t count = draw.vertices.size() / kVerticesPerCharacter;
                drawn.push_back(FcString::Formatted("%zu at %g,%g", count, first.x, first.y));
            } else if (draw.type == FcRenderTypes::PT_Lines) {
                drawn.push_back(FcString::Formatted("line %g-%g,%g", first.x, last.x, first.y));
            } else {
                drawn.push_back(FcString::Formatted("image %g,%g-%g,%g of %g,%g-%g,%g", first.x, last.y, last.x,
                                                    first.y, first.state.u, last.state.v, last.state.u, first.state.v));
            }
        }
        return drawn;
    }
};

}  // namespace

TEST_F(TextDrawingTest, ARunEndsWhereTheColourChangesOrThePenJumps) {
    WriteFile("fonts/test_8pt.zrf", TestFont().Bytes());
    // Both the colour change after "ab" and the jumps made by the tab and list item start a new
    // run, even where the font stays the same.
    Show("<font>ab<font color=#00ff00>c</font></font><br>a<tab>b<li>cd<br>e");
    EXPECT_THAT(Drawn(), ElementsAre("2 at 100,110", "1 at 116,110", "1 at 100,123", "1 at 120,123", "2 at 140,123",
                                     "1 at 100,136"));
    EXPECT_EQ(Draws()[0].vertices[0].state.g, 0.749f);
    EXPECT_EQ(Draws()[1].vertices[0].state.r, 0);
}

TEST_F(TextDrawingTest, ALongRunIsDrawnInTwo) {
    FcFontWriter thin = TestFont();
    thin.glyphs['i'] = {{0, -10, 1, 2}, {0, -8, 1, 0}, {}};
    WriteFile("fonts/thin.zrf", thin.Bytes());
    window->SetFont("font:/fonts/thin");
    // A word of 257 characters is not shown at all, so the tag in the middle splits the 300 into
    // two shorter words. It does not split the drawing: 255 characters go out first, and as each
    // is 1 wide the other 45 start at 100 + 255 = 355.
    window->Set(Top(), {100, 100, 500, 150},
                FcString("<body>" + std::string(200, 'i') + "<x>" + std::string(100, 'i')));
    EXPECT_THAT(Drawn(), ElementsAre("255 at 100,110", "45 at 355,110"));
}

TEST_F(TextDrawingTest, TextAfterAnImageStandsBesideItAndIsStillAdditive) {
    Show("a<img src=pic width=32 height=16>b");
    // The picture is 64 by 64 and is cropped, not scaled: 32 / 64 = 0.5 across and 16 / 64 = 0.25
    // down.
    EXPECT_THAT(Drawn(), ElementsAre("1 at 100,116", "image 108,100-140,116 of 0,0-0.5,0.25", "1 at 140,116"));
    EXPECT_EQ(Draws()[1].state.blend, FcRenderTypes::B_AlphaPlusInvAlpha);
    // Draw 2 follows the image, so it shows that the image's blend mode does not carry over to
    // later text.
    for (const size_t text : {0, 2}) {
        EXPECT_EQ(Draws()[text].state.blend, FcRenderTypes::B_OnePlusOne);
        EXPECT_EQ(Draws()[text].vertices[0].state.alpha, 0);
    }
}

TEST_F(TextDrawingTest, LinksAreUnderlinedButAnchorsAreNot) {
    Show("<a href=x>ab</a><a zelk_key=k>c</a><hr>");
    // Underlines come before the text, one per character, 2 below its foot. They do not split the
    // run, so "abc" is still one draw.
    EXPECT_THAT(Drawn(), ElementsAre("line 100-108,112", "line 108-116,112", "3 at 100,110", "line 100-180,115"));

    window->MakeInvisible();
    EXPECT_THAT(Drawn(), IsEmpty());
}

TEST_F(TextDrawingTest, OnlyWhatIsInViewIsDrawn) {
    Show("<a href=x>gone</a><hr><p><img src=pic height=32><p>in<br>far<p>out<hr>");
    // The image starts 16 above the view, so its v begins at 16 / 64 = 0.25. The foot of "far" is
    // on the view's lower edge, and the line is still drawn.
    window->SetViewOffset({0, 57});
    EXPECT_THAT(Drawn(), ElementsAre("image 100,100-164,116 of 0,0.25-1,0.5", "2 at 100,137", "3 at 100,150"));
}

TEST_F(TextDrawingTest, AnAssignedWindowOutlivesItsSourceAndACloneStartsEmpty) {
    Show("<a zelk_key=k>ab</a><hr>");
    window->Seek("k");
    FcTextWindow* copy = Add<FcTextWindow>({0, 0, 10, 10});
    *copy = *window;
    EXPECT_TRUE(FClone(*window)->Paragraphs().IsEmpty());
    delete window;

    // The copy draws at the source's place, not at the one it was added with. Its focused tag is
    // read after the source is gone, so it must belong to the copy, and the selection made by Seek
    // does not come along.
    EXPECT_THAT(Drawn(), ElementsAre("2 at 100,110", "line 100-180,115"));
    EXPECT_FALSE(copy->FocusedZelkTag()->Selected());
}
