#pragma once

#include <cstdint>

/// The codes that the application and its screens give to FDebugSignalError.
namespace FrameError {

constexpr uint32_t kInvalidArgument = 0x50001;
constexpr uint32_t kInvalidState = 0x50002;
constexpr uint32_t kNoAvatarFactory = 0x50065;

}  // namespace FrameError
