/*
 * Builds and tears down what the device draws into: a primary surface and a back buffer, either as
 * a pair for a window or as a full-screen flipping chain, then the Direct3D device with its depth
 * buffer. The surfaces must exist first, because CreateRenderingDevice makes the device on
 * m_p_back_buffer and attaches the depth buffer to it. ReleaseRenderingDevice undoes the second
 * half and ReleaseSurfaces the first. A creation step that fails reports its own error and ends
 * the sequence with false.
 */
#include "plugins/vidcore7/device/Errors.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/geometry/DeviceVertex.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"
#include "plugins/vidcore7/textures/TextureSurface.h"

bool fcGraphicsDeviceD3D::CreateWindowedSurfaces() {
    IDirectDraw7& direct_draw = *m_p_direct_draw;
    const DDSURFACEDESC2 off_screen{.caps = DDSCAPS_3DDEVICE, .width = Width(), .height = Height()};
    // The new objects stay in locals until the last step has succeeded, so a failure halfway
    // releases them and leaves m_p_primary and m_p_back_buffer as they were.
    SurfacePtr primary;
    SurfacePtr back_buffer;
    std::unique_ptr<IDirectDrawClipper> clipper;
    // The order matters: DirectDraw wants a cooperative level before it creates surfaces, and the
    // clipper gets its window before the primary takes it over. In a window the primary is the
    // whole desktop, so the clipper is what keeps blits to the visible parts of m_window.
    const bool created =
        FCheckOrSignal(direct_draw.SetCooperativeLevel(m_window, DDSCL_NORMAL | DDSCL_FPUPRESERVE),
                       "Couldn't set DDSCL_NORMAL cooperative level", VidcoreError::kCooperativeLevelNotSet) &&
        FCheckOrSignal(direct_draw.CreateSurface({.caps = DDSCAPS_PRIMARYSURFACE}, primary),
                       "Couldn't obtain an interface to the primary surface", VidcoreError::kNoPrimarySurface) &&
        FCheckOrSignal(direct_draw.CreateSurface(off_screen, back_buffer), "Couldn't create back-buffer surface",
                       VidcoreError::kSurfaceNotCreated) &&
        FCheckOrSignal(direct_draw.CreateClipper(clipper), "Couldn't create the DirectDraw clipper",
                       VidcoreError::kClipperNotCreated) &&
        FCheckOrSignal(clipper->SetHWnd(m_window), "Couldn't attach clipper to window",
                       VidcoreError::kClipperNotAttached) &&
        FCheckOrSignal(primary->SetClipper(std::move(clipper)), "Couldn't attach clipper to primary surface",
                       VidcoreError::kClipperNotAttached);
    if (created) {
        m_p_primary = std::move(primary);
        m_p_back_buffer = std::move(back_buffer);
    }
    return created;
}

bool fcGraphicsDeviceD3D::CreateFullScreenSurfaces() {
    constexpr uint32_t kExclusive = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE | DDSCL_FPUPRESERVE;
    if (!FCheckOrSignal(m_p_direct_draw->SetCooperativeLevel(m_window, kExclusive),
                        "Couldn't set DDSCL_EXCLUSIVE cooperative level", VidcoreError::kCooperativeLevelNotSet))
        return false;

    const FcString complaint =
        FcString::Formatted("Couldn't set desired display mode of %dx%dx%d", Width(), Height(), BitDepth());
    if (FCheckOrSignal(m_p_direct_draw->SetDisplayMode(Width(), Height(), BitDepth()), complaint.CString(),
                       VidcoreError::kDisplayModeNotSet)) {
        if (CreateFlippingChain())
            return true;
        // Restoring the mode needs the exclusive level, so it comes before the return to
        // DDSCL_NORMAL. If SetDisplayMode itself failed, only the level is undone.
        m_p_direct_draw->RestoreDisplayMode();
    }
    m_p_direct_draw->SetCooperativeLevel(m_window, DDSCL_NORMAL);
    return false;
}

bool fcGraphicsDeviceD3D::CreateFlippingChain() {
    constexpr uint32_t kCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    SurfacePtr primary;
    // One call makes both surfaces, which is why the back buffer is fetched from the primary
    // afterwards and not created. No size is given, because a primary surface takes it from the
    // display mode.
    const HRESULT result = m_p_direct_draw->CreateSurface({.caps = kCaps, .back_buffer_count = 1}, primary);
    if (!FRequire(!Failed(result), VidcoreError::kNoPrimarySurface)) {
        FTraceVidcore(kLogFailure, "Failed to create complex primary surface (%d)\n", static_cast<int32_t>(result));
        return false;
    }
    if (!FCheckOrSignal(primary->GetAttachedSurface(DDSCAPS_BACKBUFFER, m_p_back_buffer),
                        "Couldn't retrieve back buffer interface from primary surface", VidcoreError::kNoBackBuffer))
        return false;
    m_p_primary = std::move(primary);
    return true;
}

bool fcGraphicsDeviceD3D::CreateRenderingDevice() {
    const DeviceGUID guid = m_driver_guids.Get(m_p_driver->m_name).device;
    if (!FCheckOrSignal(m_p_direct3d->CreateDevice(guid, m_p_back_buffer, m_p_device), "D3D device creation failed",
                        VidcoreError::kDeviceNotCreated))
        return false;

    const std::optional<DDPIXELFORMAT> depth_format = ChooseDepthFormat(guid);
    // The depth buffer must be attached before SetRenderTarget: the device was created on a back
    // buffer that had none, and it picks up the attachment when the target is set again.
    return depth_format && AttachDepthBuffer(guid, *depth_format) &&
           FCheckOrSignal(m_p_device->SetRenderTarget(m_p_back_buffer), "Couldn't set back buffer to be render target",
                          VidcoreError::kRenderTargetNotSet) &&
           FCheckOrSignal(m_p_device->SetViewport(TargetArea({})), "Failed to set intial viewport",
                          VidcoreError::kViewportNotSet);
}

std::optional<DDPIXELFORMAT> fcGraphicsDeviceD3D::ChooseDepthFormat(DeviceGUID device) {
    const uint32_t wanted = m_settings.z_depth > 0 ? static_cast<uint32_t>(m_settings.z_depth)
                                                   : m_p_back_buffer->GetSurfaceDesc().format.bit_count;
    // The wanted depth comes first, then the usual ones from deep to shallow. With z_depth 0 and a
    // 16-bit back buffer the order is 16, 32, 24, 16. A failed enumeration ends the search at
    // once, while a depth that is merely not found moves on to the next.
    for (const uint32_t bits : {wanted, 32u, 24u, 16u}) {
        sDepthFormatSearch search{bits};
        if (Failed(FindDepthFormat(*m_p_direct3d, device, search))) {
            FTraceVidcore(kLogFrame, "Depth buffer format enumeration failed\n");
            return {};
        }
        if (search.found) {
            FTraceVidcore(kLogFrame, "Found depth buffer size: %i\n", search.found->bit_count);
            return search.found;
        }
    }
    FTraceVidcore(kLogFrame, "Could not find suitable depth buffer format\n");
    return {};
}

bool fcGraphicsDeviceD3D::AttachDepthBuffer(DeviceGUID device, const DDPIXELFORMAT& format) {
    // The depth buffer has to lie where the rasteriser works: in video memory for the two hardware
    // devices, in system memory for software ones.
    const bool in_hardware = device == IID_IDirect3DHALDevice || device == IID_IDirect3DTnLHalDevice;
    const DDSURFACEDESC2 description{
        .caps = DDSCAPS_ZBUFFER | (in_hardware ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY),
        .width = Width(),
        .height = Height(),
        .format = format};
    return FCheckOrSignal(m_p_direct_draw->CreateSurface(description, m_p_depth_buffer),
                          "Can't create depth buffer surface", VidcoreError::kSurfaceNotCreated) &&
           FCheckOrSignal(m_p_back_buffer->AddAttachedSurface(m_p_depth_buffer),
                          "Can't attach depth buffer to back buffer", VidcoreError::kDepthBufferNotAttached);
}

void fcGraphicsDeviceD3D::CreateDefaultVertexQueue() {
    // This is the lookup that CreateRenderingDevice makes, so the flag agrees with the created
    // device as long as m_p_driver has not changed in between.
    m_hardware_tnl = m_driver_guids.Get(m_p_driver->m_name).device == IID_IDirect3DTnLHalDevice;
    VertexQueue(sDeviceVertex::kFormat);
}

void fcGraphicsDeviceD3D::DestroyVertexQueues() {
    m_vertex_queues.RemoveAll();
}

/// Also releases what was made for that device, and publishes that there is none.
void fcGraphicsDeviceD3D::ReleaseRenderingDevice() {
    DestroyVertexQueues();
    FReleaseScratchSurfaces();
    // SetStageTexture skips a texture that is already recorded for its stage, so a record left
    // over from this device would keep the texture from being bound on the next one.
    m_stage_textures = {};
    m_p_depth_buffer.reset();
    m_p_device.reset();
    // This comes last, so that m_p_device is already null when the interfaces are published.
    PublishInterfaces();
}

void fcGraphicsDeviceD3D::ReleaseSurfaces() {
    m_p_back_buffer.reset();
    m_p_primary.reset();
    // The level changes only after this object has let go of its surfaces. A failure is reported,
    // but there is nothing left to undo.
    FCheckOrSignal(m_p_direct_draw->SetCooperativeLevel(m_window, DDSCL_NORMAL),
                   "Couldn't restore to DDSCL_NORMAL cooperative level", VidcoreError::kCooperativeLevelNotSet);
}
