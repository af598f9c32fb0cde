#include "tests/multiplayer/LossyRelay.h"

using namespace std::chrono_literals;

LossyRelay::LossyRelay(uint32_t server_port)
    : m_server(Loopback(server_port)), m_thread([this](const std::stop_token& stop) {
          for (; !stop.stop_requested(); std::this_thread::sleep_for(2ms))
              Forward();
      }) {}

void LossyRelay::Forward() {
    while (std::optional<FcUdpSocket::sDatagram> datagram = m_socket.Receive()) {
        const bool from_server = datagram->sender == m_server;
        if (!from_server)
            m_client = datagram->sender;
        const std::chrono::milliseconds delay(std::uniform_int_distribution(30, 60)(m_random));
        if (++m_count % kDropInterval != 0)
            m_held.emplace(Clock::now() + delay, sHeld{from_server ? m_client : m_server, std::move(datagram->text)});
    }
    for (; !m_held.empty() && m_held.begin()->first <= Clock::now(); m_held.erase(m_held.begin()))
        m_socket.Send(m_held.begin()->second.receiver, m_held.begin()->second.bytes);
}
