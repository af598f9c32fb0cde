#pragma once

#include <cstdint>

/// The codes that reading a LightWave scene gives to FDebugSignalError.
namespace SceneError {

constexpr uint32_t kBadValue = 0x4012D;

}  // namespace SceneError
