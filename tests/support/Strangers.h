#pragma once

#include <chrono>
#include <cstring>
#include <memory>
#include <span>

#include <enet/enet.h>

#include "engine/utils/containers/HashTable.h"
#include "engine/utils/text/GUID.h"
#include "engine/utils/text/String.h"
#include "tests/support/Datagrams.h"

// Machines that want a server's links and nothing else. Building one takes ENet.

/// What a device of the application with the zero GUID greets a server with.
inline uint32_t DefaultGreeting() {
    return FHashItem(FcGUID().String());
}

/// An ENet host that speaks as the network device's links do, checksums and all.
inline std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> LinkHost() {
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> host{enet_host_create(nullptr, 1, 1, 0, 0),
                                                                 enet_host_destroy};
    if (host)
        host->checksum = enet_crc32;
    return host;
}

/// Fills in the checksum that follows a datagram's header of that size as ENet works it out: over the whole datagram,
/// with the link's connect identifier in its place, or 0 for a datagram that asks for a link.
inline void WriteChecksum(std::span<uint8_t> datagram, size_t header_size, uint32_t connect_id) {
    std::memcpy(datagram.data() + header_size, &connect_id, sizeof connect_id);
    const ENetBuffer whole{datagram.data(), datagram.size()};
    const enet_uint32 checksum = enet_crc32(&whole, 1);
    std::memcpy(datagram.data() + header_size, &checksum, sizeof checksum);
}

/// Asks for a link with a real connect, acknowledges the server's verification, and from then on says nothing at all,
/// not even that it has heard its machine number.
class Lurker {
public:
    /// Meanwhile keeps the server running.
    Lurker(uint32_t port, const std::function<void()>& run) {
        const ENetAddress server{ENET_HOST_TO_NET_32(FcEndpoint::kLoopbackAddress), static_cast<uint16_t>(port)};
        ENetPeer* peer = enet_host_connect(m_p_host.get(), &server, 1, DefaultGreeting());
        EXPECT_TRUE(peer && Eventually([&] {
                        run();
                        ENetEvent event{};
                        return enet_host_service(m_p_host.get(), &event, 0) > 0 &&
                               event.type == ENET_EVENT_TYPE_CONNECT;
                    }));
        // ENet reports the link as soon as the verification comes, and acknowledges it only when next asked to send.
        enet_host_flush(m_p_host.get());
    }

private:
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> m_p_host = LinkHost();
};

/// Sends bursts of connects from 127.0.0.2 that it never follows up, each of which ENet holds a link open for until
/// its verification has gone unanswered for some seconds.
class ConnectFlood {
public:
    static constexpr int kBurst = 40;

    explicit ConnectFlood(uint32_t port) : m_server(Loopback(port)) {
        EXPECT_TRUE(m_socket.Open({kSourceAddress, 0}));
        KeepUp();
    }

    /// Sends the next burst when it is due.
    void KeepUp() {
        const auto now = std::chrono::steady_clock::now();
        if (now < m_next_burst)
            return;
        m_next_burst = now + kInterval;
        for (int count = 0; count < kBurst; ++count)
            m_socket.Send(m_server, Connect(++m_connect_id));
    }

private:
    static constexpr uint32_t kSourceAddress = FcEndpoint::kLoopbackAddress + 1;
    static constexpr auto kInterval = std::chrono::seconds(4);

    /// A connect as ENet writes it. Only its identifier tells one from another.
    static std::string Connect(uint32_t connect_id) {
        ENetProtocolHeader header{};
        header.peerID =
            ENET_HOST_TO_NET_16(uint16_t{ENET_PROTOCOL_MAXIMUM_PEER_ID} | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
        ENetProtocolConnect connect{};
        connect.header.command = uint8_t{ENET_PROTOCOL_COMMAND_CONNECT} | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
        connect.header.channelID = 0xFF;
        connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
        connect.incomingSessionID = connect.outgoingSessionID = 0xFF;
        connect.mtu = ENET_HOST_TO_NET_32(ENET_HOST_DEFAULT_MTU);
        connect.windowSize = ENET_HOST_TO_NET_32(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
        connect.channelCount = ENET_HOST_TO_NET_32(1);
        connect.packetThrottleInterval = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_INTERVAL);
        connect.packetThrottleAcceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_ACCELERATION);
        connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(ENET_PEER_PACKET_THROTTLE_DECELERATION);
        connect.connectID = connect_id;
        connect.data = ENET_HOST_TO_NET_32(DefaultGreeting());

        constexpr size_t kChecksumSize = sizeof(enet_uint32);
        std::string datagram(sizeof header + kChecksumSize + sizeof connect, '\0');
        std::memcpy(datagram.data(), &header, sizeof header);
        std::memcpy(datagram.data() + sizeof header + kChecksumSize, &connect, sizeof connect);
        WriteChecksum({reinterpret_cast<uint8_t*>(datagram.data()), datagram.size()}, sizeof header, 0);
        return datagram;
    }

    FcUdpSocket m_socket;
    FcEndpoint m_server;
    uint32_t m_connect_id = 0;
    std::chrono::steady_clock::time_point m_next_burst;
};
