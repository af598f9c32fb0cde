#pragma once

#include <cstdint>
#include <span>

#include "engine/graphics/device/RenderTypes.h"
#include "engine/utils/maths/Point.h"
#include "platform/direct3d/VertexFormat.h"

/// A vertex of an immediate primitive, as the rendering device takes it.
struct sDeviceVertex {
    static constexpr uint32_t kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
    static constexpr uint32_t kWords = 6;

    float x = 0;
    float y = 0;
    float z = 0;
    uint32_t colour = 0;  ///< 0xAARRGGBB
    float u = 0;
    float v = 0;
};
static_assert(sizeof(sDeviceVertex) == sDeviceVertex::kWords * sizeof(uint32_t));

/// Cuts an immediate primitive into batches of a limited size that together draw the same thing. A batch holds only
/// whole points, lines or triangles, and carries a strip or a fan on from the one before.
///
///     for (fcVertexBatcher batch(type, vertices, limit); batch.Next();) ...
class fcVertexBatcher {
public:
    fcVertexBatcher(FcRenderTypes::ePrimitiveType type, std::span<const FcRenderTypes::sVertex> vertices,
                    uint32_t limit);

    /// Moves to the next batch. False when the vertices that are left draw nothing.
    bool Next();

    uint32_t VertexCount() const { return static_cast<uint32_t>(m_hub.size() + m_run.size()); }
    /// Its points, lines or triangles.
    uint32_t PrimitiveCount() const { return (VertexCount() - m_overlap) / m_group; }
    /// Writes the batch as device vertices, with `offset` added to each x and y.
    void Write(const FcPoint<float>& offset, uint32_t* words) const;

private:
    using FtVertices = std::span<const FcRenderTypes::sVertex>;

    uint32_t m_group = 1;    ///< The vertices that each further primitive takes.
    uint32_t m_overlap = 0;  ///< The vertices that a batch shares with the one before.
    uint32_t m_limit = 0;
    FtVertices m_hub;  ///< The centre of a fan, which opens every batch; otherwise empty.
    FtVertices m_run;
    FtVertices m_rest;
};
