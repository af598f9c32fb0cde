/*
 * Defines the plug-in's statistics and the running totals of a frame, which surfaces add to as
 * they are drawn.
 */
#include "plugins/vidcore7/device/Statistics.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/diagnostics/StatisticComposite.h"

sDeviceStatistics::sDeviceStatistics(FcStatistic* group)
    : total_triangles("Total triangle count", group),
      direct_triangles("Direct triangle count", group),
      texture_bytes("Texture bytes", group),
      active_textures("Active texture count", group),
      texture_changes("Texture change count", group),
      active_texture_bytes("Active texture bytes", group),
      surfaces("Surface count", group),
      surface_triangles("Surface triangle count", group),
      surface_passes("Passes per surface tri", group),
      triangle_throughput("Triangle throughput", group) {}

// Built during static initialisation, and each member attaches itself to the group that
// FGraphicsStatistics() returns.
sDeviceStatistics g_statistics(FGraphicsStatistics());

uint32_t g_frame_surface_count = 0;
uint32_t g_frame_surface_triangles = 0;
// Weighted by g_frame_surface_triangles, so the two must be updated and cleared together.
float g_frame_surface_passes = 0;
