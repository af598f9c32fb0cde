/*
 * Splits a primitive's vertices into batches and writes them in the device's layout. Next() picks
 * the vertices of a batch, and the counts and Write() then refer to it until the next call.
 */
#include "plugins/vidcore7/geometry/DeviceVertex.h"

#include <algorithm>
#include <cstring>

#include "plugins/vidcore7/device/Conversions.h"

namespace {

struct sGrouping {
    uint32_t group = 1;
    uint32_t overlap = 0;
};

/// By ePrimitiveType.
constexpr sGrouping kGroupings[] = {{1, 0}, {2, 0}, {1, 1}, {3, 0}, {1, 2}, {1, 2}};

}  // namespace

fcVertexBatcher::fcVertexBatcher(FcRenderTypes::ePrimitiveType type, FtVertices vertices, uint32_t limit)
    : m_limit(limit), m_rest(vertices) {
    // A type outside the table is treated as separate points.
    const sGrouping grouping = type < std::size(kGroupings) ? kGroupings[type] : sGrouping{};
    m_group = grouping.group;
    m_overlap = grouping.overlap;
    if (type == FcRenderTypes::PT_TriangleFan && !vertices.empty()) {
        m_hub = vertices.first(1);
        m_rest = vertices.subspan(1);
    }
}

bool fcVertexBatcher::Next() {
    // A strip of 10 vertices with a limit of 4 gives batches of 4 that each start 2 further on:
    // 0-3, 2-5, 4-7 and 6-9. The 2 vertices left then equal the overlap and end the loop.
    size_t count = std::min<size_t>(m_hub.size() + m_rest.size(), m_limit);
    count -= count % m_group;
    if (count <= m_overlap)
        return false;
    m_run = m_rest.first(count - m_hub.size());
    m_rest = m_rest.subspan(count - m_overlap);
    return true;
}

void fcVertexBatcher::Write(const FcPoint<float>& offset, uint32_t* words) const {
    for (const FtVertices vertices : {m_hub, m_run}) {
        for (const auto& [x, y, z, state] : vertices) {
            const sDeviceVertex vertex{
                x + offset.x, y + offset.y, z, FPackColour(state.r, state.g, state.b, state.alpha), state.u, state.v};
            std::memcpy(words, &vertex, sizeof vertex);
            words += sDeviceVertex::kWords;
        }
    }
}
