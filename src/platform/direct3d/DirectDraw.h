#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/direct3d/Surface.h"

class IDirect3D7;

// DDCAPS::caps
constexpr uint32_t DDCAPS_3D = 1 << 0;
constexpr uint32_t DDCAPS_BLTQUEUE = 1 << 1;
constexpr uint32_t DDCAPS_BLTSTRETCH = 1 << 2;
constexpr uint32_t DDCAPS_CANBLTSYSMEM = 1 << 3;
constexpr uint32_t DDCAPS_NOHARDWARE = 1 << 4;

// DDCAPS::caps2
constexpr uint32_t DDCAPS2_CANRENDERWINDOWED = 1 << 0;
constexpr uint32_t DDCAPS2_PRIMARYGAMMA = 1 << 1;

/// What a driver's hardware can do.
struct DDCAPS {
    uint32_t caps = 0;
    uint32_t caps2 = 0;
    uint32_t video_memory = 0;  ///< Bytes.
};

/// Which chip a driver drives.
struct DDDEVICEIDENTIFIER2 {
    std::string description;
    uint32_t vendor_id = 0;  ///< As on the PCI bus.
    uint32_t device_id = 0;
    uint32_t whql_level = 0;  ///< 0 for a driver that is not certified.
};

// Flags of SetCooperativeLevel
constexpr uint32_t DDSCL_NORMAL = 1 << 0;
constexpr uint32_t DDSCL_FULLSCREEN = 1 << 1;
constexpr uint32_t DDSCL_EXCLUSIVE = 1 << 2;
constexpr uint32_t DDSCL_ALLOWREBOOT = 1 << 3;
constexpr uint32_t DDSCL_FPUPRESERVE = 1 << 4;

/// One display driver: its modes, its share of the screen, and the maker of its surfaces.
class IDirectDraw7 {
public:
    using ModeCallback = std::function<Enumeration(const DDSURFACEDESC2& mode)>;

    virtual ~IDirectDraw7() = default;

    virtual HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2& identifier) = 0;
    virtual HRESULT GetCaps(DDCAPS& caps) = 0;
    virtual HRESULT QueryDirect3D(std::unique_ptr<IDirect3D7>& direct3d) = 0;

    virtual HRESULT EnumDisplayModes(const ModeCallback& callback) = 0;
    virtual HRESULT GetDisplayMode(DDSURFACEDESC2& mode) = 0;
    /// Needs the exclusive cooperative level.
    virtual HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t depth) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;

    virtual HRESULT SetCooperativeLevel(HWND window, uint32_t flags) = 0;
    /// Fails when the screen or its mode was taken away, so that every surface must be made anew.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT RestoreAllSurfaces() = 0;
    /// Lets the desktop's dialogs show over a full-screen picture.
    virtual HRESULT FlipToGDISurface() = 0;

    virtual HRESULT CreateSurface(const DDSURFACEDESC2& description, SurfacePtr& surface) = 0;
    virtual HRESULT CreateClipper(std::unique_ptr<IDirectDrawClipper>& clipper) = 0;
};
