/*
 * Builds, rebuilds and takes down the chain of DirectDraw, surfaces, Direct3D and rendering
 * device, in which each link needs earlier ones. Initialise makes the whole chain, while Restore
 * and OnMoveWindow go through Rebuild, which keeps DirectDraw and Direct3D. When rendering cannot
 * be set up, AbandonDevice clears what is left, so the device ends up bound but not initialised.
 * Textures, shaders and movie devices hear of it by message: before a working device is released,
 * and after a new one is ready.
 */
#include <algorithm>

#include "engine/frame/media/MovieDevice.h"
#include "engine/graphics/device/Errors.h"
#include "plugins/vidcore7/device/Errors.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Messages.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/shading/ShaderD3D.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"

bool fcGraphicsDeviceD3D::Initialise() {
    if (!FRequire(IsBound(), GraphicsDeviceError::kNotBound))
        return false;
    FTraceVidcore(kLogProgress, "******** fcGraphicsDeviceD3D initialising...\n");
    // A window needs no display mode, but full screen must have one chosen.
    if (!FRequire(!m_initialised, GraphicsDeviceError::kAlreadyInitialised) ||
        !FRequire(m_p_driver, GraphicsDeviceError::kNoDriver) ||
        !FRequire(m_windowed || m_p_mode, GraphicsDeviceError::kNoDisplayMode))
        return false;

    UpdateTargetSize();
    if (!CreateDirectDraw())
        return false;
    // CreateDirectDraw clears up after itself, but a failure here leaves DirectDraw, Direct3D and
    // the surfaces standing.
    if (!SetUpRendering()) {
        AbandonDevice();
        return false;
    }

    fcShaderD3D::ForgetValidation();
    m_in_frame = false;
    m_suspended = false;
    // Set before the announcement, so that a receiver that asks finds the device initialised.
    m_initialised = true;
    AnnounceNewDevice(true);
    FTraceVidcore(kLogProgress, "******** Device initialised OK\n");
    return true;
}

bool fcGraphicsDeviceD3D::Terminate() {
    if (!CheckInitialised())
        return false;
    FTraceVidcore(kLogProgress, "**** Terminating fcGraphicsDeviceD3D...\n");
    FTraceVidcore(kLogProgress, "Cleaning up D3D COM objects...\n");
    // Sent while every interface still exists, so that receivers can release what they hold on the
    // device before it goes.
    Announce(FMakePtr<fmAboutToDestroyDevice>());
    Announce(FMakePtr<fmAboutToDestroyD3D>());
    ReleaseRenderingDevice();
    m_p_direct3d.reset();
    FTraceVidcore(kLogProgress, "D3D cleanup complete\n");

    FTraceVidcore(kLogProgress, "Cleaning up DirectDraw buffers...\n");
    ReleaseSurfaces();
    FTraceVidcore(kLogProgress, "DirectDraw buffer cleanup complete...\n");
    // This has to come before DirectDraw is released, since the call is made on it. A failure is
    // signalled but does not stop the termination.
    if (!m_windowed) {
        FTraceVidcore(kLogProgress, "Attempting to restore original display mode...\n");
        if (FCheckOrSignal(m_p_direct_draw->RestoreDisplayMode(), "Failed to restore display mode",
                           VidcoreError::kDisplayModeNotRestored))
            FTraceVidcore(kLogProgress, "Mode restored OK\n");
    }

    FTraceVidcore(kLogProgress, "Cleaning up DirectDraw COM object...\n");
    m_p_direct_draw.reset();
    FTraceVidcore(kLogProgress, "DirectDraw cleanup complete\n");
    m_target = {};
    m_origin = {};
    m_initialised = false;
    FTraceVidcore(kLogProgress, "**** Device terminated OK\n");
    return true;
}

bool fcGraphicsDeviceD3D::Suspend() {
    // Nothing is released here; the mark just lets Restore act. A device that is not initialised
    // is not marked.
    m_suspended |= m_initialised;
    return true;
}

bool fcGraphicsDeviceD3D::Restore() {
    if (!m_initialised || !m_suspended)
        return true;
    // Success means that the display still suits DirectDraw, so the surfaces only need their
    // memory back. Otherwise, as after a change of display mode, they are made anew.
    if (!Failed(m_p_direct_draw->TestCooperativeLevel()))
        m_p_direct_draw->RestoreAllSurfaces();
    else if (Rebuild())
        AnnounceNewDevice(false);
    else
        return false;
    m_suspended = false;
    return true;
}

bool fcGraphicsDeviceD3D::OnMoveWindow() {
    if (!m_initialised || !m_windowed)
        return true;
    const DisplayMode before = m_target;
    UpdateTargetSize();
    // A move alone needs only the new origin, which UpdateTargetSize has stored: a 640 by 480
    // window dragged from (0, 0) to (100, 50) rebuilds nothing.
    if (m_target.m_width == before.m_width && m_target.m_height == before.m_height)
        return true;
    if (!Rebuild())
        return false;
    AnnounceNewDevice(true);
    return true;
}

void fcGraphicsDeviceD3D::UpdateTargetSize() {
    m_target = {};
    m_origin = {};
    if (IsBound() && m_windowed) {
        // A window without a client area, such as a minimised one, counts as 1 by 1. The limit
        // also keeps a negative side from turning into a huge unsigned one.
        const auto side = [](int32_t pixels) { return static_cast<uint32_t>(std::max(pixels, 1)); };
        const ScreenRect client = m_p_display->GetClientRect();
        m_target = {side(client.width), side(client.height), DesktopDisplayMode().m_depth};
        m_origin = {client.x, client.y};
    } else if (m_p_mode) {
        // Full screen takes the chosen mode and leaves the origin at its default. With no mode
        // chosen, the size stays at its default too.
        m_target = *m_p_mode;
    }
}

FiGraphicsDevice::DisplayMode fcGraphicsDeviceD3D::DesktopDisplayMode() const {
    // A temporary object, released on return, because Initialise needs the desktop's mode before
    // m_p_direct_draw exists. The caller must have checked that the device is bound. On failure
    // the result is a default mode.
    std::unique_ptr<IDirectDraw7> primary_driver;
    DDSURFACEDESC2 mode;
    if (Failed(m_p_display->DirectDrawCreateEx(kPrimaryDriver, primary_driver)) ||
        Failed(primary_driver->GetDisplayMode(mode)))
        return {};
    return {mode.width, mode.height, mode.format.bit_count};
}

/// Also the surfaces and Direct3D. A failure leaves none of them.
bool fcGraphicsDeviceD3D::CreateDirectDraw() {
    // A driver marked as windowed uses the primary display. Any other is looked up by name, so its
    // entry must be in m_driver_guids.
    const DriverGUID guid = m_p_driver->m_windowed ? kPrimaryDriver : m_driver_guids.Get(m_p_driver->m_name).driver;
    if (!FCheckOrSignal(m_p_display->DirectDrawCreateEx(guid, m_p_direct_draw), "Couldn't create DirectDraw interface",
                        VidcoreError::kNoDirectDraw))
        return false;

    if (CreateSurfaces()) {
        if (FCheckOrSignal(m_p_direct_draw->QueryDirect3D(m_p_direct3d),
                           "Couldn't obtain IDirect3D7 COM interface from DirectDraw", VidcoreError::kNoDirect3D))
            return true;
        // The surfaces go before the DirectDraw object that they came from.
        ReleaseSurfaces();
    }
    m_p_direct_draw.reset();
    return false;
}

bool fcGraphicsDeviceD3D::SetUpRendering() {
    if (!CreateRenderingDevice())
        return false;
    // Published before the vertex queue and the configuration, so that classes working through the
    // globals find the new device. If configuring fails, the device is left for the caller to
    // abandon.
    PublishInterfaces();
    CreateDefaultVertexQueue();
    return ConfigureDevice();
}

/// Makes everything but DirectDraw and Direct3D anew. A failure leaves the device bound and not initialised.
bool fcGraphicsDeviceD3D::Rebuild() {
    // Receivers must let go before the release. Telling them about the new device is left to the
    // caller, after success.
    Announce(FMakePtr<fmAboutToDestroyDevice>());
    ReleaseRenderingDevice();
    ReleaseSurfaces();
    if (CreateSurfaces() && SetUpRendering())
        return true;
    AbandonDevice();
    return false;
}

void fcGraphicsDeviceD3D::AbandonDevice() {
    ReleaseRenderingDevice();
    // No fmAboutToDestroyDevice is sent here: Rebuild has already sent it, and during Initialise
    // the new device was never announced.
    Announce(FMakePtr<fmAboutToDestroyD3D>());
    // Setting up can fail before there are surfaces, so the primary shows whether any need
    // releasing.
    if (m_p_primary)
        ReleaseSurfaces();
    m_p_direct3d.reset();
    m_p_direct_draw.reset();
    m_initialised = false;
}

// The rendering device decides for all four, so they are set or null together, even if DirectDraw
// already exists. They are plain copies without ownership, and go stale unless this runs again
// after a change.
void fcGraphicsDeviceD3D::PublishInterfaces() {
    g_p_d3d_device = m_p_device.get();
    g_p_direct_draw = m_p_device ? m_p_direct_draw.get() : nullptr;
    g_p_back_buffer = m_p_device ? m_p_back_buffer.get() : nullptr;
    g_p_direct3d = m_p_device ? m_p_direct3d.get() : nullptr;
}

void fcGraphicsDeviceD3D::AnnounceNewDevice(bool with_surfaces) {
    // The message with DirectDraw and the primary surface goes first, so receivers have those
    // before they hear of the rendering device.
    if (with_surfaces)
        Announce(FMakePtr<fmJustCreatedD3D>(m_p_direct_draw.get(), m_p_primary.get()));
    Announce(FMakePtr<fmJustCreatedDevice>());
}

void fcGraphicsDeviceD3D::Announce(const FcPtr<FmBase>& message) {
    fcTextureImageD3D::StaticClass()->BroadcastMessage(message, false);
    fcShaderD3D::StaticClass()->BroadcastMessage(message, false);
    FiMovieDevice::StaticClass()->BroadcastMessage(message, true);
}
