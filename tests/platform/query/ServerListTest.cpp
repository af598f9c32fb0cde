/*
 * Drives a server list by hand, with test sockets standing for the master server and the game
 * servers. Requests leave the list through Think and are awaited at a socket, while replies are
 * handed straight to Receive under the sender's endpoint. The tests own the clock, so timeouts
 * pass only when Wait moves it. Results are taken from Next one at a time, and their order is part
 * of what is checked.
 */
#include <gmock/gmock.h>

#include "platform/query/Challenge.h"
#include "platform/query/ServerList.h"
#include "tests/support/Datagrams.h"

namespace {

constexpr uint32_t kWait = FcServerList::kWaitMilliseconds;
constexpr const char* kAnswer = R"(\hostname\here\final\\queryid\1.1)";

class ServerListTest : public testing::Test {
protected:
    ServerListTest() { EXPECT_TRUE(m_list.Open()); }

    /// The next datagram that the list sends to that socket.
    FcUdpSocket::sDatagram Asked(TestSocket& socket) {
        // Think runs at an unmoved clock while the socket waits, so however long a datagram takes,
        // it uses up none of the list's time.
        return socket.Await([this] { m_list.Think(m_now); });
    }
    void Hear(const TestSocket& sender, const std::string& text) { m_list.Receive({sender.Endpoint(), text}, m_now); }
    void Wait(uint32_t milliseconds) { m_list.Think(m_now += milliseconds); }

    void ExpectFinished() {
        EXPECT_EQ(m_list.State(), FcServerList::eState::Idle);
        const std::optional<FcServerList::sEvent> event = m_list.Next();
        EXPECT_TRUE(event && event->code == FcServerList::eEventCode::StateChanged);
        EXPECT_FALSE(m_list.Next());
    }

    FcServerList m_list{{"game", "engine", "s3cret", 1}};
    // Ten milliseconds before the 32-bit clock wraps, so that the first wait of any length carries
    // the timeouts across zero.
    uint32_t m_now = UINT32_MAX - 10;
    TestSocket m_master;
    TestSocket m_first;
    TestSocket m_second;
};

TEST_F(ServerListTest, AsksTheServersThatTheMasterListsAFewAtATime) {
    m_list.UpdateFromMaster(m_master.Endpoint(), m_now);
    const std::string request = R"(\list\\gamename\game\enginename\engine)";
    EXPECT_EQ(Asked(m_master).text, request);
    Hear(m_master, R"(\secure\abc)");
    EXPECT_EQ(Asked(m_master).text, request + R"(\validate\)" + FAnswerChallenge("s3cret", "abc"));

    // The reply also holds an entry that is no address, one without a port, and the first server
    // twice.
    const std::string first = R"(\ip\)" + m_first.Endpoint().Text();
    Hear(m_master, R"(\ip\nonsense\ip\127.0.0.1)" + first + first + R"(\ip\)" + m_second.Endpoint().Text() +
                       R"(\final\\queryid\7.1)");
    EXPECT_EQ(Asked(m_first).text, R"(\basic\\info\)");
    Wait(35);
    Hear(m_second, kAnswer);
    EXPECT_FALSE(m_list.Next()) << "The second has not been asked yet";

    // The repeated answer must add no second event; ExpectFinished would find it in place of the
    // state change.
    Hear(m_first, kAnswer);
    Hear(m_first, kAnswer);
    const FcServerList::sServer server = m_list.Next().value().server;
    EXPECT_EQ(server.endpoint, m_first.Endpoint());
    // The one Wait(35) between the request and the answer is the whole ping.
    EXPECT_EQ(server.ping, 35u);
    EXPECT_EQ(server.status.Text("hostname"), "here");

    for (uint32_t attempt = 0; attempt < FcServerList::kMaxAttempts; ++attempt) {
        EXPECT_EQ(Asked(m_second).text, R"(\basic\\info\)");
        Wait(kWait);
    }
    ExpectFinished();
}

TEST_F(ServerListTest, GivesUpOnAMasterThatOnlyEverChallenges) {
    m_list.UpdateFromMaster(m_master.Endpoint(), m_now);
    // Ten rounds of half a wait make five full waits. A time limit renewed by each challenge would
    // never run out here.
    for (int round = 0; round < 10; ++round) {
        Hear(m_master, R"(\secure\again)");
        Wait(kWait / 2);
    }
    ExpectFinished();
}

TEST_F(ServerListTest, ScanListensForAWhileAndThenHearsOutThoseWhoCalledBack) {
    m_list.Scan(FcEndpoint::kLoopbackAddress, m_first.Port(), m_first.Port(), m_now);
    const std::string call = Asked(m_first).text;
    Wait(kWait - 1);
    // One millisecond before listening ends this call still counts; the second server's, at
    // exactly kWait, comes too late.
    Hear(m_first, call + R"(\final\\queryid\1.1)");
    Wait(1);
    Hear(m_second, call + R"(\final\\queryid\1.1)");
    Hear(m_first, kAnswer);
    Wait(0);

    EXPECT_EQ(m_list.Next().value().server.endpoint, m_first.Endpoint());
    ExpectFinished();
}

}  // namespace
