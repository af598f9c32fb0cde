#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/text/String.h"

// What is kept of a model file between reading it and building the device's surfaces.

struct sSurfaceLayer {
    static constexpr int32_t kNoStage = -1;

    bool HasTexture() const { return texture != 0; }
    bool operator==(const sSurfaceLayer&) const = default;

    bool enabled = false;
    float value = 0;
    uint32_t texture = 0;      ///< Counts the file's texture names from 1.
    int32_t stage = kNoStage;  ///< Its set of texture coordinates.
    uint32_t flags = 0;        ///< How the texture is addressed and filtered.
};

/// Everything that decides how a surface looks. Geometry of equal materials can share a surface.
struct sSurfaceMaterial {
    bool IsTranslucent() const { return alpha < 1; }
    bool operator==(const sSurfaceMaterial&) const = default;

    FcColour colour{1, 1, 1};
    float alpha = 1;
    sSurfaceLayer base;
    sSurfaceLayer reflection;
    sSurfaceLayer glow;
    uint32_t stage_count = 0;  ///< The sets of texture coordinates in a vertex: one for each textured layer.
    FcString environment_map;
    uint32_t environment_stage = 0;
    FcString glow_channel;
};

struct sSurface {
    sSurfaceMaterial material;
    uint32_t vertex_count = 0;
    FcArray<uint8_t> vertices;  ///< For each a position, a normal and the texture coordinates.
    FcArray<uint16_t> indices;  ///< A triangle list.
};
