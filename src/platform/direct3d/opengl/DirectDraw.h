#pragma once

#include <optional>

#include "platform/direct3d/DirectDraw.h"
#include "platform/direct3d/opengl/Context.h"

/// The OpenGL display driver. It never changes the monitor's mode: a full-screen mode is a window that covers the
/// desktop, with the picture stretched over it. Nothing it makes is ever lost.
class fcDirectDrawGL final : public IDirectDraw7 {
public:
    explicit fcDirectDrawGL(ContextPtr context) : m_p_context(std::move(context)) {}
    ~fcDirectDrawGL() override;

    HRESULT GetDeviceIdentifier(DDDEVICEIDENTIFIER2& identifier) override;
    HRESULT GetCaps(DDCAPS& caps) override;
    HRESULT QueryDirect3D(std::unique_ptr<IDirect3D7>& direct3d) override;

    HRESULT EnumDisplayModes(const ModeCallback& callback) override;
    HRESULT GetDisplayMode(DDSURFACEDESC2& mode) override;
    HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t depth) override;
    HRESULT RestoreDisplayMode() override;

    HRESULT SetCooperativeLevel(HWND window, uint32_t flags) override;
    HRESULT TestCooperativeLevel() override { return DD_OK; }
    HRESULT RestoreAllSurfaces() override { return DD_OK; }
    HRESULT FlipToGDISurface() override { return DD_OK; }

    HRESULT CreateSurface(const DDSURFACEDESC2& description, SurfacePtr& surface) override;
    HRESULT CreateClipper(std::unique_ptr<IDirectDrawClipper>& clipper) override;

private:
    HRESULT CreatePrimarySurface(const DDSURFACEDESC2& description, SurfacePtr& surface);
    void CoverDesktop() const;

    ContextPtr m_p_context;
    bool m_exclusive = false;
    std::optional<DDSURFACEDESC2> m_full_screen_mode;
    ScreenRect m_windowed_area;  ///< Where and how large the window was, to go back to.
};
