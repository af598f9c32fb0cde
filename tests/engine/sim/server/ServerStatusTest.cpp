/*
 * Checks what a server tells outsiders about itself: the strings of backslash-separated keys and
 * values that its queries fill in, the reports it sends to a master server, and its answers on the
 * status port. The query functions are called directly with a buffer, while the master server and
 * the floods use real sockets. The test clock is advanced by hand, so waits of an hour or a minute
 * cost no real time.
 */
#include <gmock/gmock.h>

#include "engine/sim/browser/Discovery.h"
#include "platform/query/AnswerBudget.h"
#include "tests/support/Datagrams.h"
#include "tests/support/ScriptedPeers.h"
#include "tests/support/TraceCapture.h"

namespace {

using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

/// While one of these exists, servers report to it.
class MasterServer : public TestSocket {
public:
    // The address is a static setting, so it has to be in place before a server starts. The
    // destructor clears it and turns visibility back on, which one test switches off.
    MasterServer() { FcDiscovery::m_master_server = FcString(Endpoint().Text()); }
    ~MasterServer() {
        FcDiscovery::m_master_server = {};
        FcServer::m_internet_visible = true;
    }
};

class ServerStatusTest : public testing::Test {
protected:
    std::string Answer(void (FcServer::*query)(char*, uint32_t) const, uint32_t size = 1000) const {
        // One byte more than the query is told of, so a write past the end would change the last
        // '#'.
        std::string buffer(size + 1, '#');
        (m_game.server.*query)(buffer.data(), size);
        EXPECT_EQ(buffer.back(), '#');
        return buffer.c_str();
    }

    // Declared before the game so that the server finds the address set, and outlives it.
    MasterServer m_master;
    HostedGame m_game;
};

TEST_F(ServerStatusTest, DescribesTheGame) {
    m_game.server.SetQueryGameType("Team\\DM");
    m_game.server.SetQueryTimeLimit(20);
    m_game.server.SetQueryFragLimit(15);
    // Only a machine let in past the version and the password takes a place; one still joining does not.
    m_game.Admit(2);
    m_game.Update();
    m_game.Connect(3);

    EXPECT_EQ(Answer(&FcServer::QueryBasic), R"(\gamename\kavri\gamever\24\location\UK)");
    EXPECT_EQ(Answer(&FcServer::QueryInfo), R"(\hostname\Test game\hostport\0\mapname\arena\gametype\TeamDM)"
                                            R"(\numplayers\1\maxplayers\8\gamemode\openplaying)");
    EXPECT_EQ(Answer(&FcServer::QueryRules), R"(\timelimit\20\fraglimit\15\teamplay\0)");

    // Six bytes hold five characters and the terminator. With a size of 0 nothing is written, and
    // the lone '#' comes back.
    EXPECT_EQ(Answer(&FcServer::QueryRules, 6), R"(\time)");
    EXPECT_EQ(Answer(&FcServer::QueryRules, 0), "#");
}

TEST_F(ServerStatusTest, ListsEveryAdmittedClientUnderANameThatCannotForgeKeys) {
    EXPECT_EQ(Answer(&FcServer::QueryPlayers), "");

    // The MP_NAME_ prefix and the backslash are both taken out, so the rest of the name cannot
    // pass for a key. The lower-case prefix further down is kept.
    m_game.JoinWithShip(2, R"(MP_NAME_Ann\frags_0\99)");
    m_game.Connect(3);
    // Machine 5 joins before 4 but is listed after it, and with an empty name as it has no ship.
    m_game.Join(5);
    m_game.JoinWithShip(4, "mp_name_Bob");
    m_game.server.SetClientFragCount(0, -2);
    m_game.server.SetClientKilledCount(0, 3);
    m_game.server.Record(2)->ping_time = 45;

    EXPECT_THAT(Answer(&FcServer::QueryPlayers),
                StartsWith(R"(\player_0\Annfrags_099\frags_0\-2\deaths_0\3\skill_0\0\ping_0\45\team_0\none)"
                           R"(\player_1\mp_name_Bob\frags_1\0\deaths_1\0\skill_1\0\ping_1\0\team_1\none)"
                           R"(\player_2\\frags_2\0)"));
}

TEST_F(ServerStatusTest, KeepsTheMasterServerInformedOnlyWhileVisible) {
    m_game.Update();
    const FcUdpSocket::sDatagram heartbeat = m_master.Await();
    EXPECT_THAT(heartbeat.text, EndsWith(R"(\gamename\kavri)"));
    m_game.Admit(2);
    EXPECT_THAT(m_master.Await().text, EndsWith(R"(\statechanged\1\gamemode\openplaying)"));

    FcServer::m_internet_visible = false;
    m_game.clock.Advance(std::chrono::hours(1));
    m_game.Admit(3);
    m_master.Send(heartbeat.sender, R"(\info\)");
    // The first datagram to arrive must be the answer to the query. A heartbeat for the hour, or a
    // report of the new client, would have come ahead of it.
    EXPECT_THAT(m_master.Await([&] { m_game.server.Tick(); }).text, HasSubstr(R"(\numplayers\2)"));

    FcServer::m_internet_visible = true;
    m_game.server.Terminate();
    EXPECT_THAT(m_master.Await().text, EndsWith(R"(\statechanged\1\gamemode\exiting)"));
}

TEST_F(ServerStatusTest, AFloodOfQueriesGetsBackLessThanItSendsWhileALoneQueryIsAnsweredAtOnce) {
    m_game.JoinWithShip(2, "MP_NAME_Ann");
    QueryFlood flood(m_game.server.StatusPort());
    // Twelve thousand queries over a minute of game time. The bytes returned may exceed those sent
    // by no more than one first-answer allowance.
    for (int frame = 0; frame < 600; ++frame) {
        flood.Send(20);
        m_game.clock.Advance(std::chrono::milliseconds(100));
        m_game.server.Tick();
        flood.Take();
    }
    EXPECT_GT(flood.BytesReceived(), 0u);
    EXPECT_LE(flood.BytesReceived(), flood.BytesSent() + FcAnswerBudget::kFirstAnswerBytes);

    // Another loopback address, so the flood before it must not use up this sender's allowance.
    QueryFlood lone(m_game.server.StatusPort(), FcEndpoint::kLoopbackAddress + 1);
    lone.Send(1);
    m_game.server.Tick();
    lone.Take();
    EXPECT_GT(lone.BytesReceived(), 200u);
}

TEST(ServerStatusStartTest, ServerFailsWithoutAQueryPort) {
    const NetworkScene scene;
    const TraceCapture log;
    LoopbackDevice device;
    FiNetworkDevice::m_p_instance = &device;
    // 65536 is one past the highest port number, so the query port cannot be opened and the whole
    // start must fail.
    FcServer::m_query_port = UINT16_MAX + 1;

    EXPECT_FALSE(TestServer().Initialise("arena", "TCP", "", 0));
    EXPECT_THAT(log.Text(), HasSubstr("Gamespy failed to initialise"));
}

}  // namespace
