#pragma once

#include <cstdint>

/// The codes that a graphics device gives to FDebugSignalError when it is called in the wrong state.
namespace GraphicsDeviceError {

constexpr uint32_t kNotBound = 0x90001;
constexpr uint32_t kAlreadyBound = 0x90002;
constexpr uint32_t kNotInitialised = 0x90003;
constexpr uint32_t kAlreadyInitialised = 0x90004;
constexpr uint32_t kUnknownDriver = 0x90005;
constexpr uint32_t kUnknownDisplayMode = 0x90006;
constexpr uint32_t kNoDriver = 0x90007;
constexpr uint32_t kNoDisplayMode = 0x90008;

}  // namespace GraphicsDeviceError
