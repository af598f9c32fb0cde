#pragma once

#include <cstdint>

/// The codes that the resource manager and the resources give to FDebugSignalError.
namespace ResourceError {

constexpr uint32_t kBadFormat = 0x80002;
constexpr uint32_t kUnsupportedFormat = 0x80003;
constexpr uint32_t kBadRequest = 0x80004;
constexpr uint32_t kUnknownType = 0x80005;
constexpr uint32_t kNotAResourceClass = 0x80006;

}  // namespace ResourceError

/// The codes of IFF files and zip archives. They continue the range of FileError.
namespace FormatError {

constexpr uint32_t kNotIFF = 0x10012C;
constexpr uint32_t kChunkAlreadyOpen = 0x10012D;
constexpr uint32_t kNoChunkOpen = 0x10012E;
constexpr uint32_t kEmptyChunk = 0x10012F;

constexpr uint32_t kNoZipDirectory = 0x100190;
constexpr uint32_t kBadZipDirectory = 0x100191;
constexpr uint32_t kZipSpansDisks = 0x100192;
constexpr uint32_t kUnknownZipMethod = 0x100193;
constexpr uint32_t kInflaterFailed = 0x100194;

}  // namespace FormatError
