/*
 * Compile-time error codes, each distinct and above 0x10000, so none can be confused with the 0
 * that FDebugLastError returns when no error is waiting. The values have gaps, so a new code needs
 * an explicit, unused number.
 */
#pragma once

#include <cstdint>

/// The codes that the foundation gives to FDebugSignalError.
namespace FoundationError {

constexpr uint32_t kInvalidArgument = 0x10001;
constexpr uint32_t kInvalidState = 0x10002;

constexpr uint32_t kLibraryNotLoaded = 0x10065;
constexpr uint32_t kFunctionNotFound = 0x10066;

constexpr uint32_t kUnknownClassName = 0x1012D;
constexpr uint32_t kUnknownClassID = 0x1012E;
constexpr uint32_t kAbstractClass = 0x10132;
constexpr uint32_t kSerialsExhausted = 0x10133;

constexpr uint32_t kClassMapNotStored = 0x10191;
constexpr uint32_t kClassMapNotLoaded = 0x10192;
constexpr uint32_t kUnknownArchivedClass = 0x10193;
constexpr uint32_t kReadPastEnd = 0x10196;

constexpr uint32_t kUnknownMessage = 0x101F5;

constexpr uint32_t kReadOnlyProperty = 0x1025C;

}  // namespace FoundationError
