#pragma once

#include <cstdint>

/// The codes that the plug-in gives to FDebugSignalError when a call of the display layer fails.
namespace VidcoreError {

constexpr uint32_t kNoDirectDraw = 0x650001;
constexpr uint32_t kNoDirect3D = 0x650002;
constexpr uint32_t kNoBackBuffer = 0x650003;
constexpr uint32_t kDeviceNotCreated = 0x650004;
constexpr uint32_t kSurfaceNotCreated = 0x650005;
constexpr uint32_t kDepthBufferNotAttached = 0x650006;
constexpr uint32_t kRenderTargetNotSet = 0x650007;
constexpr uint32_t kNullWindow = 0x650008;
constexpr uint32_t kCooperativeLevelNotSet = 0x650009;
constexpr uint32_t kNoPrimarySurface = 0x65000A;
constexpr uint32_t kClipperNotCreated = 0x65000B;
constexpr uint32_t kClipperNotAttached = 0x65000C;
constexpr uint32_t kDisplayModeNotSet = 0x65000D;
constexpr uint32_t kDisplayModeNotRestored = 0x65000E;
constexpr uint32_t kViewportNotSet = 0x65000F;

}  // namespace VidcoreError
