/*
 * Checks how long the HUD's prompts, cautions and messages last and which of them gives way to
 * another. Prompts and printed lines go in through the free IHUD functions, and cautions through
 * events in the log. Nothing ages by itself: each DrawFor call moves the element on by a tenth of
 * a second, so a number of frames stands for a time.
 */
#include <gtest/gtest.h>

#include "engine/resources/text/LocalisedText.h"
#include "game/career/Log.h"
#include "game/presentation/hud/core/HUDFunctions.h"
#include "game/presentation/hud/elements/Message.h"
#include "tests/game/support/HUDFixture.h"

namespace {

/// The event log and a HUD with its message element, drawn a tenth of a second at a time.
class MessageTest : public HUDFixture {
protected:
    MessageTest() {
        FcLocalisedText::Instance().AddField("prompt_dock", "DOCKING");
        FcLocalisedText::Instance().AddField("prompt_dock_2", "PRESS D");
        FcLocalisedText::Instance().AddField("prompt_warn", "WARNING");
        hud.AddElement(std::make_unique<icHUDMessage>());
        // The HUD owns the element from here on; this pointer is only borrowed and lasts as long
        // as the HUD keeps it.
        m_message = static_cast<icHUDMessage*>(hud.FindElement(icHUDMessage::StaticClassID()));
    }
    void Frames(int count, int32_t hull = 100) {
        for (int i = 0; i < count; ++i)
            m_message->DrawFor(640, 480, hull, 0.1f);
    }

    icLog m_log;
    icHUDMessage* m_message = nullptr;
};

TEST_F(MessageTest, AnImportantPromptStaysUntilAnImportantOneClearsIt) {
    ASSERT_NE(m_message, nullptr);
    IHUDSetPrompt("prompt_warn", "", true);
    IHUDSetPrompt("prompt_dock", "prompt_dock_2", false);  // refused
    EXPECT_STREQ(m_message->PromptLine1().CString(), "WARNING");
    // Fifteen seconds, well past the ten after which an ordinary prompt goes.
    Frames(150);
    EXPECT_STREQ(m_message->PromptLine1().CString(), "WARNING");  // never expires

    // Empty text marked important both clears the prompt and drops its importance, so the ordinary
    // prompt refused above is now accepted.
    IHUDSetPrompt("", "", true);
    EXPECT_FALSE(m_message->IsPromptImportant());
    IHUDSetPrompt("prompt_dock", "prompt_dock_2", false);
    EXPECT_STREQ(m_message->PromptLine2().CString(), "PRESS D");
    // 10.1 seconds: the extra frame keeps rounding in the repeated 0.1f steps from deciding the
    // result.
    Frames(101);
    EXPECT_TRUE(m_message->PromptLine1().IsEmpty());  // gone after ten seconds
}

TEST_F(MessageTest, DamageCautionsShowTheHullUnlessItIsWhole) {
    struct sCase {
        int32_t hull;
        const char* shown;
    };
    for (const sCase& c : {sCase{100, ""}, sCase{99, "HIT 99%"}}) {
        m_log.LogEvent(icLog::E_WeaponDamage, "HIT");
        Frames(1, c.hull);
        // Every text ends with "", so for the whole hull it is the emptiness check on the next
        // line that tells.
        EXPECT_TRUE(m_message->CautionShown().EndsWith(c.shown)) << m_message->CautionShown().CString();
        EXPECT_EQ(m_message->CautionShown().IsEmpty(), c.hull == 100);
    }
    // With the frame drawn in the loop this makes 20 frames, or two seconds, and the caution still
    // shows; two more take it past its time.
    Frames(19, 99);
    EXPECT_FALSE(m_message->CautionShown().IsEmpty());  // two seconds
    Frames(2, 99);
    EXPECT_TRUE(m_message->CautionShown().IsEmpty());
}

TEST_F(MessageTest, ANewLifeShowsNoCautionOfTheLastOne) {
    m_message->FollowShip(1);
    m_log.LogEvent(icLog::E_WeaponDamage, "HIT");
    // Only a tenth of the caution's two seconds is used up, so its absence later must come from
    // the change of ship and not from its age.
    Frames(1, 40);
    ASSERT_TRUE(m_message->CautionShown().EndsWith("HIT 40%"));
    // The ship is lost within the caution's two seconds, and the next life flies another with a whole hull.
    m_message->FollowShip(0);
    m_message->FollowShip(2);
    Frames(1, 100);
    EXPECT_TRUE(m_message->CautionShown().IsEmpty()) << m_message->CautionShown().CString();
    // Its own damage still shows.
    m_log.LogEvent(icLog::E_WeaponDamage, "HIT");
    Frames(1, 90);
    EXPECT_TRUE(m_message->CautionShown().EndsWith("HIT 90%"));
}

TEST_F(MessageTest, AReportedConditionStaysWhileItIsReported) {
    for (int i = 0; i < 5; ++i) {
        m_log.LogEvent(icLog::E_HullCritical);
        Frames(1, 8);
        EXPECT_FALSE(m_message->CautionShown().IsEmpty()) << i;
    }
    // One frame without a new report is enough to clear the condition, unlike a hit, which stays
    // for two seconds.
    Frames(1, 8);
    EXPECT_TRUE(m_message->CautionShown().IsEmpty());
}

TEST_F(MessageTest, TheNinthMessageTakesTheOldestSlot) {
    for (int i = 0; i < 9; ++i) {
        IHUDPrint(FcString::Formatted("LINE %d", i));
        Frames(1);
    }
    const auto& messages = m_message->Messages();
    EXPECT_TRUE(messages[0].text.EndsWith("LINE 8")) << messages[0].text.CString();
    EXPECT_TRUE(messages[1].text.EndsWith("LINE 1"));
    EXPECT_GT(messages[0].time_left, 4.8f);
}

TEST_F(MessageTest, ALongSecondPromptLineBreaksAtASpace) {
    const float advance = iiHUDElement::m_fonts[0].advance;
    // Six characters fit, so the line breaks after "CD" and both spaces at the break are dropped.
    const auto [first, rest] = icHUDMessage::WrapPromptLine("AB CD  EF", 6 * advance);
    EXPECT_STREQ(first.CString(), "AB CD");
    EXPECT_STREQ(rest.CString(), "EF");
    // With no space to break at, the first line keeps a single character, though three would fit.
    const auto [head, tail] = icHUDMessage::WrapPromptLine("ABCDEF", 3 * advance);
    EXPECT_STREQ(head.CString(), "A");
    EXPECT_STREQ(tail.CString(), "BCDEF");
}

TEST_F(MessageTest, TheFunctionsReachTheLiveHUD) {
    hud.FlashElement("icHUDMessage");
    IHUDFlashElement("icHUDReticle");
    IHUDLockMenu(true);
    EXPECT_TRUE(hud.IsMenuLocked());
    IHUDLockMenu(false);
    FakeSound* ping = sound->Find("sound:/audio/hud/ping");
    ASSERT_NE(ping, nullptr);
    IHUDPlayAudioCue(iiHUDElement::AC_Ping);
    EXPECT_EQ(ping->plays, 1);
}

}  // namespace
