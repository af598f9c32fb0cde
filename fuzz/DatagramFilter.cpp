// What a stranger may send to the port of a game.

#include "platform/network/DatagramFilter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> datagram(data, size);
    // What is let in ends with a whole command, and no command is a single byte.
    if (FIsLinkDatagram(datagram) && FIsLinkDatagram(datagram.first(size - 1)))
        std::abort();
    return 0;
}
