#include "platform/network/ServerSession.h"

#include <algorithm>

#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkMessages.h"
#include "platform/network/SessionSearch.h"

namespace {

/// Links beyond the player limit, for those who are being refused or are on their way out.
constexpr uint32_t kSpareLinks = 32;

}  // namespace

fcServerSession::fcServerSession(const sDescription& description, uint32_t timeout)
    : fiSession(timeout),
      m_description(description),
      m_reporter({.info = std::bind_front(&fcServerSession::Describe, this)}) {
    m_description.max_players = std::min(description.max_players, kMaxClients);
    m_machine_by_link.resize(m_description.max_players + kSpareLinks);
}

bool fcServerSession::Host(uint32_t first_port, uint32_t first_search_port, uint32_t port_count) {
    for (uint32_t port = first_port; port < first_port + port_count && port <= UINT16_MAX; ++port) {
        if (m_links.Listen(static_cast<uint16_t>(port), static_cast<uint32_t>(m_machine_by_link.size())))
            return m_reporter.Open(first_search_port, first_search_port + port_count - 1);
    }
    return false;
}

void fcServerSession::Describe(char* buffer, uint32_t size) const {
    const fcSessionSearch::sSession session{m_description.name,
                                            {.port = HostPort()},
                                            static_cast<uint32_t>(m_link_by_machine.size()),
                                            m_description.max_players};
    fcSessionSearch::Advertisement(m_description.application, session).ToSingleChar(buffer, size);
}

std::optional<uint32_t> fcServerSession::LinkTo(uint8_t machine) const {
    const auto found = m_link_by_machine.find(machine);
    return found != m_link_by_machine.end() ? std::optional(found->second) : std::nullopt;
}

void fcServerSession::Flush() {
    fiSession::Flush();
    m_reporter.ProcessQueries();
}

std::optional<FcPtr<FmBase>> fcServerSession::Receive() {
    // Departures come first, so that a number is given up before anybody can join under it.
    if (!m_departed.empty()) {
        const uint8_t machine = m_departed.front();
        m_departed.pop_front();
        return FcPtr<FmBase>(FMakePtr<FmNetworkClientLeave>(0, machine));
    }
    if (const std::optional<fcLinks::sEvent> event = m_links.Poll())
        return Interpret(*event);
    return std::nullopt;
}

FcPtr<FmBase> fcServerSession::Interpret(const fcLinks::sEvent& event) {
    if (event.kind == fcLinks::sEvent::eKind::Connected)
        return Admit(event.link, event.greeting);

    const uint8_t machine = m_machine_by_link[event.link];
    if (machine == 0)
        return nullptr;
    if (event.kind == fcLinks::sEvent::eKind::Ended) {
        Forget(machine);
        return nullptr;
    }
    if (event.frame.size() > kMaxClientFrameSize)
        return nullptr;
    return FDecodeMessage(event.frame, machine);
}

FcPtr<FmBase> fcServerSession::Admit(uint32_t link, uint32_t greeting) {
    if (greeting != m_description.greeting || m_link_by_machine.size() >= m_description.max_players) {
        m_links.Disconnect(link, fcLinks::eFarewell::Refused);
        return nullptr;
    }
    const uint8_t machine = TakeMachineNumber();
    m_link_by_machine[machine] = link;
    m_machine_by_link[link] = machine;
    m_links.Send(link, {&machine, sizeof machine});
    return FMakePtr<FmNetworkClientJoin>(0, machine);
}

// The numbers go round, so that identifiers left over from one machine are not soon taken for another's.
uint8_t fcServerSession::TakeMachineNumber() {
    do
        m_last_machine = m_last_machine == UINT8_MAX ? kFirstClient : m_last_machine + 1;
    while (m_link_by_machine.contains(m_last_machine));
    return m_last_machine;
}

void fcServerSession::Dismiss(uint8_t machine) {
    if (const std::optional<uint32_t> link = LinkTo(machine)) {
        m_links.Disconnect(*link, fcLinks::eFarewell::Dismissed);
        Forget(machine);
    }
}

void fcServerSession::Forget(uint8_t machine) {
    m_machine_by_link[m_link_by_machine.extract(machine).mapped()] = 0;
    m_departed.push_back(machine);
}
