#include "platform/network/ClientSession.h"

#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/net/NetworkMessages.h"
#include "engine/utils/native/Time.h"

namespace {

constexpr uint32_t kServerLink = 0;

/// What a server's farewell to a join that it did not let in says of the reason.
FiNetworkDevice::eRefusal RefusalOf(fcLinks::eFarewell farewell) {
    switch (farewell) {
        case fcLinks::eFarewell::Full: return FiNetworkDevice::eRefusal::Full;
        case fcLinks::eFarewell::Refused: return FiNetworkDevice::eRefusal::Refused;
        case fcLinks::eFarewell::ShutDown: return FiNetworkDevice::eRefusal::ShutDown;
        default: return FiNetworkDevice::eRefusal::None;
    }
}

}  // namespace

bool fcClientSession::Join(const FcEndpoint& server, uint32_t greeting) {
    m_host_port = server.port;
    m_join_time = FnTimeWin32::SystemMilliseconds();
    return m_links.Connect(server, greeting);
}

std::optional<uint32_t> fcClientSession::LinkTo(uint8_t machine) const {
    if (m_state != eState::Joined || machine != FiNetworkDevice::kServerMachine)
        return std::nullopt;
    return kServerLink;
}

std::optional<FcPtr<FmBase>> fcClientSession::Receive() {
    if (const std::optional<fcLinks::sEvent> event = m_links.Poll())
        return Interpret(*event);
    // Only once every frame that has come is read: a frame that waited behind a long one of this machine's is in time.
    if (IsAwaitingAWord() && FnTimeWin32::SystemMilliseconds() - m_join_time > m_join_timeout)
        return End(fcLinks::eFarewell::Silence);
    return std::nullopt;
}

FcPtr<FmBase> fcClientSession::Interpret(const fcLinks::sEvent& event) {
    if (m_state == eState::Over) {
        // A join that was given up may still get through, and must not keep a place on the server.
        m_links.Disconnect(kServerLink, fcLinks::eFarewell::Closed);
        return nullptr;
    }
    if (event.kind == fcLinks::sEvent::eKind::Connected)
        return nullptr;
    if (event.kind == fcLinks::sEvent::eKind::Ended) {
        // Another application is refused at once; the last place may also go to another while this one is joined.
        m_refusal = RefusalOf(event.farewell);
        return End(event.farewell);
    }
    if (m_state == eState::Joined) {
        m_heard_since_number = true;
        return FDecodeMessage(event.frame, FiNetworkDevice::kServerMachine);
    }

    if (event.frame.size() != sizeof m_machine || event.frame.front() < kFirstClient)
        return End(fcLinks::eFarewell::Refused);
    m_machine = event.frame.front();
    m_state = eState::Joined;
    // A server that gives the number and then says nothing more is as good as one that never answered: the join
    // waits for its first word no longer than for the number. The link's own watch on silence would not do, since
    // the server's device keeps the link alive whether or not the game behind it speaks.
    m_join_time = FnTimeWin32::SystemMilliseconds();
    return FMakePtr<FmNetworkClientJoin>(0, m_machine);
}

bool fcClientSession::IsAwaitingAWord() const {
    return m_state == eState::Joining || (m_state == eState::Joined && !m_heard_since_number);
}

FcPtr<FmBase> fcClientSession::End(fcLinks::eFarewell farewell) {
    const bool dismissed = m_state == eState::Joined && farewell == fcLinks::eFarewell::Dismissed;
    m_state = eState::Over;
    m_links.Disconnect(kServerLink, fcLinks::eFarewell::Closed);
    if (dismissed)
        return FMakePtr<FmNetworkClientLeave>(0, m_machine);
    return FMakePtr<FmNetworkSessionLost>(0);
}
