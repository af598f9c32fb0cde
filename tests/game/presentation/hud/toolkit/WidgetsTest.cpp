/*
 * Draws the HUD toolkit's widgets on a recording device and checks the vertices they leave: how
 * many, where, in what colour and how opaque. The fixture loads the toolkit's shared resources and
 * puts game time under the test's control. Bars, gauges, scan lines and the grid are drawn once
 * per check, with the recording cleared between two draws in a test. Animated texts keep state
 * between draws, so they are driven through Frame, which steps the clock, clears the recording and
 * draws again.
 */
#include <gtest/gtest.h>

#include "game/presentation/hud/toolkit/AnimatedText.h"
#include "game/presentation/hud/toolkit/HUDElement.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

/// The toolkit loaded over a recording device, with game time stepped a frame of 50 ms at a time.
class WidgetsTest : public GraphicsTest {
protected:
    // The fonts are written before the toolkit loads its resources. The Clear comes last, so a
    // test's first look at the recording holds only its own draws.
    WidgetsTest() {
        for (const char* name : {"fonts/ocrb_8pt.zrf", "fonts/ocrb_10pt.zrf", "fonts/ocrb_18pt.zrf"})
            WriteFile(name, TestFont().Bytes());
        iiHUDElement::LoadResources();
        Engine().SetPixelCamera();
        m_clock.StartTimers(kFrame);
        Device().Clear();
    }
    // The resources are static to iiHUDElement, so each test gives back what its constructor
    // loaded.
    ~WidgetsTest() override { iiHUDElement::ReleaseResources(); }

    static constexpr std::chrono::milliseconds kFrame{50};

    // Joins the vertices of all draws in drawing order. Batch boundaries are lost, so the tests
    // index by vertex: six to a sprite, two to a line.
    static std::vector<RecordingDevice::sVertex> Vertices() {
        std::vector<RecordingDevice::sVertex> all;
        for (const auto& draw : Draws())
            all.insert(all.end(), draw.vertices.begin(), draw.vertices.end());
        return all;
    }
    /// The top edges on the sheet of the sprites drawn, in order.
    static std::vector<float> SpriteTops() {
        std::vector<float> tops;
        const auto vertices = Vertices();
        // Stepping by six takes the first corner of each sprite, whose v is the top edge. Written
        // as i + 5 < size, the test also holds for an empty list, where size - 5 would wrap round.
        for (size_t i = 0; i + 5 < vertices.size(); i += 6)
            tops.push_back(vertices[i].state.v);
        return tops;
    }

    /// Draws an animated text for one more frame and says whether any glyph showed.
    bool Frame(iiHUDAnimatedText& text, float* first_x = nullptr) {
        // Time moves before the draw, so each call shows the text 50 ms later than the last. When
        // nothing is drawn, first_x keeps its earlier value.
        m_clock.RunFrames(1, kFrame);
        Device().Clear();
        text.Draw(iiHUDElement::S_Normal, 100, 100);
        const auto vertices = Vertices();
        if (first_x && !vertices.empty())
            *first_x = vertices[0].x;
        return !vertices.empty();
    }

    SteppedClock m_clock;
};

TEST_F(WidgetsTest, SegmentBarsFillWholeSegmentsAndFadeInTheNext) {
    // Style 1 has a pitch of 5: 52 pixels hold 10 segments.
    iiHUDElement::DrawSegmentBar(10, 10, 52, 1.5f, 1, false);
    auto vertices = Vertices();
    // A value of 1.5 fills the bar and no more: ten whole segments and the partial one, at six
    // vertices each, make 66.
    ASSERT_EQ(vertices.size(), 11 * 6u);
    EXPECT_FLOAT_EQ(vertices[9 * 6].state.alpha, 1);
    EXPECT_FLOAT_EQ(vertices[10 * 6].state.alpha, 0);  // the partial one, of nothing

    Device().Clear();
    // 0.45 of ten segments is 4.5: four whole ones, then a fifth at alpha 0.5 whose left edge is
    // at 10 + 4 * 5 = 30.
    iiHUDElement::DrawSegmentBar(10, 10, 52, 0.45f, 1, false);
    vertices = Vertices();
    ASSERT_EQ(vertices.size(), 5 * 6u);
    EXPECT_NEAR(vertices[4 * 6].state.alpha, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(vertices[4 * 6].x, 10 + 4 * 5);
}

TEST_F(WidgetsTest, GaugesFlashRedOnlyPastTheirAlarmLevel) {
    iiHUDElement::sGauge gauge;
    gauge.length = 100;
    gauge.style = 0;
    gauge.colour = iiHUDElement::kOrange;
    gauge.alarm_level = 0.5f;
    struct sCase {
        bool alarm_below;
        float value;
        bool alarmed;
    };
    // Each direction is tried exactly at the level, which is no alarm yet, and 0.1 past it, which
    // is.
    for (const sCase& c :
         {sCase{true, 0.5f, false}, sCase{true, 0.4f, true}, sCase{false, 0.5f, false}, sCase{false, 0.6f, true}}) {
        gauge.alarm_below = c.alarm_below;
        Device().Clear();
        iiHUDElement::DrawGaugeBar(gauge, c.value);
        const auto vertices = Vertices();
        ASSERT_FALSE(vertices.empty());
        // Red is told by the absence of green, so this relies on the gauge's normal colour having
        // some.
        EXPECT_EQ(vertices[0].state.g == 0, c.alarmed) << c.alarm_below << " " << c.value;
    }
}

TEST_F(WidgetsTest, AFullLongGaugeShowsItsEndMark) {
    iiHUDElement::sGauge gauge;
    gauge.length = 70;
    gauge.style = 3;
    const uint32_t end = iiHUDElement::kBarStyles[3].end;
    // The mark appears just above 0.99, not only at a value of one.
    for (const auto& [value, marked] : {std::pair{0.99f, false}, {0.991f, true}}) {
        Device().Clear();
        iiHUDElement::DrawGaugeBar(gauge, value);
        const auto tops = SpriteTops();
        ASSERT_FALSE(tops.empty());
        // The end mark is drawn last when it is drawn at all, so the last sprite's place on the
        // sheet decides.
        EXPECT_EQ(tops.back() == iiHUDElement::m_sprites[end].top, marked) << value;
    }
}

TEST_F(WidgetsTest, ScanLinesFlickerBetweenThreeQuartersAndFullIntensity) {
    // Lines lie two pixels apart. From 10 to 11.9 there is no room for one; from 10 to 30 there
    // are ten, of two vertices each.
    iiHUDElement::DrawScanLines(0, 10, 100, 11.9f, 1);
    EXPECT_TRUE(Draws().empty());

    iiHUDElement::DrawScanLines(0, 10, 100, 30, 0.8f);
    const auto vertices = Vertices();
    ASSERT_EQ(vertices.size(), 2 * 10u);
    for (const auto& vertex : vertices) {
        EXPECT_GE(vertex.state.alpha, 0.8f * 0.75f);
        EXPECT_LE(vertex.state.alpha, 0.8f);
    }
    EXPECT_FLOAT_EQ(vertices[2].y, 12);
}

TEST_F(WidgetsTest, AGridVeilOfNothingLeavesTheScreenAlone) {
    iiHUDElement::SetScreenSize(640, 480);
    iiHUDElement::DrawGridOverlay(0);
    // Draws are allowed at zero strength, as long as none is of lines and every vertex is
    // transparent or black.
    for (const auto& draw : Draws()) {
        EXPECT_NE(draw.type, FcGraphicsEngine::PT_Lines);  // no grid lines
        for (const auto& vertex : draw.vertices) {
            const bool clear = vertex.state.alpha == 0;
            const bool black = vertex.state.r == 0 && vertex.state.g == 0 && vertex.state.b == 0;
            EXPECT_TRUE(clear || black);
        }
    }
}

TEST_F(WidgetsTest, ATickerThatFitsStaysAndOneThatDoesNotScrollsAndComesBack) {
    icHUDScrollingText fits(0, 200);
    fits.SetText("ABC");
    float x = 0;
    // Sixty frames are three seconds, well past the second after which a ticker too long for its
    // box starts to move.
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(Frame(fits, &x));
        EXPECT_FLOAT_EQ(x, 101);
    }

    const float advance = iiHUDElement::m_fonts[0].advance;
    // The box is three glyphs wide and the text has eight, so it has to scroll.
    icHUDScrollingText ticker(0, 3 * advance);
    ticker.SetText("ABCDEFGH");
    for (int i = 0; i < 20; ++i)
        Frame(ticker, &x);
    EXPECT_FLOAT_EQ(x, 101);  // a second's wait
    Frame(ticker, &x);
    Frame(ticker, &x);
    // Scrolling at 30 pixels a second, some glyphs have left on the left: the first shown is a later one.
    for (int i = 0; i < 10; ++i)
        Frame(ticker, &x);
    EXPECT_EQ(ticker.State(), iiHUDAnimatedText::AS_Starting);
    // The limit of 60 frames ends the loop if the state never changes, and the check below then
    // fails.
    for (int i = 0; i < 60 && ticker.State() != iiHUDAnimatedText::AS_Running; ++i)
        Frame(ticker);
    EXPECT_EQ(ticker.State(), iiHUDAnimatedText::AS_Running);
    // Coming in again from the right edge of the box: after the first frame nothing shows yet.
    EXPECT_FALSE(Frame(ticker));
}

TEST_F(WidgetsTest, ATypedCaptionWithAHoldTimeGoesOnceItsCursorHasFaded) {
    for (const float hold : {0.0f, 3.0f}) {
        icHUDTypewriterText caption(0, 300);
        caption.SetHoldTime(hold);
        caption.SetText("READY");
        int frames = 0;
        // Twenty frames of 50 ms make up the second's wait, and AS_Running follows about one frame
        // later.
        while (caption.State() != iiHUDAnimatedText::AS_Running && frames < 100) {
            Frame(caption);
            ++frames;
        }
        EXPECT_NEAR(frames, 21, 1);  // waits a second, then types
        // Five more seconds outlast the hold of three and the cursor's fade. A hold of zero means
        // no end, so that caption still shows.
        for (int i = 0; i < 100; ++i)
            Frame(caption);
        const bool shows = Frame(caption);
        EXPECT_EQ(shows, hold == 0) << hold;
        EXPECT_EQ(caption.State() == iiHUDAnimatedText::AS_Finished, hold != 0) << hold;
    }
}

TEST_F(WidgetsTest, ACaptionTypedOverItsOwnTextHasNoCursorToHideALetter) {
    for (const bool cursor : {true, false}) {
        icHUDTypewriterText caption(0, 300);
        caption.SetCursorShown(cursor);
        caption.SetText("MISSILES");
        // During the wait before the typing only the cursor would show, blinking.
        int drawn = 0;
        // The cursor blinks, so one frame could miss it; counting over the whole second's wait
        // cannot.
        for (int frame = 0; frame < 20; ++frame)
            drawn += Frame(caption) ? 1 : 0;
        EXPECT_EQ(drawn > 0, cursor) << cursor;
        // The typing is the same either way, and the whole text stays.
        int frames = 0;
        while (caption.State() != iiHUDAnimatedText::AS_Running && frames < 100) {
            Frame(caption);
            ++frames;
        }
        // The loop above has already used up the wait, so at most two frames are left before
        // AS_Running.
        EXPECT_LE(frames, 2) << cursor;
        for (int frame = 0; frame < 100; ++frame)
            Frame(caption);
        EXPECT_TRUE(Frame(caption)) << cursor;
    }
}

}  // namespace
