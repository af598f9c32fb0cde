/*
 * Links devices in one process into a session through the shared host pointer and each device's
 * map of peers. Hosting sets the pointer, and joining takes the next machine number from the host
 * and adds a link on both sides. Clients are linked to the host alone, not to one another. Sending
 * encodes a message into the peer's inbox, and nothing reaches a listener until that peer's
 * Update, which decodes and delivers in order of arrival. The peers are raw pointers, so closing a
 * session must remove the links at both ends.
 */
#include "tests/support/LoopbackDevice.h"

#include "engine/sim/net/MessageFrame.h"
#include "engine/sim/net/NetworkMessages.h"

ZELK_REGISTER(LoopbackDevice);

LoopbackDevice::LoopbackDevice() {
    m_protocols = {"Serial cable", "Loopback TCP/IP"};
}

// Closing first removes this device from its peers' maps and from the host pointer, which would
// otherwise dangle.
LoopbackDevice::~LoopbackDevice() {
    LoopbackDevice::CloseSession();
    if (m_p_instance == this)
        m_p_instance = nullptr;
}

bool LoopbackDevice::SetProtocol(uint32_t index) {
    protocol = index;
    return refusing != "SetProtocol";
}

FcList<FcString> LoopbackDevice::Sessions() {
    return m_p_host ? FcList<FcString>{m_p_host->m_session_name} : FcList<FcString>();
}

bool LoopbackDevice::HostSession(const FcString& name, uint32_t listener, uint32_t max_players) {
    // There is one host at a time in the whole process, so a second one is refused until the first
    // closes.
    if (m_p_host || refusing == "HostSession")
        return false;
    m_p_host = this;
    m_machine = kServerMachine;
    m_listener = listener;
    m_session_name = name;
    m_max_players = max_players;
    return true;
}

bool LoopbackDevice::JoinSession(uint32_t session, uint32_t listener) {
    // The IsInSession check also keeps the host from joining itself.
    if (!m_p_host || session != 0 || IsInSession())
        return false;
    // The host's counter starts at kServerMachine, so the first client gets kServerMachine + 1.
    // Numbers are not given back when a client leaves.
    m_machine = ++m_p_host->m_last_machine;
    m_listener = listener;
    m_peers[kServerMachine] = m_p_host;
    m_p_host->m_peers[m_machine] = this;
    // Both ends get the same notice, with the number of the machine that joined.
    for (LoopbackDevice* device : {this, m_p_host})
        device->Notify(FMakePtr<FmNetworkClientJoin>(0, m_machine));
    return true;
}

bool LoopbackDevice::JoinLobbySession(uint32_t listener) {
    return lobby && (m_p_host ? JoinSession(0, listener) : HostSession("Lobby", listener, UINT8_MAX));
}

void LoopbackDevice::CloseSession() {
    // Takes the links out before walking them, so the map is already empty while peers are told. A
    // closing host tells each client that the session is lost; a closing client tells the host
    // that it has left. The peers keep their own machine numbers until they close too.
    for (const auto& [machine, peer] : std::exchange(m_peers, {})) {
        peer->m_peers.erase(m_machine);
        if (IsServerSession())
            peer->Notify(FMakePtr<FmNetworkSessionLost>(0));
        else
            peer->Notify(FMakePtr<FmNetworkClientLeave>(0, m_machine));
    }
    if (m_p_host == this)
        m_p_host = nullptr;
    // Cleared only now, because the loop needs the number to find its link in each peer and to
    // tell host from client.
    m_machine = 0;
    m_inbox.clear();
}

void LoopbackDevice::DisconnectPlayer(uint8_t machine) {
    disconnected.push_back(machine);
    // For a machine without a link nothing happens beyond the entry in `disconnected`.
    if (const auto peer = m_peers.extract(machine)) {
        peer.mapped()->m_peers.clear();
        for (LoopbackDevice* device : {this, peer.mapped()})
            device->Notify(FMakePtr<FmNetworkClientLeave>(0, machine));
    }
}

void LoopbackDevice::Receive(uint8_t from, std::span<const uint8_t> frame) {
    m_inbox.push_back({.from = from, .frame = {frame.begin(), frame.end()}});
}

void LoopbackDevice::Receive(uint8_t from, const FcPtr<FmBase>& message) {
    const FcArray<uint8_t> frame = FEncodeMessage(*message);
    Receive(from, frame);
}

void LoopbackDevice::Update() {
    while (!m_inbox.empty()) {
        // Taken off the queue before delivery, since a listener may close the session and so clear
        // the inbox. Whatever a listener queues here meanwhile is delivered in this same Update.
        const sArrival arrival = std::move(m_inbox.front());
        m_inbox.pop_front();
        if (const FcPtr<FmBase> message = arrival.notice ? arrival.notice : FDecodeMessage(arrival.frame, arrival.from))
            Deliver(m_listener, message);
    }
}

void LoopbackDevice::Send(uint8_t machine, uint32_t target, FcPtr<FmBase> message, sDelivery delivery) {
    Transmit({machine, target, std::move(message), delivery});
}

void LoopbackDevice::SendControl(uint8_t machine, FcPtr<FmBase> message) {
    Transmit({machine, 0, std::move(message), std::nullopt});
}

void LoopbackDevice::Transmit(sSent sent) {
    if (discarding)
        return;
    // The peer is served before the move below empties `sent`. A message to a machine without a
    // link is still recorded, which lets a test play that peer through TakeSent.
    if (const auto peer = m_peers.find(sent.machine); peer != m_peers.end())
        peer->second->Receive(m_machine, sent.message);
    m_sent.push_back(std::move(sent));
}
