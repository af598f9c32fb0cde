#include "platform/direct3d/opengl/DirectDraw.h"

#include <algorithm>

#include "platform/direct3d/opengl/Direct3D.h"
#include "platform/direct3d/opengl/PrimarySurface.h"
#include "platform/direct3d/opengl/RenderTarget.h"
#include "platform/direct3d/opengl/Texture.h"

namespace {

/// OpenGL does not tell, and manages the memory itself.
constexpr uint32_t kVideoMemory = 1024 * 1024 * 1024;

struct sResolution {
    uint32_t width;
    uint32_t height;
};

constexpr sResolution kResolutions[] = {{640, 480},  {800, 600},   {1024, 768}, {1152, 864}, {1280, 720},
                                        {1280, 960}, {1280, 1024}, {1600, 900}, {1600, 1200}};
constexpr DDPIXELFORMAT kScreenFormats[] = {kFormat565, kFormatX888};

/// A swap only ever reaches the context's own window.
class cClipper final : public IDirectDrawClipper {
public:
    explicit cClipper(HWND window) : m_window(window) {}

    HRESULT SetHWnd(HWND window) override { return window == m_window ? DD_OK : DDERR_INVALIDPARAMS; }

private:
    HWND m_window = nullptr;
};

}  // namespace

fcDirectDrawGL::~fcDirectDrawGL() {
    RestoreDisplayMode();
}

// Vendor 0 keeps callers from applying a chip's pixel offsets: OpenGL's pixel centres need none.
HRESULT fcDirectDrawGL::GetDeviceIdentifier(DDDEVICEIDENTIFIER2& identifier) {
    identifier = {.description = m_p_context->ChipName()};
    return DD_OK;
}

HRESULT fcDirectDrawGL::GetCaps(DDCAPS& caps) {
    caps = {.caps = DDCAPS_3D | DDCAPS_BLTSTRETCH | DDCAPS_CANBLTSYSMEM,
            .caps2 = DDCAPS2_CANRENDERWINDOWED | DDCAPS2_PRIMARYGAMMA,
            .video_memory = kVideoMemory};
    return DD_OK;
}

HRESULT fcDirectDrawGL::QueryDirect3D(std::unique_ptr<IDirect3D7>& direct3d) {
    direct3d = std::make_unique<fcDirect3DGL>(m_p_context);
    return DD_OK;
}

HRESULT fcDirectDrawGL::EnumDisplayModes(const ModeCallback& callback) {
    for (const DDPIXELFORMAT& format : kScreenFormats) {
        for (const sResolution& resolution : kResolutions) {
            if (callback({.width = resolution.width, .height = resolution.height, .format = format}) ==
                Enumeration::Stop)
                return DD_OK;
        }
    }
    return DD_OK;
}

HRESULT fcDirectDrawGL::GetDisplayMode(DDSURFACEDESC2& mode) {
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(std::max(SDL_GetWindowDisplayIndex(m_p_context->Window()), 0), &desktop) != 0)
        return DDERR_GENERIC;
    mode = m_full_screen_mode.value_or(DDSURFACEDESC2{
        .width = static_cast<uint32_t>(desktop.w), .height = static_cast<uint32_t>(desktop.h), .format = kFormatX888});
    return DD_OK;
}

HRESULT fcDirectDrawGL::SetDisplayMode(uint32_t width, uint32_t height, uint32_t depth) {
    if (!m_exclusive)
        return DDERR_NOTINITIALIZED;
    const auto* format = std::ranges::find(kScreenFormats, depth, &DDPIXELFORMAT::bit_count);
    if (format == std::end(kScreenFormats))
        return DDERR_INVALIDMODE;
    SDL_Window* window = m_p_context->Window();
    // A window that opened full screen goes back to a window of the mode's size, in the middle of the desktop.
    if (!m_full_screen_mode && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) == 0) {
        SDL_GetWindowPosition(window, &m_windowed_area.x, &m_windowed_area.y);
        SDL_GetWindowSize(window, &m_windowed_area.width, &m_windowed_area.height);
        CoverDesktop();
    } else if (!m_full_screen_mode) {
        m_windowed_area = {.x = static_cast<int32_t>(SDL_WINDOWPOS_CENTERED),
                           .y = static_cast<int32_t>(SDL_WINDOWPOS_CENTERED),
                           .width = static_cast<int32_t>(width),
                           .height = static_cast<int32_t>(height)};
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        return DDERR_GENERIC;
    m_full_screen_mode = {.width = width, .height = height, .format = *format};
    return DD_OK;
}

HRESULT fcDirectDrawGL::RestoreDisplayMode() {
    if (!m_full_screen_mode)
        return DD_OK;
    m_full_screen_mode.reset();
    SDL_Window* window = m_p_context->Window();
    if (SDL_SetWindowFullscreen(window, 0) != 0)
        return DDERR_GENERIC;
    // A window manager restores the size in its own time, if there is one, and the caller is about to measure it.
    SDL_SetWindowSize(window, m_windowed_area.width, m_windowed_area.height);
    SDL_SetWindowPosition(window, m_windowed_area.x, m_windowed_area.y);
    return DD_OK;
}

// Full screen is asked of the window manager, and with none nothing would move the window: the desktop would show
// it where it was, at its old size, with a corner of a picture drawn for the whole screen. So the window first
// covers the desktop itself; a window manager then makes that full screen as usual.
void fcDirectDrawGL::CoverDesktop() const {
    SDL_Window* window = m_p_context->Window();
    SDL_Rect desktop{};
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &desktop) != 0)
        return;
    SDL_SetWindowPosition(window, desktop.x, desktop.y);
    SDL_SetWindowSize(window, desktop.w, desktop.h);
}

HRESULT fcDirectDrawGL::SetCooperativeLevel(HWND window, uint32_t flags) {
    if (window != m_p_context->Window())
        return DDERR_INVALIDPARAMS;
    m_exclusive = flags & DDSCL_EXCLUSIVE;
    return DD_OK;
}

HRESULT fcDirectDrawGL::CreateSurface(const DDSURFACEDESC2& description, SurfacePtr& surface) {
    if (description.caps & DDSCAPS_PRIMARYSURFACE)
        return CreatePrimarySurface(description, surface);

    const auto [shorter, longer] = std::minmax(description.width, description.height);
    if (shorter == 0 || longer > m_p_context->MaxSurfaceSize())
        return DDERR_INVALIDPARAMS;
    if (description.caps & DDSCAPS_TEXTURE)
        return fcTextureGL::Create(m_p_context, description, surface);

    if (description.caps & DDSCAPS_ZBUFFER)
        surface = std::make_shared<fcDepthBufferGL>(m_p_context, description);
    else if (description.caps & DDSCAPS_3DDEVICE)
        surface = std::make_shared<fcBackBufferGL>(m_p_context, description);
    else
        return DDERR_UNSUPPORTED;
    return DD_OK;
}

HRESULT fcDirectDrawGL::CreatePrimarySurface(const DDSURFACEDESC2& description, SurfacePtr& surface) {
    DDSURFACEDESC2 screen;
    if (const HRESULT result = GetDisplayMode(screen); Failed(result))
        return result;

    SurfacePtr back_buffer;
    if (description.caps & DDSCAPS_FLIP) {
        if (!m_full_screen_mode)
            return DDERR_NOTINITIALIZED;
        screen.caps = DDSCAPS_BACKBUFFER | DDSCAPS_3DDEVICE;
        if (const HRESULT result = CreateSurface(screen, back_buffer); Failed(result))
            return result;
    }
    screen.caps = description.caps;
    surface = std::make_shared<fcPrimarySurfaceGL>(m_p_context, screen, std::move(back_buffer));
    return DD_OK;
}

HRESULT fcDirectDrawGL::CreateClipper(std::unique_ptr<IDirectDrawClipper>& clipper) {
    clipper = std::make_unique<cClipper>(m_p_context->Window());
    return DD_OK;
}
