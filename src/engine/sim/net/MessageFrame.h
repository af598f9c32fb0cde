#pragma once

#include <cstdint>
#include <span>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Message.h"

// A message as the bytes that a network device carries: its 32-bit class identifier, then what its Serialise writes.

FcArray<uint8_t> FEncodeMessage(FmBase& message);

/// Rebuilds a message that came from that machine, whatever sender player the bytes claim. Null for anything that a
/// peer has no business sending: a class outside the multiplayer group (the device's notices above all), a message
/// that is cut off, or one that holds a number that is not finite.
FcPtr<FmBase> FDecodeMessage(std::span<const uint8_t> frame, uint8_t sender_player);
