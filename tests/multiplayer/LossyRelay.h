#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "tests/support/Datagrams.h"

/// A bad line between one client and a server. It drops every tenth datagram, and holds each of the others back for
/// 30 to 60 ms, which also shuffles them.
class LossyRelay {
public:
    explicit LossyRelay(uint32_t server_port);

    /// The client joins this in place of the server's.
    uint32_t Port() const { return m_socket.Port(); }
    uint32_t DroppedCount() const { return m_count / kDropInterval; }

private:
    using Clock = std::chrono::steady_clock;

    struct sHeld {
        FcEndpoint receiver;
        std::string bytes;
    };

    static constexpr uint32_t kDropInterval = 10;

    void Forward();

    TestSocket m_socket;
    FcEndpoint m_server;
    FcEndpoint m_client;
    std::atomic<uint32_t> m_count = 0;
    std::minstd_rand m_random;
    std::multimap<Clock::time_point, sHeld> m_held;  ///< By when they are due.
    std::jthread m_thread;
};
