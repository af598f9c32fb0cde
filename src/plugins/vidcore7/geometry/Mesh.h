#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/utils/maths/Plane.h"

/// A rough length, within about 9%, that needs no square root.
float FApproximateLength(const FcVector& vector);
/// The vector over its approximate length; unchanged when that is next to nothing.
FcVector FApproximatelyNormalised(const FcVector& vector);

/// Indexed triangles in main memory. Each vertex opens with its position, and then its normal if it has one.
struct sMesh {
    static constexpr uint32_t kVectorFloats = 3;

    uint32_t VertexCount() const { return stride ? static_cast<uint32_t>(floats.size() / stride) : 0; }
    std::span<const float> Vertex(uint32_t index) const {
        return std::span(floats).subspan(size_t{index} * stride, stride);
    }

    FcVector& Position(uint32_t index) { return VectorAt(index, 0); }
    const FcVector& Position(uint32_t index) const { return const_cast<sMesh*>(this)->Position(index); }
    /// Only when it has normals.
    FcVector& Normal(uint32_t index) { return VectorAt(index, kVectorFloats); }

    /// Becomes the part of `source` that lies in front of the plane. The source's vertices keep their indices, and
    /// those made on the plane follow them.
    void Clip(const sMesh& source, const FcPlane& plane);

    uint32_t stride = 0;  ///< Floats in a vertex.
    bool has_normals = false;
    std::vector<float> floats;
    std::vector<uint32_t> indices;

private:
    FcVector& VectorAt(uint32_t index, uint32_t offset) {
        return *reinterpret_cast<FcVector*>(&floats[size_t{index} * stride + offset]);
    }

    void ClipTriangle(const sMesh& source, std::span<const uint32_t, 3> corners, const FcPlane& plane);
    uint32_t ClipEdge(const sMesh& source, uint32_t from, uint32_t to, const FcPlane& plane);
};
