#pragma once

#include <cstdint>

/// The codes that the input layer gives to FDebugSignalError.
namespace InputError {

constexpr uint32_t kBadDeviceIndex = 0xA0001;
constexpr uint32_t kBadObject = 0xA0002;
constexpr uint32_t kUnknownDevice = 0xA0004;
constexpr uint32_t kNotInitialised = 0xA0009;
constexpr uint32_t kSuspended = 0xA000A;

constexpr uint32_t kNoSchemeLoaded = 0x1000C9;

}  // namespace InputError
