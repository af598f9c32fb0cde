#pragma once

#include <cstdint>

/// The codes that fonts give to FDebugSignalError.
namespace FontError {

constexpr uint32_t kNameTooLong = 0xD000B;

}  // namespace FontError
