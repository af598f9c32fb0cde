/*
 * Resolves a machine number to its link through LinkTo, which each role supplies, and passes the
 * work to the shared m_links, so server and client behave alike apart from the size of frame they
 * may send.
 */
#include "platform/network/Session.h"

#include "engine/sim/net/MessageFrame.h"
#include "engine/utils/diagnostics/Trace.h"

void fiSession::Send(uint8_t machine, FmBase& message) {
    const std::optional<uint32_t> link = LinkTo(machine);
    if (!link)
        return;
    const FcArray<uint8_t> frame = FEncodeMessage(message);
    // A client's message of 16384 bytes still goes, while one of 16385 is traced and dropped,
    // since the server discards longer frames from clients anyway.
    if (frame.Count() > (IsServer() ? fcLinks::kMaxFrameSize : kMaxClientFrameSize))
        FDebugTraceEngine(kTraceAlways, "Message %s is too long to send (%u bytes)\n", message.Name(), frame.Count());
    else
        m_links.Send(*link, {frame.Data(), frame.Count()});
}

uint32_t fiSession::Backlog(uint8_t machine) const {
    const std::optional<uint32_t> link = LinkTo(machine);
    return link ? m_links.Backlog(*link) : 0;
}

void fiSession::SetTimeout(uint8_t machine, uint32_t milliseconds) {
    if (const std::optional<uint32_t> link = LinkTo(machine))
        m_links.SetTimeout(*link, milliseconds);
}

uint32_t fiSession::RoundTrip(uint8_t machine) const {
    const std::optional<uint32_t> link = LinkTo(machine);
    return link ? m_links.RoundTrip(*link) : 0;
}

uint32_t fiSession::Silence(uint8_t machine) const {
    const std::optional<uint32_t> link = LinkTo(machine);
    return link ? m_links.Silence(*link) : 0;
}
