#include "platform/network/ServerSession.h"

#include <algorithm>

#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkMessages.h"
#include "engine/utils/native/Time.h"
#include "platform/network/SessionSearch.h"

namespace {

/// Links beyond the player limit, for those who are joining, being refused or on their way out.
constexpr uint32_t kSpareLinks = 32;

}  // namespace

fcServerSession::fcServerSession(const sDescription& description, uint32_t timeout, const sGuard& guard)
    : fiSession(timeout),
      m_description(description),
      m_guard(guard),
      m_reporter({.info = std::bind_front(&fcServerSession::Describe, this)}) {
    m_description.max_players = std::min(description.max_players, kMaxClients);
    m_machine_by_link.resize(m_description.max_players + kSpareLinks);
}

fcServerSession::~fcServerSession() {
    for (const auto& [machine, member] : m_machines)
        m_links.Disconnect(member.link, fcLinks::eFarewell::ShutDown);
}

bool fcServerSession::Host(uint32_t first_port, uint32_t first_search_port, uint32_t port_count) {
    const auto link_count = static_cast<uint32_t>(m_machine_by_link.size());
    for (uint32_t port = first_port; port < first_port + port_count && port <= UINT16_MAX; ++port) {
        if (m_links.Listen(static_cast<uint16_t>(port), link_count, m_guard.links_per_address))
            return m_reporter.Open(first_search_port, first_search_port + port_count - 1);
    }
    return false;
}

void fcServerSession::Describe(char* buffer, uint32_t size) const {
    const fcSessionSearch::sSession session{
        m_description.name, {.port = HostPort()}, PlayerCount(), m_description.max_players, m_map};
    fcSessionSearch::Advertisement(m_description.application, session).ToSingleChar(buffer, size);
}

uint32_t fcServerSession::PlayerCount() const {
    return static_cast<uint32_t>(
        std::ranges::count_if(m_machines, [](const auto& entry) { return entry.second.playing; }));
}

std::optional<uint32_t> fcServerSession::LinkTo(uint8_t machine) const {
    const auto found = m_machines.find(machine);
    return found != m_machines.end() ? std::optional(found->second.link) : std::nullopt;
}

void fcServerSession::Flush() {
    fiSession::Flush();
    m_reporter.ProcessQueries(FnTimeWin32::SystemMilliseconds());
}

// A machine that does not even acknowledge its number is not really there: it asked for a link and then fell silent,
// perhaps only to hold the link. Those that do answer are left to the listener's own time-outs.
void fcServerSession::DropSilentMachines() {
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    std::vector<uint8_t> silent;
    for (auto& [machine, member] : m_machines) {
        member.welcomed = member.welcomed || m_links.HasTakenAFrame(member.link);
        if (!member.welcomed && now - member.admission_time > m_guard.handshake_timeout)
            silent.push_back(machine);
    }
    for (const uint8_t machine : silent) {
        m_links.Cut(m_machines.at(machine).link, fcLinks::eFarewell::Silence);
        Forget(machine);
    }
}

std::optional<FcPtr<FmBase>> fcServerSession::Receive() {
    // Departures come first, so that a number is given up before anybody can join under it.
    if (m_departed.empty() && m_refused.empty()) {
        if (const std::optional<fcLinks::sEvent> event = m_links.Poll())
            return Interpret(*event);
        // Only now has every acknowledgement that came in time been seen, however long the frame before took.
        DropSilentMachines();
    }
    if (!m_refused.empty()) {
        const FcString address = m_refused.front();
        m_refused.pop_front();
        return FcPtr<FmBase>(FMakePtr<FmNetworkClientRefused>(0, address));
    }
    if (m_departed.empty())
        return std::nullopt;
    const uint8_t machine = m_departed.front();
    m_departed.pop_front();
    return FcPtr<FmBase>(FMakePtr<FmNetworkClientLeave>(0, machine));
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
    if (greeting != m_description.greeting) {
        m_links.Disconnect(link, fcLinks::eFarewell::Refused);
        return nullptr;
    }
    if (PlayerCount() >= m_description.max_players) {
        RefuseForLackOfPlace(link);
        return nullptr;
    }
    const uint8_t machine = TakeMachineNumber();
    m_machines[machine] = {.link = link, .admission_time = FnTimeWin32::SystemMilliseconds()};
    m_machine_by_link[link] = machine;
    m_links.Send(link, {&machine, sizeof machine});
    return FMakePtr<FmNetworkClientJoin>(0, machine);
}

// The numbers go round, so that identifiers left over from one machine are not soon taken for another's.
uint8_t fcServerSession::TakeMachineNumber() {
    do
        m_last_machine = m_last_machine == UINT8_MAX ? kFirstClient : m_last_machine + 1;
    while (m_machines.contains(m_last_machine));
    return m_last_machine;
}

void fcServerSession::Send(uint8_t machine, FmBase& message) {
    if (message.ID() != FmMultiplayWorldInfo::kID || Seat(machine))
        fiSession::Send(machine, message);
}

// Several may be joining for the last place: the first to be let in takes it.
bool fcServerSession::Seat(uint8_t machine) {
    const auto found = m_machines.find(machine);
    if (found == m_machines.end() || found->second.playing)
        return true;
    if (PlayerCount() >= m_description.max_players) {
        RefuseForLackOfPlace(found->second.link);
        Forget(machine);
        return false;
    }
    found->second.playing = true;
    return true;
}

void fcServerSession::RefuseForLackOfPlace(uint32_t link) {
    m_refused.emplace_back(m_links.Remote(link).Text().c_str());
    m_links.Disconnect(link, fcLinks::eFarewell::Full);
}

void fcServerSession::Dismiss(uint8_t machine) {
    if (const std::optional<uint32_t> link = LinkTo(machine)) {
        m_links.Disconnect(*link, fcLinks::eFarewell::Dismissed);
        Forget(machine);
    }
}

void fcServerSession::Forget(uint8_t machine) {
    m_machine_by_link[m_machines.extract(machine).mapped().link] = 0;
    m_departed.push_back(machine);
}
