#pragma once

#include <cstddef>

/// The bytes that the processor reads from memory at a time. Fields that a pass over many objects reads together
/// belong in as few of these as can be, and an object whose hot fields are laid out for it starts on one.
inline constexpr size_t kCacheLineSize = 64;
