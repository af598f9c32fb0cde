#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/object/Message.h"
#include "platform/network/Links.h"

/// This machine's part in a session, as the server or as a client: it gives machine numbers to links, and turns what
/// happens on them into messages and notices.
///
/// A client greets the server with a hash of the application's GUID. The server either refuses it or sends a frame of
/// one byte, the client's machine number. Every frame after that, either way, is one message.
class fiSession {
public:
    /// Machines 0 and 1 are nobody and the server.
    static constexpr uint32_t kFirstClient = 2;
    static constexpr uint32_t kMaxClients = UINT8_MAX + 1 - kFirstClient;

    virtual ~fiSession() = default;

    virtual bool IsServer() const = 0;
    /// The port that the server listens on.
    virtual uint16_t HostPort() const = 0;

    /// Begins a round of Receive calls.
    virtual void Flush() { m_links.Flush(); }
    /// The next thing that has happened; nothing when there is no more for now. What means nothing to the listener,
    /// such as a malformed frame, comes as a null message.
    virtual std::optional<FcPtr<FmBase>> Receive() = 0;
    virtual void Dismiss(uint8_t /*machine*/) {}

    /// These do nothing, or give 0, for a machine that there is no link to.
    virtual void Send(uint8_t machine, FmBase& message);
    uint32_t Backlog(uint8_t machine) const;
    uint32_t RoundTrip(uint8_t machine) const;
    /// Milliseconds since anything came from the machine.
    uint32_t Silence(uint8_t machine) const;
    /// The silence, in milliseconds, after which the link to the machine ends.
    void SetTimeout(uint8_t machine, uint32_t milliseconds);

protected:
    /// The server relays what clients say, and gathers all their names into one score table, so their frames have to
    /// be much shorter than its own.
    static constexpr uint32_t kMaxClientFrameSize = 16 * 1024;

    explicit fiSession(uint32_t timeout) : m_links(timeout) {}

    virtual std::optional<uint32_t> LinkTo(uint8_t machine) const = 0;

    fcLinks m_links;
};
