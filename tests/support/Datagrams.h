#pragma once

#include <gtest/gtest.h>

#include "platform/query/UdpSocket.h"
#include "tests/support/Eventually.h"

inline FcEndpoint Loopback(uint32_t port) {
    return {FcEndpoint::kLoopbackAddress, static_cast<uint16_t>(port)};
}

/// A socket on a free loopback port, through which a test plays a browser, a server or the master server.
class TestSocket : public FcUdpSocket {
public:
    TestSocket() { EXPECT_TRUE(Open(Loopback(0))); }

    FcEndpoint Endpoint() const { return Loopback(Port()); }

    /// Waits for the next datagram, and meanwhile keeps the other side running.
    sDatagram Await(const std::function<void()>& run = [] {}) {
        std::optional<sDatagram> datagram;
        EXPECT_TRUE(Eventually([&] {
            run();
            datagram = Receive();
            return datagram.has_value();
        }));
        return datagram.value_or(sDatagram{});
    }
};

/// Asks a port for its status over and over from one address, as one who forges that address would have it do to
/// its owner, and counts the bytes both ways.
class QueryFlood {
public:
    static constexpr std::string_view kQuery = "\\status\\";

    explicit QueryFlood(uint32_t port, uint32_t address = FcEndpoint::kLoopbackAddress) : m_target(Loopback(port)) {
        EXPECT_TRUE(m_socket.Open({address, 0}));
    }

    void Send(int count) {
        for (int sent = 0; sent < count; ++sent)
            m_bytes_sent += m_socket.Send(m_target, kQuery) ? kQuery.size() : 0;
    }

    /// Counts what has come back.
    void Take() {
        while (const std::optional<FcUdpSocket::sDatagram> answer = m_socket.Receive())
            m_bytes_received += answer->text.size();
    }

    size_t BytesSent() const { return m_bytes_sent; }
    size_t BytesReceived() const { return m_bytes_received; }

private:
    FcEndpoint m_target;
    FcUdpSocket m_socket;
    size_t m_bytes_sent = 0;
    size_t m_bytes_received = 0;
};
