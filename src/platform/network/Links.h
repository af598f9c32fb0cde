#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <enet/enet.h>

#include "platform/query/UdpSocket.h"

/// One socket and its connections to other machines, each a reliable, ordered stream of frames. A link is known by
/// its index, which is used again once the link has ended. This is the only class that knows ENet's hosts and peers.
class fcLinks {
public:
    static constexpr uint32_t kMaxFrameSize = 1 << 20;
    /// A frame that has gone unacknowledged for longer than this is backlog.
    static constexpr uint32_t kBacklogMilliseconds = 500;

    /// Why a link has ended, as the other side is told.
    enum class eFarewell : uint32_t {
        Silence = 0,  ///< Nobody said: the link timed out.
        Closed,
        Refused,
        Dismissed,
        Full,      ///< Refused because every place was taken.
        ShutDown,  ///< The server was stopped. One that knows no such farewell reads it as a lost link.
    };

    struct sEvent {
        enum class eKind { Connected, Frame, Ended };

        eKind kind = eKind::Frame;
        uint32_t link = 0;
        uint32_t greeting = 0;  ///< What the other side gave to Connect.
        eFarewell farewell = eFarewell::Silence;
        std::vector<uint8_t> frame;
    };

    /// A link ends when the other side has been silent for `timeout` milliseconds, by the engine's clock: nothing
    /// received from it, not even an acknowledgement or an answer to ENet's own pings.
    explicit fcLinks(uint32_t timeout) : m_timeout(timeout) {}
    /// Waits a moment, if need be, for the last frames and the farewells to get through.
    ~fcLinks();
    fcLinks(const fcLinks&) = delete;
    fcLinks& operator=(const fcLinks&) = delete;

    /// Accepts up to that many links, and no more than `per_address` of them from any one address, so that one machine
    /// cannot take them all by asking for link after link. With port 0 the system chooses one.
    bool Listen(uint16_t port, uint32_t link_count, uint32_t per_address);
    /// Begins link 0, the only one.
    bool Connect(const FcEndpoint& remote, uint32_t greeting);
    uint16_t Port() const { return m_p_host->address.port; }

    /// Queues a frame. False when it is too long or the link is not up. A link whose other side lets too much pile up
    /// is ended, or that side could fill this machine's memory by asking for answers and never taking them.
    bool Send(uint32_t link, std::span<const uint8_t> frame);
    /// Ends the link once its queued frames have got through. No more frames are received from it.
    void Disconnect(uint32_t link, eFarewell farewell);
    /// Ends the link at once, and lets its queued frames go. Poll reports it as ended.
    void Cut(uint32_t link, eFarewell farewell);

    /// The silence after which the link ends, in milliseconds, in place of the one that all links start with.
    void SetTimeout(uint32_t link, uint32_t milliseconds);

    /// Sends what is queued.
    void Flush();
    /// The next thing that has happened. Never blocks.
    std::optional<sEvent> Poll();

    uint32_t Backlog(uint32_t link) const;
    /// Whether the other side has acknowledged a frame since the link began.
    bool HasTakenAFrame(uint32_t link) const { return m_outboxes[link].taken > 0; }
    /// In milliseconds.
    uint32_t RoundTrip(uint32_t link) const { return m_p_host->peers[link].roundTripTime; }
    /// The address and port of the other side.
    FcEndpoint Remote(uint32_t link) const;
    /// Milliseconds since the other side was last heard from, by the last Poll; 0 for a link that is not up.
    uint32_t Silence(uint32_t link) const;

private:
    /// When the other side of a link was last heard from. ENet itself notices a silent link only when a frame is due to
    /// be sent again, and waits longer between resends the longer the silence lasts, so that it drops a link some
    /// seconds past its time-out, and later still when the machine is busy.
    struct sHearing {
        uint32_t timeout = 0;       ///< Milliseconds.
        uint32_t heard_at = 0;      ///< The engine's clock, in milliseconds.
        uint32_t last_receive = 0;  ///< ENet's record of its last datagram from the link, when last looked at.
        uint32_t taken = 0;         ///< The frames that it had acknowledged then.
    };

    /// The frames of one link that are still on their way.
    struct sOutbox {
        size_t bytes = 0;  ///< Roughly the memory that they take.
        uint32_t unacknowledged = 0;
        uint32_t unflushed = 0;  ///< The newest of those.
        uint32_t taken = 0;      ///< Frames acknowledged since the link began.
        /// When each of the others was flushed, oldest first. It may begin with some that have since arrived.
        std::deque<uint32_t> flush_times;

        size_t InFlight() const { return unacknowledged > unflushed ? unacknowledged - unflushed : 0; }
    };

    bool Open(const ENetAddress* local, uint32_t link_count);
    std::span<ENetPeer> Peers() const { return {m_p_host->peers, m_p_host->peerCount}; }
    void Linger();
    void Hear(uint32_t link);
    std::optional<sEvent> NextCutLink();
    /// Cuts the links that have been silent past their time-outs. Only right after every datagram that has come in has
    /// been read does silence mean that nothing came, however long the frame before took.
    void CutSilentLinks();

    uint32_t m_timeout = 0;
    /// Links that this side has cut, which ENet does not report.
    std::deque<uint32_t> m_cut_links;
    std::vector<sOutbox> m_outboxes;   ///< By link. The host's packets point at them to the last.
    std::vector<sHearing> m_hearings;  ///< By link.
    std::unique_ptr<ENetHost, decltype(&enet_host_destroy)> m_p_host{nullptr, enet_host_destroy};
};
