#pragma once

#include <array>
#include <cstdint>

// A flexible vertex format is the sum of its components, which lie in a vertex in this order.
constexpr uint32_t D3DFVF_XYZ = 0x2;
constexpr uint32_t D3DFVF_XYZRHW = 0x4;
constexpr uint32_t D3DFVF_NORMAL = 0x10;
constexpr uint32_t D3DFVF_DIFFUSE = 0x40;
constexpr uint32_t D3DFVF_SPECULAR = 0x80;
constexpr uint32_t D3DFVF_TEX1 = 0x100;  ///< Once for each set of texture coordinates.

constexpr uint32_t kMaxTexCoordSets = 8;

/// The bits of a format which say that a set of texture coordinates has 1 to 4 floats.
uint32_t TexCoordSizeBits(uint32_t set, uint32_t floats);

/// Where the components of a format lie in a vertex. Offsets and sizes are in 32-bit words.
struct VertexLayout {
    struct Component {
        uint32_t offset = 0;
        uint32_t size = 0;  ///< 0 when the vertices lack it.

        bool operator==(const Component&) const = default;
    };

    explicit VertexLayout(uint32_t format);

    /// An absent component for a set that the format lacks.
    Component TexCoords(uint32_t set) const { return set < kMaxTexCoordSets ? tex_coords[set] : Component{}; }

    Component position;
    Component normal;
    Component diffuse;
    std::array<Component, kMaxTexCoordSets> tex_coords;
    uint32_t stride = 0;
};
