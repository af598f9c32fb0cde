#pragma once

#include <cstdint>

/// The codes that streams and text files give to FDebugSignalError.
namespace FileError {

constexpr uint32_t kInvalidArgument = 0x100001;
constexpr uint32_t kInvalidState = 0x100002;
constexpr uint32_t kOpenFailed = 0x100003;
constexpr uint32_t kCloseFailed = 0x100004;
constexpr uint32_t kAlreadyOpen = 0x100005;
constexpr uint32_t kNotOpen = 0x100006;
constexpr uint32_t kNotWritable = 0x100007;
constexpr uint32_t kNotReadable = 0x100008;
constexpr uint32_t kShortRead = 0x100009;
constexpr uint32_t kShortWrite = 0x10000A;
constexpr uint32_t kSeekFailed = 0x10000B;

constexpr uint32_t kBadText = 0x100064;

}  // namespace FileError
