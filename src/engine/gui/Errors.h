#pragma once

#include <cstdint>

/// The codes that windows and controls give to FDebugSignalError.
namespace GUIError {

constexpr uint32_t kNotAChild = 0xD0002;
constexpr uint32_t kComboBoxTooSmall = 0xD0016;
constexpr uint32_t kNoRoomForList = 0xD0017;
constexpr uint32_t kNoParent = 0xD001A;
constexpr uint32_t kCannotAttachBorder = 0xD001B;
constexpr uint32_t kCannotAttachScrollbar = 0xD001C;
constexpr uint32_t kNoAvatarForClass = 0xD001D;

}  // namespace GUIError
