/*
 * Rewrites primitives so that they can be drawn as plain indexed lists. FListIndices expands
 * strips and fans into points, lines or triangles matching FTopology, and fcSeamUnwrapper can then
 * take such a triangle list and duplicate the corners whose wrapped coordinates jump across a
 * seam.
 */
#include "platform/direct3d/opengl/Geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>

namespace {

constexpr float kHalfTurn = 0.5f;

float Distance(uint32_t from_word, uint32_t to_word) {
    return std::bit_cast<float>(to_word) - std::bit_cast<float>(from_word);
}

}  // namespace

GLenum FTopology(PrimitiveType type) {
    switch (type) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST:
        case D3DPT_LINESTRIP: return GL_LINES;
        default: return GL_TRIANGLES;
    }
}

void FListIndices(PrimitiveType type, uint32_t vertex_count, std::vector<uint32_t>& indices) {
    const auto in_order = [&](uint32_t group) {
        // Leftover vertices that do not fill a group are dropped: 8 vertices of a triangle list
        // give 6 indices.
        indices.resize(vertex_count - vertex_count % group);
        std::iota(indices.begin(), indices.end(), 0u);
    };
    indices.clear();
    switch (type) {
        case D3DPT_POINTLIST: return in_order(1);
        case D3DPT_LINELIST: return in_order(2);
        case D3DPT_TRIANGLELIST: return in_order(3);
        case D3DPT_LINESTRIP:
            for (uint32_t i = 1; i < vertex_count; ++i)
                indices.insert(indices.end(), {i - 1, i});
            return;
        // Vertices 0 to 3 give (0, 1, 2) and then (2, 1, 3).
        case D3DPT_TRIANGLESTRIP:
            // Every other triangle is turned over, so that all wind like the first.
            for (uint32_t i = 2; i < vertex_count; ++i)
                indices.insert(indices.end(), {i - 2 + i % 2, i - 1 - i % 2, i});
            return;
        case D3DPT_TRIANGLEFAN:
            for (uint32_t i = 2; i < vertex_count; ++i)
                indices.insert(indices.end(), {0, i - 1, i});
            return;
    }
}

bool fcSeamUnwrapper::Unwrap(std::span<const uint32_t> vertex_words, uint32_t stride,
                             std::span<const uint32_t> triangle_indices, std::span<const uint32_t> wrapped_words) {
    const auto vertex = [&](size_t corner) {
        return vertex_words.subspan(size_t{triangle_indices[corner]} * stride, stride);
    };
    bool found_seam = false;
    for (size_t corner = 0; corner < triangle_indices.size(); ++corner) {
        // The triangle's first corner is the reference and has distance 0 to itself, so it is not
        // moved.
        const auto first = vertex(corner - corner % 3);
        const auto own = vertex(corner);
        const auto crosses = [&](uint32_t word) { return std::abs(Distance(first[word], own[word])) > kHalfTurn; };
        if (std::ranges::none_of(wrapped_words, crosses))
            continue;

        // The input is copied only once a seam turns up. It must not be this object's own
        // Vertices() or Indices(), which are overwritten here.
        if (!found_seam) {
            m_vertex_words.assign(vertex_words.begin(), vertex_words.end());
            m_indices.assign(triangle_indices.begin(), triangle_indices.end());
            found_seam = true;
        }
        const size_t copy = m_vertex_words.size();
        m_indices[corner] = static_cast<uint32_t>(copy / stride);
        m_vertex_words.insert(m_vertex_words.end(), own.begin(), own.end());
        for (const uint32_t word : wrapped_words) {
            // With 0.9 at the first corner and 0.1 here, the distance of -0.8 rounds to -1 turn,
            // and 0.1 becomes 1.1. Each word is tested again because another one may have caused
            // the copy, and because round would make a full turn of exactly 0.5.
            const float turns = crosses(word) ? std::round(Distance(first[word], own[word])) : 0;
            m_vertex_words[copy + word] = std::bit_cast<uint32_t>(std::bit_cast<float>(own[word]) - turns);
        }
    }
    return found_seam;
}
