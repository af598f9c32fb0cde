/*
 * Keeps the geometry given to a surface in plain vectors and answers the surface's queries from
 * them. SetGeometry stores the raw buffer and its layout, from which Extract pulls the positions
 * and normals that the iterator, the bounds and the average normal then read. It has to run before
 * AddMorphTarget, which takes the length of its arrays from the current vertex count.
 */
#include "tests/support/RecordingObjects.h"

#include <algorithm>
#include <numeric>

#include "engine/utils/geometry/Bounds.h"

ZELK_REGISTER(RecordedTexture);
ZELK_REGISTER(RecordedPrimitive);
ZELK_REGISTER(RecordedShader);
ZELK_REGISTER(RecordedSurface);

namespace {

class VertexIterator : public FiSurface::iVertexIterator {
public:
    // Starts past the end, so IsDone is true and Position throws until First is called.
    explicit VertexIterator(RecordedSurface& surface) : m_surface(surface), m_index(surface.VertexCount()) {}

    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    bool IsDone() const override { return m_index >= m_surface.VertexCount(); }
    FcVector* Position() override { return &m_surface.positions.at(m_index); }
    FcVector* Normal() override { return &m_surface.normals.at(m_index); }

private:
    RecordedSurface& m_surface;
    uint32_t m_index = 0;
};

}  // namespace

void RecordedSurface::SetGeometry(uint32_t vertex_count, const void* vertices, const FcVertexDeclaration& layout,
                                  uint32_t index_count, const uint16_t* triangle_list) {
    const size_t bytes = size_t{vertex_count} * layout.Size();
    declaration = layout;
    // Counted in floats: 3 vertices of 24 bytes make 72 bytes, so 18 floats. The layout's size
    // must be a multiple of four for the bytes to fit.
    vertex_data.resize(bytes / sizeof(float));
    std::copy_n(static_cast<const char*>(vertices), bytes, reinterpret_cast<char*>(vertex_data.data()));
    positions = Extract(FcVertexDeclaration::VC_Position, vertex_count);
    normals = Extract(FcVertexDeclaration::VC_Normal, vertex_count);
    indices.assign(triangle_list, triangle_list + index_count);
    // Old targets were sized for the previous vertex count, and their indices end here.
    morph_targets.clear();

    m_radius = 0;
    // Measured from the origin, not from the middle of the bounds.
    for (const FcVector& position : positions)
        m_radius = std::max(m_radius, position.Length());
}

std::vector<FcVector> RecordedSurface::Extract(FcVertexDeclaration::eContents kind, uint32_t vertex_count) const {
    std::vector<FcVector> vectors(vertex_count);
    const size_t stride = declaration.Size();
    // A kind that the layout lacks leaves default vectors, so normals stays as long as positions.
    if (uint32_t offset = 0; declaration.Offset(kind, offset)) {
        for (size_t vertex = 0; vertex < vertex_count; ++vertex) {
            // With a stride of 24 and an offset of 12, vertex 2 starts at float (48 + 12) / 4 =
            // 15.
            const float* xyz = &vertex_data[(vertex * stride + offset) / sizeof(float)];
            vectors[vertex] = {xyz[0], xyz[1], xyz[2]};
        }
    }
    return vectors;
}

uint32_t RecordedSurface::AddMorphTarget(const FcVector* target_positions, const FcVector* target_normals) {
    sMorphTarget& target = morph_targets.emplace_back();
    target.positions.assign(target_positions, target_positions + VertexCount());
    target.normals.assign(target_normals, target_normals + VertexCount());
    return static_cast<uint32_t>(morph_targets.size() - 1);
}

void RecordedSurface::SetMorphWeight(uint32_t target, float weight) {
    if (target < morph_targets.size())
        morph_targets[target].weight = weight;
}

FcBounds RecordedSurface::Bounds() {
    FcBounds bounds;
    for (const FcVector& position : positions)
        bounds.AddPoint(position);
    return bounds;
}

FcVector RecordedSurface::AverageNormal() {
    const FcVector sum = std::accumulate(normals.begin(), normals.end(), FcVector());
    // Opposed normals can cancel, and so short a sum has no useful direction, so the z axis is
    // returned instead.
    return sum.Length() < kTolerance ? FcVector::AxisZ() : sum.Normalised();
}

std::unique_ptr<FiSurface::iVertexIterator> RecordedSurface::CreateVertexIterator() {
    return std::make_unique<VertexIterator>(*this);
}

FiShader* RecordedSurface::SetShader(std::unique_ptr<FiShader> shader) {
    m_p_shader = std::move(shader);
    return Shader();
}
