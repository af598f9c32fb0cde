#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/graphics/device/Surface.h"
#include "engine/utils/geometry/Bounds.h"
#include "plugins/vidcore7/geometry/Mesh.h"

class fcShaderD3D;
class fcVertexQueueD3D;
class IDirect3DVertexBuffer7;

/// The flexible vertex format of a declaration. Components that a rendering device has no use for are left out.
uint32_t FVertexFormat(const FcVertexDeclaration& declaration);

/// A mesh with its morph targets and its shader. The vertices stay in main memory, where they are morphed and
/// clipped and where the game reads them; each draw copies them to a vertex queue, unless a static buffer has them.
class fcSurfaceD3D : public FiSurface {
    ZELK_CLASS(fcSurfaceD3D, FiSurface)

public:
    fcSurfaceD3D();
    ~fcSurfaceD3D() override;

    /// Triangles that name a vertex beyond the count are dropped.
    void SetGeometry(uint32_t vertex_count, const void* vertices, const FcVertexDeclaration& declaration,
                     uint32_t index_count, const uint16_t* indices) override;
    void TransformBaseGeometry(const FcArray<FcMatrix4x4>&) override {}
    void SetVertexDeclaration(const FcVertexDeclaration&) override {}

    /// A target holds offsets from the base shape.
    uint32_t AddMorphTarget(const FcVector* positions, const FcVector* normals) override;
    void SetMorphWeight(uint32_t target, float weight) override;

    /// These three are worked out when first asked for, and do not follow later morphing.
    float Radius() override;
    FcBounds Bounds() override;
    FcVector AverageNormal() override;
    uint32_t VertexCount() const override { return m_mesh.VertexCount(); }
    std::unique_ptr<iVertexIterator> CreateVertexIterator() override;

    FiShader* SetShader(std::unique_ptr<FiShader> shader) override;
    FiShader* Shader() const override;

    bool Reserved17(uint32_t) override { return false; }

    /// Draws the triangles once for each pass of the shader. Answers how many that makes, in developer mode only.
    uint32_t Render();

private:
    struct sMorphTarget {
        std::vector<FcVector> positions;
        std::vector<FcVector> normals;
        float weight = 0;
    };

    /// Where the rendering device finds a mesh's vertices.
    struct sVertexSource {
        IDirect3DVertexBuffer7* p_buffer = nullptr;  ///< Null when there was no room.
        uint32_t first_vertex = 0;
    };

    void ApplyMorphTargets();
    const sMesh& VisibleMesh();
    sVertexSource Upload(const sMesh& mesh);
    fcVertexQueueD3D& QueueFor(uint32_t vertex_count);

    sMesh m_mesh;
    uint32_t m_format = 0;
    std::unique_ptr<fcShaderD3D> m_p_shader;
    std::unique_ptr<IDirect3DVertexBuffer7> m_p_static_buffer;
    std::unique_ptr<fcVertexQueueD3D> m_p_own_queue;  ///< For more vertices than the device's queue holds.

    std::optional<float> m_radius;
    std::optional<FcBounds> m_bounds;
    std::optional<FcVector> m_average_normal;

    sMorphTarget m_base_shape;  ///< Taken when the first target is added.
    std::vector<sMorphTarget> m_morph_targets;
    bool m_morph_changed = false;
};
