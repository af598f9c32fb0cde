#pragma once

#include <cstdint>
#include <span>

/// Whether a datagram holds only what a link of ours could have sent: a header with room for the checksum, which ENet
/// then checks, and whole commands of the kinds that links use. ENet limits the bytes that a peer can have waiting,
/// but not how many unreliable commands, nor the table that it allocates for a claimed number of fragments: a few
/// kilobytes of those would take all the memory there is.
bool FIsLinkDatagram(std::span<const uint8_t> datagram);
