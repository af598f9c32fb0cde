#include <enet/enet.h>

#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkMessages.h"
#include "tests/support/Station.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Joins through ENet itself, and then writes its datagrams by hand.
class DatagramFilterTest : public testing::Test {
protected:
    DatagramFilterTest() {
        EXPECT_TRUE(m_server.Device().HostSession("Arena", m_server.ID(), 1));
        const ENetAddress address{ENET_HOST_TO_NET_32(INADDR_LOOPBACK),
                                  static_cast<uint16_t>(m_server.Device().HostPort())};
        m_p_peer = enet_host_connect(m_p_host.get(), &address, 1, FHashItem(FcGUID().String()));
        m_server.pump = [this] {
            enet_host_service(m_p_host.get(), nullptr, 0);
            m_server.Device().Update();
        };
        m_server.Await<FmNetworkClientJoin>();
    }

    /// Sends the commands, and in the same datagram a text as the link's first frame.
    void Send(const Bytes& commands, const FcString& text) {
        FmMultiplayRejected message(0, text);
        const FcArray<uint8_t> frame = FEncodeMessage(message);
        const int id = m_p_peer->outgoingPeerID | m_p_peer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT;

        Bytes datagram{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
        const Bytes frame_command{ENET_PROTOCOL_COMMAND_SEND_RELIABLE, 0, 0, 1, 0, static_cast<uint8_t>(frame.Count())};
        std::ranges::copy(commands, std::back_inserter(datagram));
        std::ranges::copy(frame_command, std::back_inserter(datagram));
        std::ranges::copy(frame, std::back_inserter(datagram));
        const ENetBuffer buffer{datagram.data(), datagram.size()};
        enet_socket_send(m_p_host->socket, &m_p_peer->address, &buffer, 1);
    }

    Station m_server;

private:
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> m_p_host{enet_host_create(nullptr, 1, 1, 0, 0),
                                                                     enet_host_destroy};
    ENetPeer* m_p_peer = nullptr;
};

TEST_F(DatagramFilterTest, CommandsThatWouldHoardMemoryAreDroppedWithTheirDatagram) {
    // After the kind, the channel and two sequence numbers: the data's length, then the count of fragments, this one's
    // number, the whole length and the offset.
    const auto fragment = [](uint8_t kind) {
        return Bytes{kind, 0, 0, 9, 0, 9, 0, 1, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 'x'};
    };
    Send(fragment(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT), "one byte in a million fragments");
    Send(fragment(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT), "unreliable fragment");
    Send({ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE, 0, 0, 9, 0, 9, 0, 0}, "unreliable and empty");
    Send({ENET_PROTOCOL_COMMAND_PING, 0xFF, 0, 9}, "sound");

    EXPECT_EQ(m_server.Await<FmMultiplayRejected>()->Reason(), "sound");
}

}  // namespace
