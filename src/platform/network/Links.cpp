#include "platform/network/Links.h"

#include <algorithm>
#include <utility>

#include "engine/utils/native/Time.h"
#include "platform/network/DatagramFilter.h"

namespace {

constexpr uint8_t kChannel = 0;
constexpr size_t kChannelCount = 1;

/// What one peer can make this machine hold for frames that are not complete yet.
constexpr size_t kMaxWaitingBytes = 4 * fcLinks::kMaxFrameSize;
/// The same for frames that it has not acknowledged, each counted with the bookkeeping that goes with it.
constexpr size_t kMaxOutboxBytes = 16 * fcLinks::kMaxFrameSize;
constexpr size_t kBookkeepingBytes = 256;
/// How long a link that has been told to go may take over it.
constexpr uint32_t kFarewellTimeout = 5000;
constexpr uint32_t kLingerMilliseconds = 250;
constexpr uint32_t kLingerStepMilliseconds = 5;

/// ENet looks at a link's time-out only when a frame is due to be sent again, and by default waits up to thirty-two
/// times the first wait between resends. Its time-out is only the backstop behind the links' own watch on silence,
/// but it need not come late.
constexpr uint32_t kResendBackoffLimit = 4;

/// ENet would give up early on a link that used to be quick. With both bounds alike it waits the whole time.
void SetPeerTimeout(ENetPeer& peer, uint32_t milliseconds) {
    enet_peer_timeout(&peer, kResendBackoffLimit, milliseconds, milliseconds);
}

bool IsTakingLeave(const ENetPeer& peer) {
    return peer.state == ENET_PEER_STATE_DISCONNECT_LATER || peer.state == ENET_PEER_STATE_DISCONNECTING ||
           peer.state == ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT;
}

size_t Footprint(const ENetPacket& packet) {
    return packet.dataLength + kBookkeepingBytes;
}

/// ENet passes over a datagram for which this answers 1.
int InterceptForgery(ENetHost* host, ENetEvent*) {
    return FIsLinkDatagram({host->receivedData, host->receivedDataLength}) ? 0 : 1;
}

bool HasDatagramWaiting(const ENetHost& host) {
    enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
    return enet_socket_wait(host.socket, &condition, 0) == 0 && (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

/// False when nothing has happened. ENet stops reading at an empty or overlong datagram, so without trying again a
/// trickle of those from a stranger would starve every link.
bool Service(ENetHost& host, ENetEvent& event) {
    for (uint32_t attempt = 0; attempt < FcUdpSocket::kMaxDatagramsPerFrame; ++attempt) {
        if (enet_host_service(&host, &event, 0) > 0)
            return true;
        if (!HasDatagramWaiting(host))
            break;
    }
    return enet_host_check_events(&host, &event) > 0;
}

}  // namespace

fcLinks::~fcLinks() {
    if (!m_p_host)
        return;
    for (uint32_t link = 0; link < Peers().size(); ++link)
        Disconnect(link, eFarewell::Closed);
    Linger();
    for (ENetPeer& peer : Peers())
        enet_peer_disconnect_now(&peer, static_cast<uint32_t>(eFarewell::Closed));
}

void fcLinks::Linger() {
    // This waits for other machines, so it goes by ENet's clock, which is always the real one.
    const uint32_t start = enet_time_get();
    while (std::ranges::any_of(Peers(), IsTakingLeave) && enet_time_get() - start < kLingerMilliseconds) {
        ENetEvent event{};
        if (enet_host_service(m_p_host.get(), &event, kLingerStepMilliseconds) > 0 && event.packet)
            enet_packet_destroy(event.packet);
    }
}

bool fcLinks::Open(const ENetAddress* local, uint32_t link_count) {
    m_p_host.reset(enet_host_create(local, link_count, kChannelCount, 0, 0));
    if (!m_p_host)
        return false;
    // Every datagram carries a checksum, which both sides check, so that one damaged on the way is dropped and sent
    // again rather than taken as it came. It covers the link's own number too, which a stranger does not know.
    m_p_host->checksum = enet_crc32;
    m_p_host->maximumPacketSize = kMaxFrameSize;
    m_p_host->maximumWaitingData = kMaxWaitingBytes;
    m_p_host->intercept = InterceptForgery;
    m_outboxes.resize(link_count);
    m_hearings.resize(link_count);
    return true;
}

bool fcLinks::Listen(uint16_t port, uint32_t link_count, uint32_t per_address) {
    const ENetAddress local{ENET_HOST_ANY, port};
    if (!Open(&local, link_count))
        return false;
    // ENet counts every link from the address, whatever its state, among them those only asked for and never
    // confirmed, which cost the asker a datagram each.
    m_p_host->duplicatePeers = std::max(per_address, 1u);
    return true;
}

bool fcLinks::Connect(const FcEndpoint& remote, uint32_t greeting) {
    const ENetAddress address{ENET_HOST_TO_NET_32(remote.address), remote.port};
    ENetPeer* peer = Open(nullptr, 1) ? enet_host_connect(m_p_host.get(), &address, kChannelCount, greeting) : nullptr;
    if (peer)
        SetPeerTimeout(*peer, m_timeout);
    return peer != nullptr;
}

bool fcLinks::Send(uint32_t link, std::span<const uint8_t> frame) {
    ENetPacket* packet = enet_packet_create(frame.data(), frame.size(), ENET_PACKET_FLAG_RELIABLE);
    if (!packet || enet_peer_send(&Peers()[link], kChannel, packet) != 0) {
        enet_packet_destroy(packet);
        return false;
    }

    // ENet frees a packet when it has been acknowledged, or its link has ended.
    sOutbox& outbox = m_outboxes[link];
    outbox.bytes += Footprint(*packet);
    ++outbox.unacknowledged;
    ++outbox.unflushed;
    packet->userData = &outbox;
    packet->freeCallback = [](ENetPacket* freed) {
        sOutbox& owner = *static_cast<sOutbox*>(freed->userData);
        owner.bytes -= Footprint(*freed);
        --owner.unacknowledged;
        // ENet marks a reliable packet as sent once it is acknowledged, and not when it lets it go with its link.
        if (freed->flags & ENET_PACKET_FLAG_SENT)
            ++owner.taken;
    };

    if (outbox.bytes <= kMaxOutboxBytes)
        return true;
    Cut(link, eFarewell::Dismissed);
    return false;
}

void fcLinks::Cut(uint32_t link, eFarewell farewell) {
    enet_peer_disconnect_now(&Peers()[link], static_cast<uint32_t>(farewell));
    m_cut_links.push_back(link);
}

void fcLinks::Disconnect(uint32_t link, eFarewell farewell) {
    ENetPeer& peer = Peers()[link];
    if (peer.state != ENET_PEER_STATE_CONNECTED)
        return;
    SetPeerTimeout(peer, std::min(m_timeout, kFarewellTimeout));
    enet_peer_disconnect_later(&peer, static_cast<uint32_t>(farewell));
}

FcEndpoint fcLinks::Remote(uint32_t link) const {
    const ENetAddress& address = m_p_host->peers[link].address;
    return {.address = ENET_NET_TO_HOST_32(address.host), .port = address.port};
}

void fcLinks::SetTimeout(uint32_t link, uint32_t milliseconds) {
    ENetPeer& peer = Peers()[link];
    if (peer.state != ENET_PEER_STATE_CONNECTED)
        return;
    SetPeerTimeout(peer, milliseconds);
    m_hearings[link].timeout = milliseconds;
}

std::optional<fcLinks::sEvent> fcLinks::NextCutLink() {
    const uint32_t link = m_cut_links.front();
    m_cut_links.pop_front();
    return sEvent{.kind = sEvent::eKind::Ended, .link = link};
}

void fcLinks::Hear(uint32_t link) {
    sHearing& hearing = m_hearings[link];
    hearing.heard_at = FnTimeWin32::SystemMilliseconds();
    hearing.last_receive = Peers()[link].lastReceiveTime;
    hearing.taken = m_outboxes[link].taken;
}

uint32_t fcLinks::Silence(uint32_t link) const {
    if (Peers()[link].state != ENET_PEER_STATE_CONNECTED)
        return 0;
    return FnTimeWin32::SystemMilliseconds() - m_hearings[link].heard_at;
}

void fcLinks::CutSilentLinks() {
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    for (uint32_t link = 0; link < Peers().size(); ++link) {
        const ENetPeer& peer = Peers()[link];
        if (peer.state != ENET_PEER_STATE_CONNECTED)
            continue;
        const sHearing& hearing = m_hearings[link];
        if (peer.lastReceiveTime != hearing.last_receive || m_outboxes[link].taken != hearing.taken)
            Hear(link);
        else if (now - hearing.heard_at > hearing.timeout)
            Cut(link, eFarewell::Silence);
    }
}

void fcLinks::Flush() {
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    for (sOutbox& outbox : m_outboxes) {
        outbox.flush_times.insert(outbox.flush_times.end(), std::exchange(outbox.unflushed, 0), now);
        while (outbox.flush_times.size() > outbox.unacknowledged)
            outbox.flush_times.pop_front();
    }
    enet_host_flush(m_p_host.get());
}

uint32_t fcLinks::Backlog(uint32_t link) const {
    const sOutbox& outbox = m_outboxes[link];
    const uint32_t now = FnTimeWin32::SystemMilliseconds();
    const auto oldest = outbox.flush_times.end() - static_cast<std::ptrdiff_t>(outbox.InFlight());
    const auto first_recent = std::partition_point(oldest, outbox.flush_times.end(),
                                                   [now](uint32_t time) { return now - time > kBacklogMilliseconds; });
    return static_cast<uint32_t>(first_recent - oldest);
}

std::optional<fcLinks::sEvent> fcLinks::Poll() {
    // These come first, since ENet may give their indexes to new links at once.
    if (!m_cut_links.empty())
        return NextCutLink();

    ENetEvent event{};
    if (!Service(*m_p_host, event)) {
        CutSilentLinks();
        return m_cut_links.empty() ? std::nullopt : NextCutLink();
    }

    const auto link = static_cast<uint32_t>(event.peer - Peers().data());
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
        SetPeerTimeout(*event.peer, m_timeout);
        m_outboxes[link].taken = 0;
        m_hearings[link].timeout = m_timeout;
        Hear(link);
        return sEvent{.kind = sEvent::eKind::Connected, .link = link, .greeting = event.data};
    }
    if (event.type == ENET_EVENT_TYPE_DISCONNECT)
        return sEvent{.kind = sEvent::eKind::Ended, .link = link, .farewell = static_cast<eFarewell>(event.data)};

    Hear(link);
    std::vector<uint8_t> frame(event.packet->data, event.packet->data + event.packet->dataLength);
    enet_packet_destroy(event.packet);
    return sEvent{.kind = sEvent::eKind::Frame, .link = link, .frame = std::move(frame)};
}
