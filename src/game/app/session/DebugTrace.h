#pragma once

#include <cstdint>

/// Writes a line of the game's trace, under the tag "ZELK", when the trace level is at least that level.
[[gnu::format(printf, 2, 3)]] void FDebugTraceLevel(uint32_t level, const char* format, ...);
