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
