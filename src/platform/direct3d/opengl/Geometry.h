#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <epoxy/gl.h>

#include "platform/direct3d/Direct3D.h"

/// GL_POINTS, GL_LINES or GL_TRIANGLES.
GLenum FTopology(PrimitiveType type);

/// The indices that draw `vertex_count` vertices of `type` as a list, so that one batch can hold many strips and fans.
void FListIndices(PrimitiveType type, uint32_t vertex_count, std::vector<uint32_t>& indices);

/// Makes texture coordinates run the short way round across each triangle, as on the seam of a cylinder, where u goes
/// from 0.9 to 0.1 by way of 1. OpenGL cannot interpolate like that, so a corner that lies more than half a turn
/// from its triangle's first is replaced by a copy that is moved by whole turns.
class fcSeamUnwrapper {
public:
    /// `wrapped_words` are the offsets, within a vertex, of the coordinates that wrap. False when no triangle crosses
    /// a seam; otherwise Vertices() and Indices() hold what to draw instead.
    bool Unwrap(std::span<const uint32_t> vertex_words, uint32_t stride, std::span<const uint32_t> triangle_indices,
                std::span<const uint32_t> wrapped_words);

    std::span<const uint32_t> Vertices() const { return m_vertex_words; }
    std::span<const uint32_t> Indices() const { return m_indices; }

private:
    std::vector<uint32_t> m_vertex_words;
    std::vector<uint32_t> m_indices;
};
