#include <enet/enet.h>

#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkMessages.h"
#include "tests/support/Station.h"
#include "tests/support/Strangers.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// Joins through ENet itself, and then writes its datagrams by hand.
class DatagramFilterTest : public testing::Test {
protected:
    /// A short header, without the time it was sent, and then the checksum.
    static constexpr size_t kHeaderSize = 2;

    DatagramFilterTest() {
        EXPECT_TRUE(m_server.Device().HostSession("Arena", m_server.ID(), 1));
        const ENetAddress address{ENET_HOST_TO_NET_32(INADDR_LOOPBACK),
                                  static_cast<uint16_t>(m_server.Device().HostPort())};
        m_p_peer = enet_host_connect(m_p_host.get(), &address, 1, DefaultGreeting());
        m_server.pump = [this] {
            enet_host_service(m_p_host.get(), nullptr, 0);
            m_server.Device().Update();
        };
        m_server.Await<FmNetworkClientJoin>();
    }

    /// A datagram of the commands, and in it a text as the link's first frame.
    Bytes Datagram(const Bytes& commands, const FcString& text) const {
        FmMultiplayRejected message(0, text);
        const FcArray<uint8_t> frame = FEncodeMessage(message);
        const int id = m_p_peer->outgoingPeerID | m_p_peer->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT;

        Bytes datagram{static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id), 0, 0, 0, 0};
        const Bytes frame_command{ENET_PROTOCOL_COMMAND_SEND_RELIABLE, 0, 0, 1, 0, static_cast<uint8_t>(frame.Count())};
        std::ranges::copy(commands, std::back_inserter(datagram));
        std::ranges::copy(frame_command, std::back_inserter(datagram));
        std::ranges::copy(frame, std::back_inserter(datagram));
        WriteChecksum(datagram, kHeaderSize, m_p_peer->connectID);
        return datagram;
    }

    void Send(const Bytes& datagram) const {
        const ENetBuffer buffer{const_cast<uint8_t*>(datagram.data()), datagram.size()};
        enet_socket_send(m_p_host->socket, &m_p_peer->address, &buffer, 1);
    }

    void Send(const Bytes& commands, const FcString& text) const { Send(Datagram(commands, text)); }

    Station m_server;

private:
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> m_p_host = LinkHost();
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

TEST_F(DatagramFilterTest, ADatagramDamagedOnTheWayIsDroppedAndItsFrameTakenOnlyWhenItComesWhole) {
    // One bit of the text, which would still make a message that the listener takes: "round".
    Bytes damaged = Datagram({}, "sound");
    const std::string_view text = "sound";
    const auto found = std::ranges::search(damaged, text);
    ASSERT_FALSE(found.empty());
    found.front() ^= 0x01;
    Send(damaged);
    Bytes unsealed = Datagram({}, "without a checksum");
    std::fill_n(unsealed.begin() + kHeaderSize, sizeof(enet_uint32), 0);
    Send(unsealed);
    Send({}, "sound");

    EXPECT_EQ(m_server.Await<FmMultiplayRejected>()->Reason(), "sound");
}

}  // namespace
