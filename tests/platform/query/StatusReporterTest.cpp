/*
 * Puts queries to a status reporter, both directly through Answer, which returns the datagrams as
 * text, and over loopback sockets through ProcessQueries. The fixture gives it fixed section texts
 * and a test socket as master server, so replies and heartbeats can be compared word for word.
 * Time is passed in by the tests, and some start it just short of the wrap.
 */
#include <gmock/gmock.h>

#include "platform/query/Challenge.h"
#include "platform/query/StatusReporter.h"
#include "tests/support/Datagrams.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The returned function keeps the pointer and not the characters, so the text must outlive the
// reporter; the literals used here do. A text longer than the buffer is cut to fit.
FcStatusReporter::FtSection Saying(const char* text) {
    return [text](char* buffer, uint32_t size) { std::snprintf(buffer, size, "%s", text); };
}

class StatusReporterTest : public testing::Test {
protected:
    TestSocket m_master;
    FcStatusReporter m_reporter{
        {"game", "s3cret", m_master.Endpoint(), Saying(R"(\b\1)"), Saying(R"(\i\2)"), Saying(R"(\r\3)"), Saying("")}};
};

TEST_F(StatusReporterTest, AnswersEachSectionAskedForOnce) {
    // One reporter answers all the cases, so the number after queryid counts up from 1 and the
    // order of the rows matters. In the second row basic comes before rules and appears once, and
    // status2 adds nothing.
    const std::pair<const char*, const char*> kCases[] = {
        {R"(\status\)", R"(\b\1\i\2\r\3\final\\queryid\1.1)"},
        {R"(\rules\\basic\\basic\\status2\)", R"(\b\1\r\3\final\\queryid\2.1)"},
        {R"(\players\)", R"(\final\\queryid\3.1)"},
        {R"(\echo\hello)", R"(\echo\hello\final\\queryid\4.1)"},
    };
    for (const auto& [query, answer] : kCases)
        EXPECT_THAT(m_reporter.Answer(query, {}), ElementsAre(answer));
    // The last query is itself a complete answer. If it were echoed, two reporters could keep
    // replying to each other for ever.
    for (const char* query : {"", "status", R"(\unknown\)", R"(\echo\hello\final\\queryid\4.1)"})
        EXPECT_THAT(m_reporter.Answer(query, {}), IsEmpty()) << query;
}

TEST_F(StatusReporterTest, ProvesTheKeyToTheMasterServerAlone) {
    EXPECT_THAT(m_reporter.Answer(R"(\secure\abc)", m_master.Endpoint()),
                ElementsAre(R"(\validate\)" + FAnswerChallenge("s3cret", "abc") + R"(\final\\queryid\1.1)"));
    // The port is the master's but the address is not, so a match on the port alone would fail
    // here.
    EXPECT_THAT(m_reporter.Answer(R"(\secure\abc)", *FcEndpoint::Parse("127.0.0.2", m_master.Port())), IsEmpty());
}

TEST_F(StatusReporterTest, PassesOverPortsThatAreTaken) {
    const uint32_t taken = m_master.Port();
    EXPECT_FALSE(m_reporter.Open(taken, taken));
    // Cut to 16 bits, this first port would become taken + 1 and might well open; it must be
    // refused instead.
    EXPECT_FALSE(m_reporter.Open(65536 + taken + 1, UINT32_MAX));
    ASSERT_TRUE(m_reporter.Open(taken, taken + 100));
    EXPECT_GT(m_reporter.Port(), taken);

    TestSocket browser;
    browser.Send(Loopback(m_reporter.Port()), R"(\info\)");
    EXPECT_THAT(browser.Await([&] { m_reporter.ProcessQueries(0); }).text, testing::StartsWith(R"(\i\2\final\)"));
}

TEST_F(StatusReporterTest, AFloodFromOneAddressGetsBackLessThanItSendsWhileALoneQueryIsAnsweredAtOnce) {
    ASSERT_TRUE(m_reporter.Open(0, 0));
    QueryFlood flood(m_reporter.Port());
    // 200 queries a second for a minute, across the wrap of the clock.
    uint32_t now = UINT32_MAX - 1000;
    // 600 frames of 100 milliseconds make the minute, and 20 queries a frame make 200 a second.
    for (int frame = 0; frame < 600; ++frame, now += 100) {
        flood.Send(20);
        m_reporter.ProcessQueries(now);
        flood.Take();
    }
    EXPECT_GT(flood.BytesReceived(), 0u);
    EXPECT_LE(flood.BytesReceived(), flood.BytesSent() + FcAnswerBudget::kFirstAnswerBytes);

    // A neighbouring loopback address, which has not spent what the flood has.
    QueryFlood lone(m_reporter.Port(), FcEndpoint::kLoopbackAddress + 1);
    lone.Send(1);
    m_reporter.ProcessQueries(now);
    lone.Take();
    EXPECT_GT(lone.BytesReceived(), 0u);
}

TEST_F(StatusReporterTest, SendsAHeartbeatAtOnceAndThenWhenOneIsDue) {
    ASSERT_TRUE(m_reporter.Open(0, 0));
    const std::string heartbeat = R"(\heartbeat\)" + std::to_string(m_reporter.Port()) + R"(\gamename\game)";
    const uint32_t start = UINT32_MAX - 10;

    m_reporter.KeepListed(start);
    // One millisecond early, so nothing may go out. An extra heartbeat would show up below, where
    // the state change is expected.
    m_reporter.KeepListed(start + FcStatusReporter::kHeartbeatMilliseconds - 1);
    m_reporter.AnnounceStateChange();
    // The announcement in between does not put off the regular heartbeat.
    m_reporter.KeepListed(start + FcStatusReporter::kHeartbeatMilliseconds);

    EXPECT_EQ(m_master.Await().text, heartbeat);
    EXPECT_EQ(m_master.Await().text, heartbeat + R"(\statechanged\1)");
    EXPECT_EQ(m_master.Await().text, heartbeat);
}

}  // namespace
