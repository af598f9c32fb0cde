#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "platform/direct3d/DisplaySystem.h"

// DDPIXELFORMAT::flags
constexpr uint32_t DDPF_RGB = 1 << 0;
constexpr uint32_t DDPF_ALPHAPIXELS = 1 << 1;
constexpr uint32_t DDPF_ALPHA = 1 << 2;
constexpr uint32_t DDPF_FOURCC = 1 << 3;
constexpr uint32_t DDPF_PALETTEINDEXED = 1 << 4;
constexpr uint32_t DDPF_ZBUFFER = 1 << 5;

/// How a pixel is stored. Without flags, it stands for no format at all.
struct DDPIXELFORMAT {
    uint32_t flags = 0;
    uint32_t bit_count = 0;  ///< Of a colour or a depth value.
    uint32_t red_mask = 0;
    uint32_t green_mask = 0;
    uint32_t blue_mask = 0;
    uint32_t alpha_mask = 0;
    std::array<char, 4> four_cc{};

    bool operator==(const DDPIXELFORMAT&) const = default;
};

constexpr DDPIXELFORMAT kFormat555{DDPF_RGB, 16, 0x7C00, 0x03E0, 0x001F};
constexpr DDPIXELFORMAT kFormat565{DDPF_RGB, 16, 0xF800, 0x07E0, 0x001F};
constexpr DDPIXELFORMAT kFormatX888{DDPF_RGB, 32, 0xFF0000, 0xFF00, 0xFF};
constexpr DDPIXELFORMAT kFormat4444{DDPF_RGB | DDPF_ALPHAPIXELS, 16, 0x0F00, 0x00F0, 0x000F, 0xF000};
constexpr DDPIXELFORMAT kFormat8888{DDPF_RGB | DDPF_ALPHAPIXELS, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
constexpr DDPIXELFORMAT kFormatDXT1{.flags = DDPF_FOURCC, .four_cc = {'D', 'X', 'T', '1'}};

// DDSURFACEDESC2::caps
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 1 << 0;
constexpr uint32_t DDSCAPS_BACKBUFFER = 1 << 1;
constexpr uint32_t DDSCAPS_FLIP = 1 << 2;
constexpr uint32_t DDSCAPS_COMPLEX = 1 << 3;
constexpr uint32_t DDSCAPS_3DDEVICE = 1 << 4;
constexpr uint32_t DDSCAPS_ZBUFFER = 1 << 5;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 1 << 11;
constexpr uint32_t DDSCAPS_TEXTURE = 1 << 12;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 1 << 14;
constexpr uint32_t DDSCAPS_MIPMAP = 1 << 22;

// DDSURFACEDESC2::caps2
constexpr uint32_t DDSCAPS2_HINTSTATIC = 1 << 3;
constexpr uint32_t DDSCAPS2_TEXTUREMANAGE = 1 << 4;

// Flags of the Lock calls
constexpr uint32_t DDLOCK_WAIT = 1 << 0;
constexpr uint32_t DDLOCK_WRITEONLY = 1 << 5;
constexpr uint32_t DDLOCK_NOOVERWRITE = 1 << 12;
constexpr uint32_t DDLOCK_DISCARDCONTENTS = 1 << 13;

// Flags of Blt and Flip
constexpr uint32_t DDBLT_ASYNC = 1 << 9;
constexpr uint32_t DDBLT_WAIT = 1 << 24;
constexpr uint32_t DDFLIP_NOVSYNC = 1 << 3;

/// A surface to create, a surface that exists, or a display mode.
struct DDSURFACEDESC2 {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    DDPIXELFORMAT format;
    uint32_t mip_map_count = 0;  ///< This level and those below it; 0 without a mip chain.
    uint32_t back_buffer_count = 0;
    uint32_t pitch = 0;        ///< Bytes from row to row. Answered for uncompressed textures.
    uint32_t linear_size = 0;  ///< Bytes in all. Answered for compressed textures.
};

/// The memory of a locked surface.
struct LockedPixels {
    std::span<uint8_t> bytes;
    uint32_t pitch = 0;
};

/// What the screen shows, from 0 to 65535, for each value of each channel.
struct GammaRamp {
    static constexpr size_t kEntries = 256;

    std::array<uint16_t, kEntries> red{};
    std::array<uint16_t, kEntries> green{};
    std::array<uint16_t, kEntries> blue{};
};

class IDirectDrawGammaControl {
public:
    virtual HRESULT SetGammaRamp(const GammaRamp& ramp) = 0;

protected:
    virtual ~IDirectDrawGammaControl() = default;
};

/// Confines what is copied to the primary surface to one window.
class IDirectDrawClipper {
public:
    virtual ~IDirectDrawClipper() = default;

    virtual HRESULT SetHWnd(HWND window) = 0;
};

class IDirectDrawSurface7;
using SurfacePtr = std::shared_ptr<IDirectDrawSurface7>;

/// A rectangle of pixels: the screen (the primary surface), a back buffer, a depth buffer or one level of a
/// texture. Each kind takes the calls that make sense for it, and answers DDERR_UNSUPPORTED to the others.
class IDirectDrawSurface7 : public std::enable_shared_from_this<IDirectDrawSurface7> {
public:
    using AttachedCallback = std::function<Enumeration(IDirectDrawSurface7& surface)>;

    virtual ~IDirectDrawSurface7() = default;

    virtual DDSURFACEDESC2 GetSurfaceDesc() const = 0;

    /// The back buffer of a flipping primary or the next level of a texture; DDERR_NOTFOUND without one.
    virtual HRESULT GetAttachedSurface(uint32_t /*caps*/, SurfacePtr& /*surface*/) { return DDERR_NOTFOUND; }
    /// Visits the surfaces that are attached directly to this one.
    virtual void EnumAttachedSurfaces(const AttachedCallback& /*callback*/) {}
    /// Gives a back buffer its depth buffer.
    virtual HRESULT AddAttachedSurface(const SurfacePtr& /*surface*/) { return DDERR_UNSUPPORTED; }

    /// Opens a texture level for writing. All of it must be written before Unlock.
    virtual HRESULT Lock(uint32_t /*flags*/, LockedPixels& /*pixels*/) { return DDERR_UNSUPPORTED; }
    virtual HRESULT Unlock() { return DDERR_UNSUPPORTED; }
    /// The picture in a back buffer as 0x00RRGGBB, from the top row down.
    virtual HRESULT ReadPixels(std::vector<uint32_t>& /*pixels*/) { return DDERR_UNSUPPORTED; }

    /// Copies all of `source`, converting its format: a system-memory texture to a texture level of its size, or a
    /// back buffer to the primary surface. A null `area` is the whole destination.
    virtual HRESULT Blt(const ScreenRect* /*area*/, IDirectDrawSurface7& /*source*/, uint32_t /*flags*/) {
        return DDERR_UNSUPPORTED;
    }

    // The primary surface alone takes these.
    virtual HRESULT Flip(uint32_t /*flags*/) { return DDERR_UNSUPPORTED; }
    virtual HRESULT SetClipper(std::unique_ptr<IDirectDrawClipper> /*clipper*/) { return DDERR_UNSUPPORTED; }
    /// The control lives as long as the surface.
    virtual HRESULT QueryGammaControl(IDirectDrawGammaControl*& /*control*/) { return DDERR_UNSUPPORTED; }
};
