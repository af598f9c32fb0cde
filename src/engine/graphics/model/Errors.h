#pragma once

#include <cstdint>

/// The codes that loading a model gives to FDebugSignalError.
namespace ModelError {

constexpr uint32_t kBadFile = 0x90067;

}  // namespace ModelError
