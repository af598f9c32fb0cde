#pragma once

#include <cstdint>

/// This machine's IPv4 address in network byte order, or 0. That is the host name when it is a dotted address,
/// and otherwise the address of an interface, the loopback only for want of another. It never waits for a name server.
uint32_t FHostAddress();
