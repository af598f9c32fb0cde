/*
 * Serves the engine's network device interface with at most one session at a time, as server or as
 * client, and with a search that finds servers to join. Initialise has to succeed before a host is
 * set or a session begun. From then on Update drives the session, handing what it receives to the
 * listener that was named when the session began, while the sending methods pass messages straight
 * to it.
 */
#include "platform/network/NetworkDeviceENet.h"

#include "platform/network/ClientSession.h"
#include "platform/network/ServerSession.h"

namespace {

/// How many servers one machine can run without changing a setting.
constexpr uint32_t kPortCount = 16;
/// Whatever a flood brings beyond this waits for the next frame.
constexpr uint32_t kMaxEventsPerUpdate = 4096;

}  // namespace

uint32_t fcNetworkDeviceENet::m_port = 26800;
uint32_t fcNetworkDeviceENet::m_search_port = 26850;
FcString fcNetworkDeviceENet::m_search_address = "255.255.255.255";
// In milliseconds, like the two below. A session is given this one when it is created, so a change
// reaches only later sessions.
uint32_t fcNetworkDeviceENet::m_timeout = 60'000;
uint32_t fcNetworkDeviceENet::m_player_timeout = 10'000;
uint32_t fcNetworkDeviceENet::m_handshake_timeout = 5'000;
uint32_t fcNetworkDeviceENet::m_links_per_address = 4;

ZELK_REGISTER(fcNetworkDeviceENet, StaticProperty("port", &m_port), StaticProperty("search_port", &m_search_port),
              StaticProperty("search_address", &m_search_address), StaticProperty("timeout", &m_timeout),
              StaticProperty("player_timeout", &m_player_timeout),
              StaticProperty("handshake_timeout", &m_handshake_timeout),
              StaticProperty("links_per_address", &m_links_per_address));

fcNetworkDeviceENet::fcNetworkDeviceENet() {
    m_protocols.AddTail("UDP on a TCP/IP network");
}

fcNetworkDeviceENet::~fcNetworkDeviceENet() {
    fcNetworkDeviceENet::Terminate();
}

bool fcNetworkDeviceENet::Initialise() {
    // A repeated call does not start ENet again, so the single enet_deinitialize in Terminate
    // stays its match.
    m_initialised = m_initialised || enet_initialize() == 0;
    return m_initialised;
}

void fcNetworkDeviceENet::Terminate() {
    // The session has to go while ENet is still up, because its links send their farewells over
    // ENet as they are destroyed.
    m_p_session.reset();
    m_search.SetHost(std::nullopt);
    // Clearing the flag in the same step lets Terminate run twice, as it does when the destructor
    // follows an explicit call, without shutting ENet down twice.
    if (std::exchange(m_initialised, false))
        enet_deinitialize();
}

bool fcNetworkDeviceENet::SetProtocol(uint32_t index) {
    return m_initialised && index < m_protocols.Count();
}

bool fcNetworkDeviceENet::ConnectHost(const FcString& address) {
    const std::optional<FcEndpoint> host = FcEndpoint::Resolve(address, static_cast<uint16_t>(m_port));
    // An address that does not resolve is an error only if there is one: an empty address is
    // accepted even when it yields no host.
    if (!m_initialised || (!host && !address.IsEmpty()))
        return false;
    m_search.SetHost(host);
    return true;
}

void fcNetworkDeviceENet::BeginSessionSearch() {
    const std::optional<FcEndpoint> target = FcEndpoint::Parse(m_search_address, 0);
    // With the default settings the ports run from 26850 to 26865, one for each of the 16 servers
    // that a machine can run. A search address that does not parse is passed on as no address.
    m_search.Begin(m_application_guid.String(), target ? std::optional(target->address) : std::nullopt, m_search_port,
                   m_search_port + kPortCount - 1);
}

FcList<FcString> fcNetworkDeviceENet::Sessions() {
    // Update does not poll the search, so a caller sees new answers only by asking for this list
    // again.
    m_search.Poll();
    FcList<FcString> names;
    for (const fcSessionSearch::sSession& session : m_search.Sessions())
        names.AddTail(session.name);
    return names;
}

uint32_t fcNetworkDeviceENet::SessionPlayers(uint32_t session) const {
    const fcSessionSearch::sSession* found = m_search.Session(session);
    // A session that the search does not know counts as 0 here, and the getters below likewise
    // answer with 0 or an empty string.
    return found ? found->players : 0;
}

uint32_t fcNetworkDeviceENet::SessionMaxPlayers(uint32_t session) const {
    const fcSessionSearch::sSession* found = m_search.Session(session);
    return found ? found->max_players : 0;
}

FcString fcNetworkDeviceENet::SessionMap(uint32_t session) const {
    const fcSessionSearch::sSession* found = m_search.Session(session);
    return found ? found->map : FcString();
}

uint32_t fcNetworkDeviceENet::SessionPing(uint32_t session) const {
    const fcSessionSearch::sSession* found = m_search.Session(session);
    return found ? found->ping : 0;
}

void fcNetworkDeviceENet::EndSessionSearch() {
    m_search.End();
}

uint32_t fcNetworkDeviceENet::Greeting() const {
    // Host and joiner both derive this from the application's GUID, so two copies of one
    // application agree on it without exchanging anything first.
    return FHashItem(m_application_guid.String());
}

bool fcNetworkDeviceENet::HostSession(const FcString& name, uint32_t listener, uint32_t max_players) {
    if (!m_initialised || IsInSession())
        return false;
    // Kept in a local until hosting has succeeded, so that a failure leaves the device outside any
    // session and free to try again.
    auto hosted = std::make_unique<fcServerSession>(
        fcServerSession::sDescription{name, m_application_guid.String(), Greeting(), max_players}, m_timeout,
        fcServerSession::sGuard{m_handshake_timeout, m_links_per_address});
    if (!hosted->Host(m_port, m_search_port, kPortCount))
        return false;
    m_p_session = std::move(hosted);
    m_listener = listener;
    return true;
}

void fcNetworkDeviceENet::SetSessionMap(const FcString& map) {
    if (IsServerSession())
        static_cast<fcServerSession&>(*m_p_session).SetMap(map);
}

bool fcNetworkDeviceENet::JoinSession(uint32_t session, uint32_t listener) {
    const fcSessionSearch::sSession* found = m_search.Session(session);
    if (!m_initialised || IsInSession() || !found)
        return false;
    auto joined = std::make_unique<fcClientSession>(m_timeout, m_handshake_timeout);
    // Success here means only that the join has begun. Whether the server lets this machine in is
    // learnt later, from a message that Update delivers.
    if (!joined->Join(found->server, Greeting()))
        return false;
    m_p_session = std::move(joined);
    m_listener = listener;
    return true;
}

FiNetworkDevice::eRefusal fcNetworkDeviceENet::JoinRefusal() const {
    // The reason lives in the session itself, so it can be asked for only while the lost session
    // is still held. After that the answer is None.
    return IsClientSession() ? static_cast<const fcClientSession&>(*m_p_session).Refusal() : eRefusal::None;
}

void fcNetworkDeviceENet::DisconnectPlayer(uint8_t machine) {
    if (m_p_session)
        m_p_session->Dismiss(machine);
}

void fcNetworkDeviceENet::SetPlayerInGame(uint8_t machine) {
    // Replaces the limit on silence that the machine's link started with: by default 10 seconds
    // instead of 60.
    if (m_p_session)
        m_p_session->SetTimeout(machine, m_player_timeout);
}

void fcNetworkDeviceENet::Update() {
    if (m_p_session)
        m_p_session->Flush();
    // A handler may close the session or open another, so nothing of it is held across a delivery.
    for (uint32_t count = 0; m_p_session && count < kMaxEventsPerUpdate; ++count) {
        // No value means that nothing is left to read, which ends the update. A null message means
        // that something was handled that the listener need not hear of, so reading goes on.
        const std::optional<FcPtr<FmBase>> message = m_p_session->Receive();
        if (!message)
            return;
        if (*message)
            Deliver(m_listener, *message);
    }
}

// The unnamed arguments have no effect: ordinary messages take the same path as control messages.
void fcNetworkDeviceENet::Send(uint8_t machine, uint32_t, FcPtr<FmBase> message, sDelivery) {
    SendControl(machine, std::move(message));
}

void fcNetworkDeviceENet::SendControl(uint8_t machine, FcPtr<FmBase> message) {
    // Without a session the message is dropped, and the caller is not told.
    if (m_p_session && message)
        m_p_session->Send(machine, *message);
}
