/*
 * Feeds events to the log and reads them back by its three ways out: a queue of messages, a slot
 * for the latest caution, and a history that takes in both kinds. Reading a message or a caution
 * removes it, while the history stays. Some conditions, reported over and over, fold into one
 * history entry for each spell, measured in game time, so those tests step the clock through
 * Frame. Limits on line length, queue and history bound the text held, and the oldest entries go
 * first.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "engine/resources/text/LocalisedText.h"
#include "game/career/Log.h"
#include "game/sims/ship/Ship.h"
#include "tests/support/SteppedClock.h"

using namespace std::chrono_literals;

namespace {

// Each test has a log and a clock of its own, but the localised texts are shared by the process,
// so the destructor takes out the ones the constructor added.
class LogTest : public testing::Test {
protected:
    LogTest() {
        m_clock.StartTimers(kFrame);
        for (const auto& [key, text] : kTexts)
            FcLocalisedText::Instance().AddField(key, text);
    }
    ~LogTest() override {
        for (const auto& [key, text] : kTexts)
            FcLocalisedText::Instance().RemoveField(key);
    }

    /// One frame of the game: the log's tick, then time moves on.
    void Frame() {
        m_log.Tick();
        m_clock.RunFrames(1, kFrame);
    }

    static constexpr std::chrono::milliseconds kFrame = 20ms;
    // Texts for the keys whose localised wording is checked. Events such as E_CollisionDamage need
    // none here, as they are only counted or compared by number.
    static constexpr std::pair<const char*, const char*> kTexts[] = {
        {"E_HullCritical", "Hull critical"},
        {"E_WeaponDamage", "Weapon damage"},
        {"E_VesselDestroyed", "Destroyed:"},
        {"E_NoPursuitProgram", "No pursuit program"},
        {"E_EnteringTrafficControlRegion", "Speed limit"},
        {"a1_m01_hold", "Hold position"},
    };

    SteppedClock m_clock;
    icLog m_log;
};

TEST_F(LogTest, TheTableHasItsFixedNumbersAndTwoSystemShutdowns) {
    const auto events = icLog::Events();
    // The position in the table is the event's number. Stopping here on a wrong size keeps the
    // lookups below, up to 105, inside the table.
    ASSERT_EQ(events.size(), 106u);
    const struct {
        uint32_t number;
        const char* name;
    } fixed[] = {
        {0, "E_AutopilotApproachEngaged"},
        {16, "E_NoCompatiblePorts"},
        {21, "E_NoCapsuleDrive"},
        {22, "E_CapsuleDriveDestroyed"},
        {27, "E_NoLPointRoute"},
        {44, "E_EnteringLDSIRegion"},
        {45, "E_LeavingLDSIRegion"},
        {46, "E_EnteringTrafficControlRegion"},
        {47, "E_LeavingTrafficControlRegion"},
        {59, "E_SystemShutdown"},
        {60, "E_SystemShutdown"},
        {67, "hud_tri_offensive"},
        {68, "hud_tri_defensive"},
        {69, "hud_tri_propulsion"},
        {70, "hud_tri_centre"},
        {76, "E_VesselJumpedIn"},
        {77, "E_VesselJumpedOut"},
        {103, "E_HyperSpaceTracker"},
        {104, "E_ScriptEvent"},
        {105, "E_NoCriticalTarget"},
    };
    // 59 and 60 share a name, so a name alone does not single out an event.
    for (const auto& [number, name] : fixed)
        EXPECT_STREQ(events[number].name, name) << number;
    EXPECT_EQ(icLog::FindEvent(106), nullptr);
}

TEST_F(LogTest, IsTheInstanceWhileItLives) {
    EXPECT_EQ(icLog::Instance(), &m_log);
    {
        // A second log does not take over from the one there is.
        icLog other;
        EXPECT_EQ(icLog::Instance(), &m_log);
    }
    // The second log's destructor has run by now and must not have cleared an instance that was
    // not its own.
    EXPECT_EQ(icLog::Instance(), &m_log);
}

TEST_F(LogTest, AShipIsNamedAsPlayersKnowIt) {
    // A network game names a player's ship by a key before the player's name.
    icShip player;
    player.SetName("MP_NAME_Bob");
    icShip raider;
    raider.SetName("Raider");
    m_log.LogEvent(icLog::E_VesselDestroyed, player, 0);
    m_log.LogEvent(icLog::E_VesselDestroyed, raider, 0);

    FcString text;
    bool announce = false;
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    // The key in front of the player's name is dropped; a name without it is used as it stands.
    EXPECT_EQ(text, "Destroyed: Bob");
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "Destroyed: Raider");
}

TEST_F(LogTest, MessagesQueueInOrderWithTheirTextsAndAnnounceFlags) {
    m_log.LogEvent(icLog::E_VesselDestroyed, "Kestrel", 0);
    m_log.LogEvent(icLog::E_NoPursuitProgram);
    m_log.LogEvent(icLog::E_EnteringTrafficControlRegion, FcString(), 250);
    // Plus signs part the pieces of a script event's text, which are joined without them. A number
    // of 0 is left out, while the 250 above is written after its text.
    m_log.LogEvent(icLog::E_ScriptEvent, "Pilot+ : +Hold your fire", 0);
    m_log.LogEvent(icLog::E_ScriptEvent, "a1_m01_hold", 0);

    FcString text;
    // Starts true so that the false expected from the first message has to be written by the call.
    bool announce = true;
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "Destroyed: Kestrel");
    EXPECT_FALSE(announce);
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "No pursuit program");
    EXPECT_TRUE(announce);
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "Speed limit 250");
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "Pilot : Hold your fire") << "a chat line's name and text, joined";
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, "Hold position") << "a script's key, localised";
    EXPECT_FALSE(m_log.GetMessage(text, announce));

    FcString caution;
    icLog::eEvent event{};
    EXPECT_FALSE(m_log.GetCaution(caution, event));
}

TEST_F(LogTest, TheCautionSlotHoldsTheLatestCautionUntilTaken) {
    m_log.LogEvent(icLog::E_WeaponDamage, "", 0);
    // The first caution has not been read when the second arrives, and it is lost: this is one
    // slot, not a queue.
    m_log.LogEvent(icLog::E_HullCritical);

    FcString text;
    icLog::eEvent event{};
    ASSERT_TRUE(m_log.GetCaution(text, event));
    EXPECT_EQ(text, "Hull critical");
    EXPECT_EQ(event, icLog::E_HullCritical);
    EXPECT_FALSE(m_log.GetCaution(text, event));

    bool announce = false;
    EXPECT_FALSE(m_log.GetMessage(text, announce)) << "cautions are not messages";
}

TEST_F(LogTest, HistoryStampsEachEventWithTheGameTime) {
    m_clock.RunFrames(3250, kFrame);  // 65 seconds after the timers started
    m_log.LogEvent(icLog::E_VesselDestroyed, "Kestrel", 0);
    Frame();
    m_log.LogEvent(icLog::E_WeaponDamage);

    ASSERT_EQ(m_log.HistoryCount(), 2u);
    EXPECT_EQ(m_log.HistoryEntry(0).text, "Destroyed: Kestrel");
    EXPECT_EQ(m_log.HistoryEntry(0).time_stamp, "00:01:05");
    // 3250 frames of 20 ms are 65000 ms, and the one Frame between the two events adds 20.
    EXPECT_EQ(m_log.HistoryEntry(0).game_time, 65000u);
    EXPECT_EQ(m_log.HistoryEntry(1).event, icLog::E_WeaponDamage);
    EXPECT_EQ(m_log.HistoryEntry(1).game_time, 65020u);

    // Taking the messages and cautions leaves the history as it was.
    FcString text;
    bool announce = false;
    icLog::eEvent event{};
    EXPECT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_TRUE(m_log.GetCaution(text, event));
    EXPECT_EQ(m_log.HistoryCount(), 2u);
}

TEST_F(LogTest, AConditionReportedAgainAndAgainIsOneHistoryEntryPerSpell) {
    // Some conditions are reported every frame, others only on the frames on which their test passes, as a
    // proximity warning comes and goes while the ship closes on a station.
    FcString text;
    icLog::eEvent event{};
    // Reports come at most 7 frames, 140 ms, apart, also where one round runs into the next, so
    // the condition never counts as cleared. The caution slot is filled at each report even though
    // the history stays at one entry.
    for (const uint32_t every : {1u, 3u, 7u}) {
        for (int frame = 0; frame < 100; ++frame) {
            if (frame % every == 0) {
                m_log.LogEvent(icLog::E_HullCritical);
                EXPECT_TRUE(m_log.GetCaution(text, event)) << "the caution shows at each report";
            }
            Frame();
        }
    }
    EXPECT_EQ(m_log.HistoryCount(), 1u);

    // Once it has been quiet for a while it has cleared, and the next report starts another spell.
    const uint32_t quiet_frames = icLog::kSpellGap / uint32_t(kFrame.count());
    m_log.LogEvent(icLog::E_HullCritical);
    for (uint32_t frame = 0; frame + 1 < quiet_frames; ++frame)
        Frame();
    m_log.LogEvent(icLog::E_HullCritical);
    EXPECT_EQ(m_log.HistoryCount(), 1u) << "a moment short of the gap it still holds";
    for (uint32_t frame = 0; frame < quiet_frames; ++frame)
        Frame();
    m_log.LogEvent(icLog::E_HullCritical);
    ASSERT_EQ(m_log.HistoryCount(), 2u);
    EXPECT_EQ(m_log.HistoryEntry(1).event, icLog::E_HullCritical);

    // Each condition has its spell of its own, and an ordinary caution enters the history each time.
    m_log.LogEvent(icLog::E_ProximityWarning);
    EXPECT_EQ(m_log.HistoryCount(), 3u);
    m_log.LogEvent(icLog::E_WarningIncomingMissile);
    Frame();
    m_log.LogEvent(icLog::E_WarningIncomingMissile);
    // Two missile warnings one frame apart make two entries, the fourth and the fifth.
    EXPECT_EQ(m_log.HistoryCount(), 5u);
}

TEST_F(LogTest, HitAfterHitUnderFireIsOneEntryTillTheFireHasStopped) {
    // A raider's bolts a few frames apart, and a collision among them: one entry for each kind of damage.
    FcString text;
    icLog::eEvent event{};
    // Hits land at frames 0, 9, 18 and so on to 297, 180 ms apart. The collision at 150 falls
    // between two of them and does not end their spell; the entries stand in the order of their
    // first reports.
    for (int frame = 0; frame < 300; ++frame) {
        if (frame % 9 == 0) {
            m_log.LogEvent(icLog::E_WeaponDamage);
            EXPECT_TRUE(m_log.GetCaution(text, event)) << "each hit shows";
        }
        if (frame == 150)
            m_log.LogEvent(icLog::E_CollisionDamage);
        Frame();
    }
    ASSERT_EQ(m_log.HistoryCount(), 2u);
    EXPECT_EQ(m_log.HistoryEntry(0).event, icLog::E_WeaponDamage);
    EXPECT_EQ(m_log.HistoryEntry(1).event, icLog::E_CollisionDamage);

    // The next attack, after a lull, is told again.
    for (uint32_t frame = 0; frame <= icLog::kSpellGap / uint32_t(kFrame.count()); ++frame)
        Frame();
    m_log.LogEvent(icLog::E_WeaponDamage);
    ASSERT_EQ(m_log.HistoryCount(), 3u);
    EXPECT_EQ(m_log.HistoryEntry(2).event, icLog::E_WeaponDamage);
}

TEST_F(LogTest, QueueAndHistoryKeepOnlyTheNewest) {
    for (uint32_t i = 0; i < icLog::kMaxHistory + 5; ++i)
        m_log.LogEvent(icLog::E_ScriptEvent, FcString::Formatted("line %u", i), 0);
    ASSERT_EQ(m_log.HistoryCount(), icLog::kMaxHistory);
    EXPECT_EQ(m_log.HistoryEntry(0).text, "line 5");

    FcString text;
    bool announce = false;
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    EXPECT_EQ(text, FcString::Formatted("line %u", icLog::kMaxHistory + 5 - icLog::kMaxQueuedMessages));
}

TEST_F(LogTest, LongLinesAreCutSoThatTheLogHoldsAFixedMostOfText) {
    const FcString sixty_four_kib(std::string(64 * 1024, 'x'));
    for (uint32_t i = 0; i < icLog::kMaxHistory + 5; ++i)
        m_log.LogEvent(icLog::E_ScriptEvent, FcString::Formatted("%u+ +", i) + sixty_four_kib, 0);
    uint64_t bytes = 0;
    for (uint32_t i = 0; i < m_log.HistoryCount(); ++i)
        bytes += m_log.HistoryEntry(i).text.Length();
    // Each entry is exactly full, as the text is far longer than the limit. The product is taken
    // in 64 bits to match the sum.
    EXPECT_EQ(bytes, uint64_t{icLog::kMaxHistory} * icLog::kMaxLineLength);
    EXPECT_EQ(m_log.HistoryEntry(0).text.Left(4), "5 xx");

    FcString text;
    bool announce = false;
    ASSERT_TRUE(m_log.GetMessage(text, announce));
    // The queue holds the cut line too, not the whole text.
    EXPECT_EQ(text.Length(), icLog::kMaxLineLength);
}

TEST_F(LogTest, AnEventInASystemNamesTheSystemAfterTheSim) {
    m_log.LogEventInSystem(icLog::E_VesselDestroyed, "Kestrel", "Hoffer's Gap", 0);
    m_log.LogEventInSystem(icLog::E_VesselDestroyed, "", "Hoffer's Gap", 0);
    ASSERT_EQ(m_log.HistoryCount(), 2u);
    // Event text, sim and system are parted by single spaces, and the number 0 is left out.
    EXPECT_EQ(m_log.HistoryEntry(0).text, "Destroyed: Kestrel Hoffer's Gap");
    EXPECT_EQ(m_log.HistoryEntry(1).text, "Destroyed: Hoffer's Gap");
}

TEST_F(LogTest, AnEventOutsideTheTableIsDropped) {
    // The first number past the last event: it reaches neither the history nor the queue.
    m_log.LogEvent(static_cast<icLog::eEvent>(icLog::kNumEvents), "x", 0);
    EXPECT_EQ(m_log.HistoryCount(), 0u);
    FcString text;
    bool announce = false;
    EXPECT_FALSE(m_log.GetMessage(text, announce));
}

}  // namespace
