/*
 * Converts an immediate primitive to device vertices once, so that it can be drawn many times
 * without further work. Build() fills either one static buffer or a list of chunks, and Render()
 * draws whichever it finds. Chunks pass through the device's shared vertex queue on every draw.
 */
#include "plugins/vidcore7/geometry/PrimitiveD3D.h"

#include <algorithm>

#include "engine/utils/config/DeveloperMode.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/geometry/DeviceVertex.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"

ZELK_REGISTER(fcPrimitiveD3D);

void fcPrimitiveD3D::Build(FcRenderTypes::ePrimitiveType type, std::span<const FcRenderTypes::sVertex> vertices) {
    m_type = type;
    m_chunks.clear();
    m_p_static_buffer.reset();
    // The old contents are already gone, so without a device the primitive is left empty.
    if (!g_p_d3d_device)
        return;

    // The offset becomes part of the stored vertices, so a later change shows only after another
    // Build().
    const FcPoint<float> offset = g_p_gd->VertexOffset();
    if (g_p_gd->UsesStaticBuffers()) {
        // With no real limit, a single batch holds every vertex that can be drawn.
        fcVertexBatcher whole(type, vertices, UINT32_MAX);
        if (!whole.Next())
            return;
        m_static_vertex_count = whole.VertexCount();
        m_p_static_buffer = FCreateStaticBuffer(sDeviceVertex::kFormat, m_static_vertex_count,
                                                [&](uint32_t* words) { whole.Write(offset, words); });
        return;
    }

    // Sizing chunks to the queue's capacity lets Render() request room for each one whole.
    const uint32_t limit = g_p_gd->VertexQueue(sDeviceVertex::kFormat).Capacity();
    for (fcVertexBatcher batch(type, vertices, limit); batch.Next();)
        batch.Write(offset, m_chunks.emplace_back(batch.VertexCount() * sDeviceVertex::kWords).data());
}

uint32_t fcPrimitiveD3D::Render() const {
    if (!g_p_d3d_device)
        return 0;
    const PrimitiveType type = g_p_gd->TranslatePrimitiveType(m_type);
    if (m_p_static_buffer) {
        g_p_d3d_device->DrawPrimitiveVB(type, *m_p_static_buffer, 0, m_static_vertex_count);
        return 0;
    }

    fcVertexQueueD3D& queue = g_p_gd->VertexQueue(sDeviceVertex::kFormat);
    uint32_t triangles = 0;
    for (const std::vector<uint32_t>& chunk : m_chunks) {
        const auto count = static_cast<uint32_t>(chunk.size() / sDeviceVertex::kWords);
        uint32_t* room = queue.Lock(count);
        if (!room)
            return 0;
        std::ranges::copy(chunk, room);
        // Unlock() ends the write and answers where the chunk starts in the buffer, so the copy
        // must be finished by then.
        g_p_d3d_device->DrawPrimitiveVB(type, queue.Buffer(), queue.Unlock(), count);
        if (FcDeveloperMode::m_enabled) {
            triangles = count / 3;
            g_statistics.total_triangles.IncrementValue(static_cast<int32_t>(triangles));
        }
    }
    return triangles;
}
