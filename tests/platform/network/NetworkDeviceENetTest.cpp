/*
 * These tests run a server and up to three clients in one process, joined over the loopback
 * address, and check what each side's device delivers, drops or reports. Nothing happens in the
 * background: while a station awaits a message, its pump updates the devices, and by default the
 * pump updates all four. A test silences a machine by giving the others a pump that leaves it out.
 * Time outs follow a clock that moves only when a test advances it, so limits can be checked to
 * the millisecond, whereas datagrams travel through real sockets.
 */
#include <gmock/gmock.h>

#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/NetworkMessages.h"
#include "platform/query/AnswerBudget.h"
#include "platform/query/StatusText.h"
#include "tests/support/Datagrams.h"
#include "tests/support/Station.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/Strangers.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

/// A message that carries a text.
using FmText = FmMultiplayRejected;

constexpr uint8_t kServer = FiNetworkDevice::kServerMachine;

/// A server for two, and three machines that might join it. The engine's clock stands still, so no join times out.
class NetworkDeviceENetTest : public testing::Test {
protected:
    NetworkDeviceENetTest() {
        // Whoever waits has to move the other side along too, or its answer would not come.
        for (Station* station : {&m_server, &m_first, &m_second, &m_third})
            station->pump = [this] { UpdateAll(); };
        EXPECT_TRUE(Server().HostSession("Arena", m_server.ID(), 2));
    }

    FiNetworkDevice& Server() const { return m_server.Device(); }

    void UpdateAll() const {
        for (const Station* station : {&m_server, &m_first, &m_second, &m_third})
            station->Device().Update();
    }

    /// Gives the machine's number.
    uint8_t Join(Station& client) {
        EXPECT_TRUE(client.Join(Server().HostPort()));
        const uint8_t machine = client.Await<FmNetworkClientJoin>()->ClientUID();
        EXPECT_EQ(m_server.Await<FmNetworkClientJoin>()->ClientUID(), machine);
        return machine;
    }

    /// Lets the client in as a player, as a server does once it has the client's password.
    void Seat(Station& client, uint8_t machine) const {
        // Sending the world info is what takes up a place. Waiting for it also means that the
        // client has heard the server's first word, which ends the short handshake limit on its
        // side.
        Server().SendControl(machine, FMakePtr<FmMultiplayWorldInfo>(0, 24, "arena", "", "", false));
        client.Await<FmMultiplayWorldInfo>();
    }

    // Declared before the stations, so that it is in place when they are built and outlives them.
    SteppedClock m_clock;
    Station m_server;
    Station m_first;
    Station m_second;
    Station m_third;
};

TEST_F(NetworkDeviceENetTest, BothPathsArriveInOrderAtTheListenerUnderTheLinksNumber) {
    ASSERT_EQ(Join(m_first), 2);
    ASSERT_EQ(Join(m_second), 3);
    EXPECT_TRUE(Server().IsServerSession() && !Server().IsClientSession());
    EXPECT_TRUE(m_first.Device().IsClientSession() && !m_first.Device().IsServerSession());
    EXPECT_EQ(m_first.Device().ServerPlayer(), kServer);
    EXPECT_TRUE(m_first.inbox.empty()) << "A client hears of no other";

    const auto forged = FMakePtr<FmText>(0, "first");
    // The sender claims to be machine 2 but speaks on the link of machine 3; the server has to
    // report 3.
    forged->SetSenderPlayer(2);
    m_second.Device().Send(kServer, m_third.ID(), forged, FiNetworkDevice::kTimely);
    // A client can reach only the server. This text turns up neither between the two that the
    // server awaits nor at the first client, whose next text is the essay.
    m_second.Device().SendControl(2, FMakePtr<FmText>(0, "to another client"));
    m_second.Say<FmText>(0, "second");
    for (const char* text : {"first", "second"}) {
        const FcPtr<FmText> message = m_server.Await<FmText>();
        EXPECT_EQ(message->Reason(), text);
        EXPECT_EQ(message->SenderPlayer(), 3);
    }

    // The text is far larger than one datagram and must arrive whole. The limit that drops a
    // 20,000-character text from a client in the next test does not hold for what a server sends.
    const FcString essay(std::string(100'000, 'x'));
    Server().Send(2, 0, FMakePtr<FmText>(0, essay), FiNetworkDevice::kPlain);
    const FcPtr<FmText> message = m_first.Await<FmText>();
    EXPECT_EQ(message->Reason(), essay);
    EXPECT_EQ(message->SenderPlayer(), kServer);
}

TEST_F(NetworkDeviceENetTest, NoticesJunkAndOverlongFramesFromAPeerAreDropped) {
    Join(m_first);
    // The first two are notices that a device gives its own listener about its links, so one that
    // comes in from a peer must not pass for real. The third has the number of a text message but
    // only two bytes as its body.
    m_first.Say<FmNetworkSessionLost>(0);
    m_first.Say<FmNetworkClientLeave>(0, 3);
    m_first.Say<ForgedMessage>(FmText::kID, std::vector<uint8_t>{1, 2});
    m_first.Say<FmText>(0, FcString(std::string(20'000, 'x')));
    m_first.Say<FmText>(0, "sound");

    int delivered = 0;
    m_server.on_message = [&](const FcPtr<FmBase>&) { ++delivered; };
    EXPECT_EQ(m_server.Await<FmText>()->Reason(), "sound");
    // One delivery means that the four before it reached no handler, and the arrival of the last
    // shows that the link outlived them.
    EXPECT_EQ(delivered, 1);
}

TEST_F(NetworkDeviceENetTest, StrangersEmptyAndOverlongDatagramsHoldNobodyUp) {
    Join(m_first);
    constexpr int kJunkCount = 100;
    TestSocket stranger;
    // Ten datagrams of 5000 bytes and ninety empty ones are waiting ahead of the greeting.
    for (int index = 0; index < kJunkCount; ++index)
        stranger.Send(Loopback(Server().HostPort()), std::string(index % 10 == 0 ? 5000 : 0, 'x'));
    m_first.Say<FmText>(0, "hello");

    int frames = 0;
    m_server.pump = [&] {
        ++frames;
        UpdateAll();
    };
    m_server.Await<FmText>();
    // A device that took one stray datagram an update would need about a hundred frames to reach
    // the greeting.
    EXPECT_LT(frames, kJunkCount / 2);
}

TEST_F(NetworkDeviceENetTest, RefusesAnotherApplicationAndPlayersBeyondTheLimitAndTheJoinerLearnsWhy) {
    using eRefusal = FiNetworkDevice::eRefusal;
    const auto expect_refusal = [this](eRefusal why) {
        ASSERT_TRUE(m_third.Join(Server().HostPort()));
        m_third.Await<FmNetworkSessionLost>();
        EXPECT_EQ(m_third.Device().JoinRefusal(), why);
        // Closing clears the reason, so each attempt starts from None and cannot pass on the
        // answer of the one before.
        m_third.Device().CloseSession();
        EXPECT_EQ(m_third.Device().JoinRefusal(), eRefusal::None);
        // The server hears of a machine turned away for want of a place, by its address, and of nothing else.
        if (why == eRefusal::Full) {
            // Only the address and the colon, ten characters, are compared, as the port differs
            // from run to run.
            EXPECT_EQ(m_server.Await<FmNetworkClientRefused>()->Address().View().substr(0, 10), "127.0.0.1:");
        }
        EXPECT_TRUE(m_server.inbox.empty());
    };
    m_third.Device().SetApplicationGUID({.data1 = 7});
    expect_refusal(eRefusal::Refused);

    // The default GUID matches the server's again, so from here on only the number of players can
    // stand in the way.
    m_third.Device().SetApplicationGUID({});
    Seat(m_first, Join(m_first));
    Seat(m_second, Join(m_second));
    expect_refusal(eRefusal::Full);

    m_first.Device().CloseSession();
    EXPECT_EQ(m_server.Await<FmNetworkClientLeave>()->ClientUID(), 2);
    // Leaving frees the place but not the number: the next machine is 4, not 2. The attempts that
    // were turned away used up no number either.
    EXPECT_EQ(Join(m_third), 4);
}

TEST_F(NetworkDeviceENetTest, OnlyPlayersTakePlacesAndTheFirstToBeLetInTakesTheLast) {
    Seat(m_first, Join(m_first));
    // This client joins before the third but is let in after it. Since joining takes no place, the
    // third can still be seated as the second of two.
    const uint8_t late = Join(m_second);
    Seat(m_third, Join(m_third));

    int told = 0;
    m_second.on_message = [&](const FcPtr<FmBase>& message) { told += message->ID() == FmMultiplayWorldInfo::kID; };
    // Both places are taken by now, so the attempt to let the client in becomes its refusal: it is
    // told Full, the world info does not reach it, and the server hears of a refusal and then of
    // the leave.
    Server().SendControl(late, FMakePtr<FmMultiplayWorldInfo>(0, 24, "arena", "", "", false));
    m_second.Await<FmNetworkSessionLost>();
    EXPECT_EQ(m_second.Device().JoinRefusal(), FiNetworkDevice::eRefusal::Full);
    EXPECT_TRUE(m_server.Await<FmNetworkClientRefused>());
    EXPECT_EQ(m_server.Await<FmNetworkClientLeave>()->ClientUID(), late);
    EXPECT_EQ(told, 0);
}

TEST_F(NetworkDeviceENetTest, LinkThatNeverConfirmsItsNumberIsDroppedAfterTheHandshakeTime) {
    const uint8_t player = Join(m_first);
    // As a server does, it speaks first, so that the player does not give it up either.
    Server().SendControl(player, FMakePtr<FmText>(0, "Your password?"));
    m_first.Await<FmText>();
    // Any traffic back from the client confirms its number. The lurker below joins but leaves that
    // out.
    m_first.Say<FmText>(0, "This acknowledges the welcome");
    m_server.Await<FmText>();
    const Lurker lurker(Server().HostPort(), [this] { UpdateAll(); });
    const uint8_t lurking = m_server.Await<FmNetworkClientJoin>()->ClientUID();

    // At exactly five seconds the link still stands; the limit has to be exceeded, which takes the
    // one millisecond more.
    m_clock.Advance(5s);
    UpdateAll();
    EXPECT_TRUE(m_server.inbox.empty());
    m_clock.Advance(1ms);
    EXPECT_EQ(m_server.Await<FmNetworkClientLeave>()->ClientUID(), lurking);

    m_first.Say<FmText>(0, "still here");
    EXPECT_EQ(m_server.Await<FmText>()->SenderPlayer(), player);
    EXPECT_TRUE(m_server.inbox.empty());
}

TEST_F(NetworkDeviceENetTest, PlayerWhoseGameIsGoneIsDroppedAtThePlayerTimeOutAndNotBefore) {
    const uint8_t gone = Join(m_first);
    const uint8_t staying = Join(m_second);
    for (const auto& [station, machine] : {std::pair{&m_first, gone}, std::pair{&m_second, staying}}) {
        Seat(*station, machine);
        // This puts the link under the player time out of ten seconds.
        Server().SetPlayerInGame(machine);
    }
    // The first one's game is killed: its device answers nothing any more, not even ENet's own pings.
    m_server.pump = m_second.pump = [this] {
        Server().Update();
        m_second.Device().Update();
    };
    std::vector<uint8_t> left;
    m_server.on_message = [&](const FcPtr<FmBase>& message) {
        if (const auto* leave = FCast<FmNetworkClientLeave>(message))
            left.push_back(leave->ClientUID());
    };
    const auto talk = [&] {
        m_second.Say<FmText>(0, "still here");
        m_server.Await<FmText>();
    };
    // Both links are heard from at the clock's start, or close to it in updates, so the silence of
    // the first counts from zero.
    talk();

    m_clock.Advance(10s);
    // The second speaks at ten seconds, which starts its silence afresh. One millisecond later the
    // first has been silent for 10,001 ms and the second for 1 ms.
    talk();
    EXPECT_TRUE(left.empty());
    // At once, and not when ENet would notice, seconds later.
    m_clock.Advance(1ms);
    // A single update has to be enough, with no waiting that could hide a later drop by ENet.
    Server().Update();
    EXPECT_THAT(left, ElementsAre(gone));
    talk();
    // Still one entry: the loss is reported once, and the player who kept talking is not among
    // them.
    EXPECT_THAT(left, ElementsAre(gone));
}

TEST_F(NetworkDeviceENetTest, ServerThatFallsSilentIsCountedAndLostToItsPlayerAtThePlayerTimeOut) {
    const uint8_t machine = Join(m_first);
    Seat(m_first, machine);
    // The client uses the same call, with the server's number, to put its own link under the
    // player time out.
    m_first.Device().SetPlayerInGame(kServer);
    EXPECT_EQ(m_first.Device().Silence(kServer), 0u);
    EXPECT_EQ(m_first.Device().Silence(machine), 0u) << "there is no link to another client";

    // The server's process is stopped: nothing comes from it any more.
    m_first.pump = [this] { m_first.Device().Update(); };
    m_clock.Advance(2500ms);
    m_first.Device().Update();
    EXPECT_EQ(m_first.Device().Silence(kServer), 2500u);
    // 2500 + 7500 ms is exactly the limit of ten seconds, at which the server is not yet lost.
    m_clock.Advance(7500ms);
    m_first.Device().Update();
    EXPECT_TRUE(m_first.inbox.empty());
    m_clock.Advance(1ms);
    EXPECT_TRUE(m_first.Await<FmNetworkSessionLost>());
    // With the link gone there is nothing left to measure, so the silence reads 0 rather than
    // 10,001.
    EXPECT_EQ(m_first.Device().Silence(kServer), 0u);
}

TEST_F(NetworkDeviceENetTest, ServerThatFallsSilentAfterGivingTheNumberIsLostAfterTheHandshakeTime) {
    // The first is given its number and hears nothing more; the second hears from the server once, and then the
    // server's process is stopped for both.
    Join(m_first);
    // Only Seat makes the difference between the two: its world info is the word from the server
    // that the first client never gets.
    Seat(m_second, Join(m_second));
    m_first.pump = [this] { m_first.Device().Update(); };
    m_second.pump = [this] { m_second.Device().Update(); };

    m_clock.Advance(5s);
    m_first.Device().Update();
    EXPECT_TRUE(m_first.inbox.empty());
    m_clock.Advance(1ms);
    EXPECT_TRUE(m_first.Await<FmNetworkSessionLost>());
    // One that has heard the server's first word waits as long as any link does.
    m_clock.Advance(6s);
    m_second.Device().Update();
    EXPECT_TRUE(m_second.inbox.empty());
    // 5000 + 1 + 6000 ms. This is beyond the ten seconds for players too, which do not apply
    // because SetPlayerInGame was not called.
    EXPECT_EQ(m_second.Device().Silence(kServer), 11001u);
}

TEST_F(NetworkDeviceENetTest, ServerWhoseDeviceAnswersButWhoseGameNeverSpeaksIsLostAfterTheHandshakeTime) {
    Join(m_first);
    m_clock.Advance(4s);
    // The server's device takes and acknowledges what the player says, which keeps the link heard, but nothing
    // comes back from the game on it.
    m_first.Say<FmText>(0, "Is anybody there?");
    m_server.Await<FmText>();
    // The server's update sends the acknowledgement and the client's takes it in, so both are run
    // until the silence falls back to 0.
    ASSERT_TRUE(Eventually([this] {
        UpdateAll();
        return m_first.Device().Silence(kServer) == 0;
    }));
    // That makes 5001 ms since the join but only 1001 ms since the link was last heard. The loss
    // shows that the handshake limit counts from the join and that acknowledgements do not extend
    // it.
    m_clock.Advance(1001ms);
    EXPECT_TRUE(m_first.Await<FmNetworkSessionLost>());
}

TEST_F(NetworkDeviceENetTest, ConnectsFromOneAddressLeaveLinksForOthers) {
    ConnectFlood flood(Server().HostPort());
    for (Station* station : {&m_server, &m_first})
        station->pump = [&] {
            // The flood goes on in every pump, so the join has to get through while it is running,
            // not before or after it.
            flood.KeepUp();
            UpdateAll();
        };
    // The number is the first one given out, so none of the flood's connects became a machine.
    EXPECT_EQ(Join(m_first), 2);
}

TEST_F(NetworkDeviceENetTest, JoinThatNobodyAnswersIsLostAfterTheHandshakeTime) {
    // The socket holds a real port that takes datagrams and answers none.
    const TestSocket silent;
    // No search has found a session to join by index, and the port in the next call is not a
    // number. Both fail at once and leave the device able to join properly afterwards.
    EXPECT_FALSE(m_first.Device().JoinSession(0, m_first.ID()));
    EXPECT_FALSE(m_first.Device().ConnectHost("127.0.0.1:port"));
    ASSERT_TRUE(m_first.Join(silent.Port()));

    m_clock.Advance(5s);
    UpdateAll();
    EXPECT_TRUE(m_first.inbox.empty());
    m_clock.Advance(1ms);
    UpdateAll();
    // A further update would bring a second notice if the loss were reported more than once.
    UpdateAll();
    ASSERT_EQ(m_first.inbox.size(), 1u);
    EXPECT_TRUE(FCast<FmNetworkSessionLost>(m_first.inbox.front()));
    // Nobody turned the machine away, so a join that times out leaves no reason.
    EXPECT_EQ(m_first.Device().JoinRefusal(), FiNetworkDevice::eRefusal::None);
}

TEST_F(NetworkDeviceENetTest, PlayerDismissedFromAHandlerGetsTheLastWordAndIsHeardNoMore) {
    const uint8_t machine = Join(m_first);
    std::vector<std::string> heard;
    // The handler runs in the middle of the server's own update and ends the link whose messages
    // are being delivered. It runs once more for the leave, when the machine is already gone, and
    // its two calls must do no harm then.
    m_server.on_message = [&](const FcPtr<FmBase>& message) {
        heard.emplace_back(message->Name());
        Server().SendControl(machine, FMakePtr<FmText>(0, "go away"));
        Server().DisconnectPlayer(machine);
    };
    m_first.Say<FmMultiplayClientReply>(0);
    m_first.Say<FmMultiplayClientReady>(0);

    EXPECT_EQ(m_first.Await<FmText>()->Reason(), "go away");
    EXPECT_EQ(m_first.Await<FmNetworkClientLeave>()->ClientUID(), machine);
    // The client's second message is missing: after DisconnectPlayer the server hears only the
    // leave. The client still gets the farewell, which was sent before the disconnect.
    EXPECT_THAT(heard, ElementsAre("FmMultiplayClientReply", "FmNetworkClientLeave"));
}

TEST_F(NetworkDeviceENetTest, SessionClosedFromAHandlerDeliversNoMoreAndIsLostToItsClients) {
    Join(m_first);
    // The session ends inside the delivery of the first text, so the second must not be handed
    // over even if it has already come in.
    m_server.on_message = [&](const FcPtr<FmBase>&) { Server().CloseSession(); };
    m_first.Say<FmText>(0, "one");
    m_first.Say<FmText>(0, "two");

    m_first.Await<FmNetworkSessionLost>();
    EXPECT_EQ(m_server.inbox.size(), 1u);
    EXPECT_FALSE(Server().IsInSession());
    // The client can tell its player that the server stopped, rather than that the link broke.
    EXPECT_EQ(m_first.Device().JoinRefusal(), FiNetworkDevice::eRefusal::ShutDown);
}

TEST_F(NetworkDeviceENetTest, QueueCountsOnlyWhatThePeerIsSlowToTake) {
    const uint8_t machine = Join(m_first);
    // The reply carries the acknowledgement of what the server has sent so far, so that the counts
    // below start from zero.
    m_first.Say<FmText>(0, "This acknowledges the welcome");
    m_server.Await<FmText>();
    const auto send = [&](int count) {
        for (int index = 0; index < count; ++index)
            Server().SendControl(machine, FMakePtr<FmText>(0, "news"));
        // Only the server is updated: the messages go out, but the client neither takes nor
        // acknowledges them.
        Server().Update();
    };

    send(50);
    EXPECT_EQ(Server().SendQueueLength(machine), 0u);
    m_clock.Advance(1s);
    send(20);
    // The count is 50 and not 70: the first batch has waited a second without an acknowledgement,
    // while the 20 just sent have had no time to be late.
    EXPECT_EQ(Server().SendQueueLength(machine), 50u);

    m_clock.Advance(1s);
    EXPECT_TRUE(Eventually([&] {
        UpdateAll();
        return Server().SendQueueLength(machine) == 0;
    }));
}

TEST_F(NetworkDeviceENetTest, PeerThatLetsMessagesPileUpIsDropped) {
    const uint8_t deaf = Join(m_first);
    const uint8_t listening = Join(m_second);
    // The deaf client is not updated and so acknowledges nothing, while the other keeps up.
    m_server.pump = m_second.pump = [this] {
        Server().Update();
        m_second.Device().Update();
    };

    const FcString essay(std::string(20'000, 'x'));
    // Up to 20 million characters go to each client. The test's clock stands still, so it is the
    // pile of unacknowledged messages and not a time out that ends the deaf one's link.
    for (int round = 0; round < 1000; ++round) {
        for (const uint8_t machine : {deaf, listening})
            Server().SendControl(machine, FMakePtr<FmText>(0, essay));
        // Awaiting each text keeps the listener's own queue short; it has to get all thousand.
        ASSERT_EQ(m_second.Await<FmText>()->Reason(), essay);
    }
    EXPECT_EQ(m_server.Await<FmNetworkClientLeave>()->ClientUID(), deaf);
    EXPECT_TRUE(m_server.inbox.empty());
}

TEST_F(NetworkDeviceENetTest, AFloodOfSearchesGetsBackLessThanItSendsWhileALoneSearchIsAnsweredAtOnce) {
    constexpr uint16_t kFirstSearchPort = 58300;
    Server().SetProperty("search_port", FcValue(kFirstSearchPort));
    ASSERT_TRUE(m_second.Device().HostSession("Searched", m_second.ID(), 4));
    // Other programs may be answering on the same ports, but not for this session.
    TestSocket searcher;
    // The session may have ended up on any of these 16 ports, so all are asked, and the answer
    // that names the session's own host port tells which one it is.
    for (uint16_t port = kFirstSearchPort; port < kFirstSearchPort + 16; ++port)
        searcher.Send(Loopback(port), "\\info\\");
    std::optional<uint16_t> search_port;
    while (!search_port) {
        const FcUdpSocket::sDatagram answer = searcher.Await([this] { UpdateAll(); });
        if (FcStatusPairs(answer.text).Number("hostport") == m_second.Device().HostPort())
            search_port = answer.sender.port;
        // An empty answer means that nothing more came; without this check the loop would go on
        // for ever.
        ASSERT_FALSE(answer.text.empty());
    }

    QueryFlood flood(*search_port);
    // 600 frames of 100 ms with 20 queries each make 12,000 queries in one minute of the test's
    // clock, enough for any allowance that grows with time to show.
    for (int frame = 0; frame < 600; ++frame) {
        flood.Send(20);
        m_clock.Advance(100ms);
        UpdateAll();
        flood.Take();
    }
    EXPECT_GT(flood.BytesReceived(), 0u);
    // Beyond what it sent, an address gets no more than one first answer.
    EXPECT_LE(flood.BytesReceived(), flood.BytesSent() + FcAnswerBudget::kFirstAnswerBytes);

    // Another sender address, so what the flood has used up must not count against it. One query
    // and one update have to do.
    QueryFlood lone(*search_port, FcEndpoint::kLoopbackAddress + 1);
    lone.Send(1);
    UpdateAll();
    lone.Take();
    EXPECT_GT(lone.BytesReceived(), 100u);
}

TEST_F(NetworkDeviceENetTest, SearchFindsTheSessionsOfItsOwnApplication) {
    // Other programs may be answering on the same ports, but not for these applications.
    const FcGUID ours{.data1 = Server().HostPort(), .data2 = 1};
    Server().SetProperty("search_port", FcValue(26870));
    m_second.Device().SetApplicationGUID({.data1 = Server().HostPort(), .data2 = 2});
    ASSERT_TRUE(m_second.Device().HostSession("Foreign", m_second.ID(), 4));
    m_third.Device().SetApplicationGUID(ours);
    ASSERT_TRUE(m_third.Device().HostSession("Wanted", m_third.ID(), 6));
    m_third.Device().SetSessionMap("ini:/maps/arena");

    FiNetworkDevice& searcher = m_first.Device();
    const auto search_until = [&](const std::function<bool()>& condition) {
        // Each try moves the clock on by 20 ms, since it would otherwise stand still for the
        // search. The list is checked first, so that the conditions can ask for session 0.
        return Eventually([&] {
            m_clock.Advance(20ms);
            UpdateAll();
            return !searcher.Sessions().IsEmpty() && condition();
        });
    };
    searcher.SetApplicationGUID(ours);
    searcher.BeginSessionSearch();
    // The foreign session allows 4 players, so 6 can only be the wanted one.
    ASSERT_TRUE(search_until([&] { return searcher.SessionMaxPlayers(0) == 6; }));
    EXPECT_EQ(searcher.SessionMap(0), "ini:/maps/arena");
    ASSERT_TRUE(searcher.JoinSession(0, m_first.ID()));
    const uint8_t machine = m_third.Await<FmNetworkClientJoin>()->ClientUID();
    m_third.Device().SendControl(machine, FMakePtr<FmMultiplayWorldInfo>(0, 24, "arena", "", "", false));
    // The search is still running after the join, and the count rises to 1 once the world info has
    // given the machine its place.
    ASSERT_TRUE(search_until([&] { return searcher.SessionPlayers(0) == 1; }));
    searcher.EndSessionSearch();
    EXPECT_THAT(searcher.Sessions(), ElementsAre("Wanted"));

    const FcString address = FcString::Formatted("127.0.0.1:%u", m_third.Device().HostPort());
    ASSERT_TRUE(searcher.ConnectHost(address));
    // Connecting by address replaces the list with that one address, and the new search below
    // replaces it again with the session's name.
    EXPECT_THAT(searcher.Sessions(), ElementsAre(address));
    searcher.BeginSessionSearch();
    EXPECT_TRUE(search_until([&] { return searcher.Sessions() == FcList<FcString>{"Wanted"}; }));
}

}  // namespace
