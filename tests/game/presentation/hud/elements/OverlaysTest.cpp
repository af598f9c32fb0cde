/*
 * Checks what the HUD lays over the flight view: the taunt box that takes the keyboard in a
 * network game, the developer notes, the menu reticle and the text of conversations. The box is
 * followed through process-wide state, namely the network device and the flag that makes the input
 * mapper ignore the keyboard. Tests set up that state, draw one or more frames, then look at the
 * flag, the box or the recorded drawing. Whatever is global is put back afterwards, by the fixture
 * or by the test itself.
 */
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/utils/config/DeveloperMode.h"
#include "game/career/Comms.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/presentation/hud/elements/Debug.h"
#include "game/presentation/hud/elements/EditBox.h"
#include "game/presentation/hud/elements/MenuReticle.h"
#include "tests/game/presentation/hud/elements/ElementFixture.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/LoopbackDevice.h"

namespace {

/// The taunt box of a network game, with a keyboard that a test types on.
class EditBoxTest : public ElementFixture {
protected:
    ~EditBoxTest() override {
        // The global pointer may refer to this fixture's own network member, which is destroyed
        // after this body runs, so it is cleared first.
        FiNetworkDevice::m_p_instance = nullptr;
        FcInputMapper::SetIgnoreKeyboard(false);
    }
    void JoinSession() {
        FiNetworkDevice::m_p_instance = &network;
        // A failed assertion in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(network.HostSession("game", 0, 8));
    }
    static bool KeyboardTaken() { return FcInputMapper::IsIgnoringKeyboard(); }

    ScopedDevice<FakeInputDevice> input;
    LoopbackDevice network;
    icHUDEditBoxElement& box = Add<icHUDEditBoxElement>();
};

TEST_F(EditBoxTest, OutsideANetworkSessionTheBoxNeverTakesTheKeyboard) {
    EXPECT_FALSE(box.TakeKeyboard("hello"));
    EXPECT_FALSE(KeyboardTaken());
    FiNetworkDevice::m_p_instance = &network;  // a device, but no session
    EXPECT_FALSE(box.TakeKeyboard("hello"));
    EXPECT_FALSE(KeyboardTaken());
    EXPECT_FALSE(box.IsActive());
}

TEST_F(EditBoxTest, TheKeyboardComesBackOnceAFramePassesWithoutTheBoxDrawn) {
    JoinSession();
    // Each way the box stops being drawn: a view without overlays, and the end of the session.
    for (const char* why : {"the remote-link view", "the session ended"}) {
        // Undoes the previous pass, which left the HUD in the remote-link view or the session
        // closed, so that each reason is tried from the same start.
        hud.SetMode(icHUD::MODE_FLIGHT);
        if (!network.IsInSession()) {
            ASSERT_TRUE(network.HostSession("game", 0, 8));
        }
        ASSERT_TRUE(box.TakeKeyboard("gg"));
        Frame();
        EXPECT_TRUE(KeyboardTaken()) << why;
        // Compared as a string_view, since comparing two const char pointers would compare
        // addresses and not text.
        if (std::string_view(why) == "the remote-link view")
            hud.SetMode(icHUD::MODE_REMOTE_LINK);
        else
            network.CloseSession();
        // Two frames: the box goes undrawn in the first, and by the end of the second the keyboard
        // must be back.
        Frame();
        Frame();
        EXPECT_FALSE(KeyboardTaken()) << why;
        EXPECT_FALSE(box.IsActive()) << why;
    }
}

TEST_F(EditBoxTest, TheHUDsHandOverGivesTheBoxItsTextAndTheKeyboard) {
    IHUDGiveEditBoxControl("gg");
    EXPECT_FALSE(box.IsActive());  // no session yet
    JoinSession();
    IHUDGiveEditBoxControl("gg");
    EXPECT_TRUE(box.IsActive());
    EXPECT_EQ(box.Text(), "gg");
    EXPECT_TRUE(KeyboardTaken());
    Frame();
    EXPECT_TRUE(KeyboardTaken());
}

TEST_F(EditBoxTest, TheBoxGivesTheKeyboardBackAsItGoes) {
    JoinSession();
    // This box is held by the test and not by the HUD, so that it can be destroyed while it still
    // has the keyboard.
    auto alone = std::make_unique<icHUDEditBoxElement>();
    ASSERT_TRUE(alone->TakeKeyboard("bye"));
    EXPECT_TRUE(KeyboardTaken());
    alone.reset();
    EXPECT_FALSE(KeyboardTaken());
}

TEST_F(EditBoxTest, TypingEditsTheLineUpToItsLengthAndEscapeDropsIt) {
    JoinSession();
    ASSERT_TRUE(box.TakeKeyboard("go"));
    // Starting from "go" the line becomes "goo", "good", "goo" after the backspace, and "good"
    // again.
    input->Type("od\bd");
    Frame();
    EXPECT_EQ(box.Text(), FcString("good"));
    // Added to the four letters already there, 60 more overrun the limit; what does not fit is
    // dropped and the text stays at kLongestText.
    input->Type(std::string(60, 'x'));
    Frame();
    EXPECT_EQ(box.Text().Length(), icHUDEditBoxElement::kLongestText);

    // Taking the keyboard again while the box is open replaces its text, here with an empty line.
    ASSERT_TRUE(box.TakeKeyboard(""));
    input->Type("\b\b");  // nothing to take back
    Frame();
    EXPECT_TRUE(box.Text().IsEmpty());
    input->Type("abc\x1b");
    Frame();
    EXPECT_TRUE(box.Text().IsEmpty());
    EXPECT_FALSE(box.IsActive());
    EXPECT_FALSE(KeyboardTaken());
}

TEST_F(EditBoxTest, ReturnClosesTheBoxAtOnceAndKeepsTheText) {
    JoinSession();
    ASSERT_TRUE(box.TakeKeyboard("well flown"));
    input->Type("\r");
    Frame();
    EXPECT_FALSE(box.IsActive());
    EXPECT_FALSE(KeyboardTaken());
    // Return leaves the text to be read after the box has closed, whereas Escape empties it.
    EXPECT_EQ(box.Text(), FcString("well flown"));
}

using DebugTest = ElementFixture;

TEST_F(DebugTest, TheNotesShowOnlyInDeveloperModeAndOnlyAStringTracker) {
    icHUDDebug& debug = Add<icHUDDebug>();
    // The developer mode is global, so its earlier value is kept here and put back at the end. The
    // checks in between are expectations, which do not leave the test early.
    const bool was = FcDeveloperMode::IsEnabled();
    FcDeveloperMode::Enable(false);
    Device().Clear();
    debug.DrawFor(&player);
    EXPECT_TRUE(Draws().empty());

    FcDeveloperMode::Enable(true);
    Device().Clear();
    debug.DrawFor(&player);
    const size_t untracked = Draws().size();
    EXPECT_GT(untracked, 0u);
    // The global has the name the notes look for but holds an integer, so the drawing must match
    // the one made without it.
    FcScriptGlobal::Instance().Create(icHUDDebug::kMissionGlobal, 7, FcScriptGlobal::eGlobalType::Int,
                                      FcScriptGlobal::kWritable);
    Device().Clear();
    debug.DrawFor(&player);
    EXPECT_EQ(Draws().size(), untracked);  // another type counts as no tracker
    FcScriptGlobal::Instance().Destroy(icHUDDebug::kMissionGlobal);
    FcDeveloperMode::Enable(was);
}

}  // namespace

namespace {

using MenuReticleTest = ElementFixture;

TEST_F(MenuReticleTest, TheMenuShowsOnlyWhileOpenWithItsRootsTimeout) {
    icHUDMenuReticle& menu = Add<icHUDMenuReticle>();
    Frame();
    Device().Clear();
    menu.Draw();
    EXPECT_TRUE(Draws().empty());

    hud.OpenMenu();
    ASSERT_TRUE(hud.IsMenuOpen());
    Device().Clear();
    menu.Draw();
    EXPECT_GT(CountOf(91), 0u);  // the ring
    EXPECT_FALSE(menu.IsSpinStarted());

    // Rounded to one decimal, 9.96 reads as 10.0 and is not cut to 9.9.
    const FcString timeout = icHUDMenuReticle::TimeoutText(9.96f);
    EXPECT_TRUE(timeout.View().ends_with("10.0s")) << timeout.CString();
}

TEST_F(MenuReticleTest, ALineUnderTheCentreIsGivenTheRoomInsideTheFirstRingItCrosses) {
    // The sheet's circles about the centre: the marker's at 53.6 and 67, the ring's at 65.6 and 82.
    struct sCase {
        const char* name;
        float x, top, bottom, width;
        float inside;  ///< The circle the line must end inside, or 0 where it keeps its width.
    };
    // Width is centred on x, so the corner furthest out decides. In the first case the row is 26
    // and the usable radius 52.85, which leaves about 46 to each side, or 92 of the 100 asked for.
    // At x = 10 that falls to about 72. A width of 60 already ends inside, with corners near 39.7.
    // In the last case the circle passes between top and bottom, where no narrowing would bring
    // the line inside, so the width stays.
    const sCase cases[] = {
        {"a long name under the centre", 0, 16, 26, 100, 53.6f},
        {"off to one side", 10, 16, 26, 100, 53.6f},
        {"already inside every circle", 0, 16, 26, 60, 0},
        {"between the marker's inner circle and the ring's", 0, 56, 60, 60, 65.6f},
        {"far from the rings", 300, 16, 26, 100, 0},
        {"across a circle from above and below", 0, 48, 58, 10, 0},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float room = icHUDMenuReticle::RoomInsideRings(c.x, c.top, c.bottom, c.width);
        if (c.inside == 0) {
            EXPECT_EQ(room, c.width);
            continue;
        }
        ASSERT_GT(room, 0);
        EXPECT_LT(room, c.width);
        // Both far corners clear the circle's stroke, and come within two pixels of it, not cut shorter.
        const float row = std::max(std::fabs(c.top), std::fabs(c.bottom));
        // Distance from the centre to the corner furthest out, using the edge of the line that
        // lies further from the centre. For the circle at 53.6 it must fall between 50.85 and
        // 52.85.
        const float corner = std::hypot(std::fabs(c.x) + room / 2, row);
        EXPECT_LE(corner, c.inside - 0.75f);
        EXPECT_GE(corner, c.inside - 0.75f - 2);
    }
}

/// What comms say, as the HUD's pages and the target display write it beside the speaker.
using ConversationTextTest = ElementFixture;

TEST_F(ConversationTextTest, TheLineSaidIsWrappedInsideItsBoxUnderItsSpeaker) {
    constexpr float kLeft = 160, kTop = 24, kRight = 260, kBottom = 144;
    icComms comms;
    const auto render = [&] {
        Device().Clear();
        comms.RenderText(int32_t(kLeft), int32_t(kTop), int32_t(kRight), int32_t(kBottom));
    };
    render();
    EXPECT_TRUE(Draws().empty()) << "nothing is said yet";
    icConversation* chat = comms.CreateConversation(0, false);
    chat->Begin();
    chat->Say(0, "Alpha", "Cover me, I am going in on the station; watch the raiders coming round its far side.",
              false);
    render();
    std::set<float> tops;
    size_t vertices = 0;
    for (const auto& draw : Draws()) {
        for (size_t i = 0; i < draw.vertices.size(); ++i) {
            const auto& vertex = draw.vertices[i];
            EXPECT_GE(vertex.x, kLeft);
            EXPECT_LE(vertex.x, kRight);
            EXPECT_GE(vertex.y, kTop);
            EXPECT_LE(vertex.y, kBottom);
            // Each letter is drawn as six vertices, so the first of every six gives one height per
            // letter, and the set reduces a row of letters to a single entry.
            if (i % 6 == 0)
                tops.insert(vertex.y);
            ++vertices;
        }
    }
    EXPECT_GT(vertices, 0u);
    // The speaker's name, and the line in more rows than one.
    EXPECT_GE(tops.size(), 3u);
    // Aborting ends the conversation, so the same call draws nothing again, as it did before
    // anyone spoke.
    comms.Abort(false);
    render();
    EXPECT_TRUE(Draws().empty());
}

}  // namespace
