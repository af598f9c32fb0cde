#pragma once

#include <cstdint>

/// The codes that sims and subsims give to FDebugSignalError.
namespace SimError {

constexpr uint32_t kSimTemplateNotFound = 0xC0001;
constexpr uint32_t kNotASimClass = 0xC0002;
constexpr uint32_t kSimNotCreated = 0xC0003;
constexpr uint32_t kSimNotLoaded = 0xC0004;

constexpr uint32_t kSubsimTemplateNotFound = 0xC0065;
constexpr uint32_t kNotASubsimClass = 0xC0066;
constexpr uint32_t kSubsimNotCreated = 0xC0067;
constexpr uint32_t kSubsimNotLoaded = 0xC0068;

constexpr uint32_t kBadHierarchy = 0xC00C9;

}  // namespace SimError
