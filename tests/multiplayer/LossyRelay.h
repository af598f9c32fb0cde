#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "tests/support/Datagrams.h"

/// A bad line between one client and a server. It drops every tenth datagram, or else damages every fifth, flipping
/// one bit of it anywhere; and it holds each of the others back for 30 to 60 ms, which also shuffles them.
class LossyRelay {
public:
    enum class eFault { Drop, Damage };

    explicit LossyRelay(uint32_t server_port, eFault fault = eFault::Drop);

    /// The client joins this in place of the server's.
    uint32_t Port() const { return m_socket.Port(); }
    /// The datagrams dropped or damaged so far.
    uint32_t SpoiltCount() const { return m_count / Interval(); }

private:
    using Clock = std::chrono::steady_clock;

    struct sHeld {
        FcEndpoint receiver;
        std::string bytes;
    };

    uint32_t Interval() const { return m_fault == eFault::Drop ? 10 : 5; }
    void Forward();

    eFault m_fault = eFault::Drop;
    TestSocket m_socket;
    FcEndpoint m_server;
    FcEndpoint m_client;
    std::atomic<uint32_t> m_count = 0;
    std::minstd_rand m_random;
    std::multimap<Clock::time_point, sHeld> m_held;  ///< By when they are due.
    std::jthread m_thread;
};
