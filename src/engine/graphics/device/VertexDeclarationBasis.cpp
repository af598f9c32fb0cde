// Tangent bases for bump mapping: at each vertex, the directions in which u and v grow, and their normal.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/utils/maths/Point.h"

namespace {

/// More vertices than this in one place are a pole and not a seam, and keep their own bases.
constexpr size_t kMostVerticesOnSeam = 10;

// Copied whole into the buffer as a VC_Basis component, so the order and size of the fields are
// part of the vertex format. While directions are being summed, `normal` stays unused; Finished
// fills it in.
struct sBasis {
    FcVector tangent;
    FcVector binormal;
    FcVector normal;
};

/// Reaches the components of the vertices in a packed buffer. One that the layout lacks reads as zero.
class FcVertex {
public:
    // Keeps a pointer to the array's bytes, so the array must outlive this object and must not be
    // resized meanwhile. Texture coordinates come from the first VC_TexCoord2 alone; without one
    // they read as zero, and each triangle then yields a zero basis.
    FcVertex(const FcVertexDeclaration& layout, const FcArray<uint8_t>& data)
        : m_p_data(data.Data()),
          m_stride(layout.Size()),
          m_count(m_stride ? data.Count() / m_stride : 0),
          m_position(Find(layout, FcVertexDeclaration::VC_Position)),
          m_normal(Find(layout, FcVertexDeclaration::VC_Normal)),
          m_tex_coords(Find(layout, FcVertexDeclaration::VC_TexCoord2)) {}

    uint32_t Count() const { return m_count; }
    FcVector Position(uint32_t vertex) const { return Read<FcVector>(vertex, m_position); }
    FcVector Normal(uint32_t vertex) const { return Read<FcVector>(vertex, m_normal); }
    FcPoint<float> TexCoords(uint32_t vertex) const { return Read<FcPoint<float>>(vertex, m_tex_coords); }

private:
    static std::optional<uint32_t> Find(const FcVertexDeclaration& layout, FcVertexDeclaration::eContents kind) {
        uint32_t offset = 0;
        return layout.Offset(kind, offset) ? std::optional(offset) : std::nullopt;
    }

    template <typename T>
    T Read(size_t vertex, std::optional<uint32_t> offset) const {
        // Copied bytewise because a packed layout need not align its components. The vertex number
        // is not checked here, so callers keep it below Count.
        T value;
        if (offset)
            std::memcpy(&value, m_p_data + vertex * m_stride + *offset, sizeof value);
        return value;
    }

    const uint8_t* m_p_data = nullptr;
    // Must stay declared before `m_count`, whose initialiser divides by it; members are
    // initialised in order of declaration.
    uint32_t m_stride = 0;
    uint32_t m_count = 0;
    std::optional<uint32_t> m_position;
    std::optional<uint32_t> m_normal;
    std::optional<uint32_t> m_tex_coords;
};

/// Zero for a triangle whose texture coordinates lie in a line.
sBasis TriangleBasis(const FcVertex& vertices, const uint16_t* corners) {
    const FcVector edge1 = vertices.Position(corners[1]) - vertices.Position(corners[0]);
    const FcVector edge2 = vertices.Position(corners[2]) - vertices.Position(corners[0]);
    const FcPoint<float> uv1 = vertices.TexCoords(corners[1]) - vertices.TexCoords(corners[0]);
    const FcPoint<float> uv2 = vertices.TexCoords(corners[2]) - vertices.TexCoords(corners[0]);

    // The determinant of the two texture edges. Its sign is negative where the texture is
    // mirrored, and dividing by it keeps the directions right, hence the test on the absolute
    // value alone.
    const float area = uv1.x * uv2.y - uv1.y * uv2.x;
    if (std::abs(area) < kTolerance)
        return {};
    // Solves edge = tangent * u + binormal * v for both edges. With edges (2, 0, 0) and (0, 2, 0)
    // and texture edges (0.5, 0) and (0, 0.5), the area is 0.25, the tangent (4, 0, 0) and the
    // binormal (0, 4, 0): the distance covered per unit of u and of v.
    return {(edge1 * uv2.y - edge2 * uv1.y) / area, (edge2 * uv1.x - edge1 * uv2.x) / area};
}

/// Adds a triangle's or a neighbour's directions to those gathered so far.
void SetBasis(sBasis& sum, const sBasis& part) {
    sum.tangent += part.tangent;
    sum.binormal += part.binormal;
}

/// A texture seam splits a point into several vertices. Gives them one basis, so that the seam does not show.
void FindAndFixDegenerateVertexBasis(const FcVertex& vertices, std::vector<sBasis>& bases) {
    const auto count = static_cast<uint32_t>(bases.size());
    std::vector<bool> joined(count);
    std::vector<uint32_t> group;
    for (uint32_t first = 0; first < count; ++first) {
        if (joined[first])
            continue;

        const FcVector position = vertices.Position(first);
        group = {first};
        // Compares with the later vertices, so the time can grow with the square of their number.
        // The search stops at an eleventh vertex, which is enough for the size test below.
        for (uint32_t other = first + 1; other < count && group.size() <= kMostVerticesOnSeam; ++other) {
            if (FDistanceSquared(position, vertices.Position(other)) < kTolerance)
                group.push_back(other);
        }
        if (group.size() == 1 || group.size() > kMostVerticesOnSeam)
            continue;

        // The sum is complete before any basis of the group is overwritten. The parts are not yet
        // normalised, so a triangle with a more stretched texture weighs more.
        sBasis sum;
        for (const uint32_t vertex : group)
            SetBasis(sum, bases[vertex]);
        for (const uint32_t vertex : group) {
            bases[vertex] = {sum.tangent.Normalised(), sum.binormal.Normalised()};
            joined[vertex] = true;
        }
    }
}

sBasis Finished(const sBasis& sum, const FcVector& vertex_normal) {
    const FcVector tangent = sum.tangent.Normalised();
    const FcVector binormal = sum.binormal.Normalised();
    const FcVector normal = FCrossProduct(tangent, binormal).Normalised();
    // A mirrored texture turns the cross product to the far side of the surface. Tangent (1, 0, 0)
    // and binormal (0, -1, 0) give (0, 0, -1), which a vertex normal of (0, 0, 1) flips back. With
    // a zero vertex normal nothing is flipped.
    return {tangent, binormal, FDotProduct(normal, vertex_normal) < 0 ? -normal : normal};
}

}  // namespace

// Sums the triangles' directions at their corners, merges vertices that share a place, then
// normalises and writes. One vertex number serves both buffers, so they must hold the same
// vertices in the same order; they may also be one buffer.
bool FcVertexDeclaration::CreateBasisVectors(const FcVertexDeclaration& from, const FcArray<uint8_t>& from_data,
                                             const FcArray<uint16_t>& indices, const FcVertexDeclaration& to,
                                             uint32_t basis_offset, FcArray<uint8_t>& to_data) {
    const FcVertex source(from, from_data);
    const FcVertex destination(to, to_data);
    std::vector<sBasis> bases(destination.Count());

    // One or two indices left over at the end are ignored: 7 indices make 2 triangles.
    for (uint32_t index = 0; index + 2 < indices.Count(); index += 3) {
        const uint16_t* corners = &indices[index];
        // Checking the largest corner covers all three, and has to come first because neither
        // FcVertex nor `bases` checks a vertex number.
        if (*std::max_element(corners, corners + 3) >= bases.size())
            continue;
        const sBasis triangle = TriangleBasis(source, corners);
        for (const uint16_t corner : {corners[0], corners[1], corners[2]})
            SetBasis(bases[corner], triangle);
    }

    // Needs the sums of all triangles, and must precede Finished so that the merged directions
    // also determine the normal.
    FindAndFixDegenerateVertexBasis(source, bases);

    uint32_t normal_offset = 0;
    const bool has_normal = to.Offset(VC_Normal, normal_offset);
    const size_t stride = to.Size();
    for (uint32_t vertex = 0; vertex < bases.size(); ++vertex) {
        uint8_t* bytes = to_data.Data() + vertex * stride;
        const sBasis basis = Finished(bases[vertex], source.Normal(vertex));
        // Read before the writes below, which may go to the same bytes. If the layout has no
        // normal this is a zero vector's result and is not stored.
        const FcVector normal = destination.Normal(vertex).Normalised();
        std::memcpy(bytes + basis_offset, &basis, sizeof basis);
        if (has_normal)
            std::memcpy(bytes + normal_offset, &normal, sizeof normal);
    }
    return true;
}
