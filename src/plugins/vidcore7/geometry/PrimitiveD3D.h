#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/device/RenderTypes.h"
#include "platform/direct3d/Direct3D.h"

/// A captured immediate primitive. Its vertices are converted once, and kept either in a static buffer or in chunks
/// that each fit the vertex queue.
class fcPrimitiveD3D : public FiPrimitive {
    ZELK_CLASS(fcPrimitiveD3D, FiPrimitive)

public:
    /// Replaces what it holds. Vertices that make no whole line or triangle are dropped.
    void Build(FcRenderTypes::ePrimitiveType type, std::span<const FcRenderTypes::sVertex> vertices);
    /// In developer mode, answers a third of the vertices in its last chunk; otherwise 0.
    uint32_t Render() const;

private:
    FcRenderTypes::ePrimitiveType m_type = FcRenderTypes::PT_Points;
    std::vector<std::vector<uint32_t>> m_chunks;  ///< The words of device vertices.
    std::unique_ptr<IDirect3DVertexBuffer7> m_p_static_buffer;
    uint32_t m_static_vertex_count = 0;
};
