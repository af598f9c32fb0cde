/*
 * Runs the frame from clearing to display, and looks after its statistics and screenshots.
 * BeginFrame and EndFrame must alternate, which m_in_frame enforces: a call out of turn returns
 * false and does nothing. EndFrame closes the scene, takes a requested screenshot and then
 * presents the back buffer, by a flip in full screen or by a blit in a window. The counts of a
 * frame are published at the start of the next one.
 */
#include <utility>
#include <vector>

#include "engine/resources/media/Bitmap.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/streams/DiskFile.h"
#include "plugins/vidcore7/device/Conversions.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/device/Trace.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"

namespace {

constexpr uint32_t kWaitForVSync = 0;
constexpr uint32_t kFlipAtOnce = 1;

/// Moves a frame's count into its statistic.
template <typename Count>
void Publish(FcStatistic& statistic, Count& count) {
    // Reads the count and sets it to 0 in one step, ready for the next frame.
    statistic.SetValue(FTruncate(std::exchange(count, 0)));
}

FcString ScreenShotName(uint32_t number) {
    return FcString::Formatted("shot%04d.bmp", number);
}

/// 0x00RRGGBB words as a bitmap's red, green and blue bytes.
std::vector<uint8_t> ToBitmapPixels(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels.size() * FcBitmap::kBytesPerPixel);
    // The shifts pick red, green and blue in turn, and the cast drops the higher bits: 0x00102030
    // gives the bytes 10, 20, 30 in hexadecimal.
    for (const uint32_t pixel : pixels) {
        for (const int shift : {16, 8, 0})
            bytes.push_back(static_cast<uint8_t>(pixel >> shift));
    }
    return bytes;
}

}  // namespace

void fcGraphicsDeviceD3D::SetClearColour(const FcColour& colour) {
    // Stored ready packed with full alpha: red 1, green 0.5 and blue 0 become 0xFFFF7F00.
    m_clear_colour = FPackColour(colour);
}

// A mode other than these two leaves the flags unchanged. They matter for flips in full screen;
// the blit in a window does not use them.
void fcGraphicsDeviceD3D::SetVSyncMode(uint32_t mode) {
    if (mode == kWaitForVSync)
        m_flip_flags = 0;
    else if (mode == kFlipAtOnce)
        m_flip_flags = DDFLIP_NOVSYNC;
}

void fcGraphicsDeviceD3D::SetPreSceneBeginFunc(FtPreSceneFunction function, void* data) {
    m_p_pre_scene_function = function;
    m_p_pre_scene_data = data;
}

bool fcGraphicsDeviceD3D::BeginFrame() {
    if (!CheckInitialised() || m_in_frame)
        return false;
    if (FcDeveloperMode::m_enabled)
        CloseFrameStatistics();
    if (m_clear_on_begin_frame)
        m_p_device->Clear(TargetArea({}), D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, m_clear_colour, 1);
    // Called after the clear and before the scene is opened, so the function must not count on
    // being inside a scene.
    if (m_p_pre_scene_function)
        m_p_pre_scene_function(m_p_pre_scene_data);
    m_p_device->BeginScene();
    m_in_frame = true;
    return true;
}

bool fcGraphicsDeviceD3D::EndFrame() {
    if (!CheckInitialised() || !m_in_frame)
        return false;
    m_in_frame = false;
    m_p_device->EndScene();
    // Taken before Present, since a flip exchanges the back buffer and its picture would no longer
    // be there to read. The request is cleared whether or not the shot succeeds.
    if (std::exchange(m_screenshot_requested, false))
        TakeScreenShot();
    return Present();
}

bool fcGraphicsDeviceD3D::Present() {
    if (!m_windowed)
        return FCheck(m_p_primary->Flip(m_flip_flags), "Failed to flip the primary surface", kLogFrame);
    // The primary surface covers the whole desktop, so the target is shifted to m_origin. The
    // clear in BeginFrame works on the back buffer and starts at zero.
    const ScreenRect client = TargetArea(m_origin);
    return FCheck(m_p_primary->Blt(&client, *m_p_back_buffer, DDBLT_WAIT),
                  "Failed to blit the back buffer to the primary surface", kLogFrame);
}

ScreenRect fcGraphicsDeviceD3D::TargetArea(const FcPoint<int>& origin) const {
    return {origin.x, origin.y, static_cast<int32_t>(Width()), static_cast<int32_t>(Height())};
}

// With no full screen display there is nothing to flip, which counts as success. In full screen
// the driver must be able to render windowed, or the answer is false.
bool fcGraphicsDeviceD3D::FlipToGDISurface() {
    if (!m_initialised || m_windowed)
        return true;
    DDCAPS caps;
    m_p_direct_draw->GetCaps(caps);
    return caps.caps2 & DDCAPS2_CANRENDERWINDOWED &&
           FCheck(m_p_direct_draw->FlipToGDISurface(), "Failed to flip to GDI surface", kLogFrame);
}

void fcGraphicsDeviceD3D::CloseFrameStatistics() {
    // Has to be worked out before the Publish calls below, which set both counts to 0.
    const double total = static_cast<double>(m_counters.direct_triangles) + g_frame_surface_triangles;
    g_statistics.total_triangles.SetValue(FTruncate(total));
    // Guards against division by zero; the throughput then keeps its last value. 6000 triangles in
    // 0.25 seconds give 24000.
    if (FnTimeWin32::m_app_delta_time_seconds > 0)
        g_statistics.triangle_throughput.SetValue(FTruncate(total / FnTimeWin32::m_app_delta_time_seconds));

    Publish(g_statistics.active_texture_bytes, m_counters.active_texture_bytes);
    Publish(g_statistics.active_textures, m_counters.active_textures);
    Publish(g_statistics.texture_changes, m_counters.texture_changes);
    Publish(g_statistics.direct_triangles, m_counters.direct_triangles);
    Publish(g_statistics.surfaces, g_frame_surface_count);
    Publish(g_statistics.surface_triangles, g_frame_surface_triangles);
    Publish(g_statistics.surface_passes, g_frame_surface_passes);

    // Clears the mark on each texture image, so that marks made from now on belong to the new
    // frame.
    for (const auto& entry : fcTextureImageD3D::StaticClass()->InstanceIterator())
        static_cast<fcTextureImageD3D*>(entry.value)->SetUsedThisFrame(false);
}

void fcGraphicsDeviceD3D::TakeScreenShot() {
    FTraceVidcore(kLogProgress, "Taking screenshot...\n");
    std::vector<uint32_t> pixels;
    if (Failed(m_p_back_buffer->ReadPixels(pixels)))
        return FTraceVidcore(kLogProgress, "Failed to allocate DIB for screen capture\n");
    const std::vector<uint8_t> bytes = ToBitmapPixels(pixels);
    const FcBitmap picture(Width(), Height(), bytes.data(), static_cast<uint32_t>(bytes.size()));

    // Passes over names already taken, so no existing picture is overwritten. From number 0, with
    // shot0000.bmp and shot0001.bmp present, the result is shot0002.bmp.
    while (FnFileSystemWin32::Exists(ScreenShotName(m_screenshot_number)))
        ++m_screenshot_number;
    const FcString name = ScreenShotName(m_screenshot_number);
    FcDiskFile file;
    if (!file.Open(name, FiFile::kWrite))
        return FTraceVidcore(kLogProgress, "Failed to open file\n");

    const bool saved = picture.Save(&file);
    // Close comes first in the condition so that the file is closed even if saving failed, and
    // before it may be deleted. The number advances only on success, so a failed shot's number is
    // tried again.
    if (file.Close() && saved) {
        FTraceVidcore(kLogProgress, "Screenshot %d written\n", m_screenshot_number++);
    } else {
        FTraceVidcore(kLogProgress, "Failed to write %s\n", name.CString());
        FnFileSystemWin32::DeleteFile(name);
    }
}
