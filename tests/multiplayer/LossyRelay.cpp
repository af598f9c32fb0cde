/*
 * Passes datagrams between one client and a server on a thread of its own, spoiling some and
 * delaying what it passes on. Forward first takes in what has arrived and then sends what is due,
 * and the thread repeats this with a pause of two milliseconds.
 */
#include "tests/multiplayer/LossyRelay.h"

using namespace std::chrono_literals;

// The thread is the last member, so it starts once the others are built and is joined before they
// are destroyed.
LossyRelay::LossyRelay(uint32_t server_port, eFault fault)
    : m_fault(fault), m_server(Loopback(server_port)), m_thread([this](const std::stop_token& stop) {
          for (; !stop.stop_requested(); std::this_thread::sleep_for(2ms))
              Forward();
      }) {}

void LossyRelay::Forward() {
    while (std::optional<FcUdpSocket::sDatagram> datagram = m_socket.Receive()) {
        const bool from_server = datagram->sender == m_server;
        // Whoever is not the server becomes the client, so answers go to the latest sender.
        if (!from_server)
            m_client = datagram->sender;
        const std::chrono::milliseconds delay(std::uniform_int_distribution(30, 60)(m_random));
        // Both directions share one count: with Drop, the tenth and twentieth datagrams go
        // missing, whichever way they were bound.
        const bool spoilt = ++m_count % Interval() == 0;
        if (spoilt && m_fault == eFault::Drop)
            continue;
        if (spoilt && !datagram->text.empty()) {
            const size_t bit = std::uniform_int_distribution<size_t>(0, datagram->text.size() * 8 - 1)(m_random);
            datagram->text[bit / 8] = static_cast<char>(datagram->text[bit / 8] ^ (1 << (bit % 8)));
        }
        m_held.emplace(Clock::now() + delay, sHeld{from_server ? m_client : m_server, std::move(datagram->text)});
    }
    // The map is sorted by due time, so the loop can stop at the first entry that is still early.
    for (; !m_held.empty() && m_held.begin()->first <= Clock::now(); m_held.erase(m_held.begin()))
        m_socket.Send(m_held.begin()->second.receiver, m_held.begin()->second.bytes);
}
