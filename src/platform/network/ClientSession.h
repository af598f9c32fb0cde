#pragma once

#include "engine/sim/net/NetworkDevice.h"
#include "platform/network/Session.h"

/// A client's part in a session. Its listener hears of the join, then gets the server's messages, and in the end one
/// notice: that it has left, when the server dismissed it, or else that the session is lost.
class fcClientSession : public fiSession {
public:
    /// Both in milliseconds.
    fcClientSession(uint32_t timeout, uint32_t join_timeout) : fiSession(timeout), m_join_timeout(join_timeout) {}

    /// Only begins the join, whose outcome arrives as a notice.
    bool Join(const FcEndpoint& server, uint32_t greeting);

    bool IsServer() const override { return false; }
    uint16_t HostPort() const override { return m_host_port; }
    std::optional<FcPtr<FmBase>> Receive() override;
    /// Why the server turned the join away, once the session is lost.
    FiNetworkDevice::eRefusal Refusal() const { return m_refusal; }

private:
    enum class eState { Joining, Joined, Over };

    std::optional<uint32_t> LinkTo(uint8_t machine) const override;
    FcPtr<FmBase> Interpret(const fcLinks::sEvent& event);
    FcPtr<FmBase> End(fcLinks::eFarewell farewell);
    /// Whether the join has yet to hear the server's number, or its first word after it.
    bool IsAwaitingAWord() const;

    eState m_state = eState::Joining;
    /// Whether anything has come from the server since it gave this machine its number.
    bool m_heard_since_number = false;
    uint32_t m_join_timeout = 0;
    uint32_t m_join_time = 0;  ///< When the join began, and then when the number came.
    uint16_t m_host_port = 0;
    uint8_t m_machine = 0;
    FiNetworkDevice::eRefusal m_refusal = FiNetworkDevice::eRefusal::None;
};
