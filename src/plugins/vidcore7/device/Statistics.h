#pragma once

#include <cstdint>

#include "engine/utils/diagnostics/Statistic.h"

/// The plug-in's counters in the engine's "Graphics" group. Except for the texture bytes, they show the frame
/// before this one, and only in developer mode.
struct sDeviceStatistics {
    explicit sDeviceStatistics(FcStatistic* group);

    FcStatistic total_triangles;
    FcStatistic direct_triangles;
    FcStatistic texture_bytes;
    FcStatistic active_textures;
    FcStatistic texture_changes;
    FcStatistic active_texture_bytes;
    FcStatistic surfaces;
    FcStatistic surface_triangles;
    FcStatistic surface_passes;
    FcStatistic triangle_throughput;
};
extern sDeviceStatistics g_statistics;

/// What the surfaces have drawn so far in this frame. A triangle counts once for each pass.
extern uint32_t g_frame_surface_count;
extern uint32_t g_frame_surface_triangles;
extern float g_frame_surface_passes;  ///< The average over those triangles.
