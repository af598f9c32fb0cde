/*
 * Walks a datagram from its header through its commands, working out each one's size from a
 * zero-filled copy of its first bytes. The datagram passes only if every command is of an accepted
 * kind and the last ends exactly where the bytes do.
 */
#include "platform/network/DatagramFilter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include <enet/enet.h>

namespace {

/// The structure at the start of the bytes, filled up with zeros where they run out.
template <typename Structure>
Structure Peek(std::span<const uint8_t> bytes) {
    // A copy rather than a cast, since the bytes may end before the structure does and need not be
    // aligned for it.
    Structure structure;
    std::memset(&structure, 0, sizeof structure);
    std::copy_n(bytes.begin(), std::min(bytes.size(), sizeof structure), reinterpret_cast<uint8_t*>(&structure));
    return structure;
}

/// With the checksum that follows it.
size_t HeaderSize(const ENetProtocolHeader& header) {
    // Without this flag the sent time is not on the wire: the header then takes 2 bytes and the
    // checksum 4, so 6 in all, against 8 with it.
    const bool has_time = ENET_NET_TO_HOST_16(header.peerID) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME;
    return (has_time ? sizeof header : offsetof(ENetProtocolHeader, sentTime)) + sizeof(enet_uint32);
}

/// The size of a command with its data. Nothing for one that is not to be let in.
std::optional<size_t> CommandSize(const ENetProtocol& command) {
    const enet_uint8 kind = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
    switch (kind) {
        case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE:
        case ENET_PROTOCOL_COMMAND_CONNECT:
        case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT:
        case ENET_PROTOCOL_COMMAND_DISCONNECT:
        case ENET_PROTOCOL_COMMAND_PING:
        case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT:
        case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE: return enet_protocol_command_size(kind);
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return sizeof command.sendReliable + ENET_NET_TO_HOST_16(command.sendReliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT: {
            const ENetProtocolSendFragment& fragment = command.sendFragment;
            // More fragments than bytes would leave some of them empty: a frame of 10 bytes may
            // claim 10 fragments but not 11.
            if (ENET_NET_TO_HOST_32(fragment.fragmentCount) > ENET_NET_TO_HOST_32(fragment.totalLength))
                return std::nullopt;
            return sizeof fragment + ENET_NET_TO_HOST_16(fragment.dataLength);
        }
        default: return std::nullopt;
    }
}

}  // namespace

bool FIsLinkDatagram(std::span<const uint8_t> datagram) {
    size_t position = HeaderSize(Peek<ENetProtocolHeader>(datagram));
    while (position < datagram.size()) {
        const std::optional<size_t> size = CommandSize(Peek<ENetProtocol>(datagram.subspan(position)));
        if (!size)
            return false;
        position += *size;
    }
    // A command cut short carries the position past the end. After an 8-byte header, a 4-byte ping
    // passes in a datagram of 12 bytes but not in one of 11.
    return position == datagram.size();
}
