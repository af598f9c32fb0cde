#pragma once

#include <cstddef>
#include <utility>

/// The bytes that the processor reads from memory at a time. Fields that a pass over many objects reads together
/// belong in as few of these as can be, and an object whose hot fields are laid out for it starts on one.
inline constexpr size_t kCacheLineSize = 64;

/// Asks for the line that holds the byte. The compiler's own builtin counts as doing nothing to memory, so that a
/// small function which only prefetches is dropped as if it did nothing at all; the volatile statement stays.
inline void FPrefetchLine(const char* byte) {
#if defined(__x86_64__)
    asm volatile("prefetcht0 %0" : : "m"(*byte));
#else
    __builtin_prefetch(byte);
    asm volatile("" : : "r"(byte));
#endif
}

template <size_t... Line>
inline void FPrefetchLines(const char* front, std::index_sequence<Line...>) {
    (FPrefetchLine(front + Line * kCacheLineSize), ...);
}

/// Asks for the lines that hold the first bytes of an object, ahead of a pass that will read them. A pass over
/// thousands of objects out of the cache then waits for several at once instead of for each in turn. It reads
/// nothing, so the object may have gone meanwhile. Unless the object is known to start a line, the front's last byte
/// is asked for too, since a front may straddle one line more than its size needs.
template <size_t Bytes = kCacheLineSize, size_t Alignment = 1>
inline void FPrefetch(const void* object) {
    static_assert(Bytes > 0);
    const auto* front = static_cast<const char*>(object);
    FPrefetchLines(front, std::make_index_sequence<(Bytes - 1) / kCacheLineSize + 1>());
    if constexpr (Alignment % kCacheLineSize != 0 && Bytes % kCacheLineSize != 1)
        FPrefetchLine(front + Bytes - 1);
}
