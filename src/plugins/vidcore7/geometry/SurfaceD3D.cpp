/*
 * Keeps a surface's triangles in main memory and draws them once for each pass of its shader.
 * SetGeometry() fills m_mesh, which morphing rewrites from a saved base shape and clipping only
 * reads. Render() brings the morph up to date, takes the visible mesh, puts its vertices into a
 * buffer and then runs the passes. A static buffer serves an unclipped mesh without morph targets;
 * all else goes through a vertex queue each time.
 */
#include "plugins/vidcore7/geometry/SurfaceD3D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/config/DeveloperMode.h"
#include "plugins/vidcore7/device/Conversions.h"
#include "plugins/vidcore7/device/GraphicsDeviceD3D.h"
#include "plugins/vidcore7/device/StateCache.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"
#include "plugins/vidcore7/shading/ShaderD3D.h"

namespace {

class cVertexIterator final : public FiSurface::iVertexIterator {
public:
    // Starts past the last vertex, so IsDone() holds until First() is called.
    explicit cVertexIterator(sMesh& mesh) : m_mesh(mesh), m_index(mesh.VertexCount()) {}

    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    bool IsDone() const override { return m_index >= m_mesh.VertexCount(); }
    FcVector* Position() override { return &m_mesh.Position(m_index); }
    // A mesh without normals lends out a dummy, so callers need no null check; what they write
    // there never reaches the mesh.
    FcVector* Normal() override { return m_mesh.has_normals ? &m_mesh.Normal(m_index) : &m_no_normal; }

private:
    sMesh& m_mesh;
    uint32_t m_index = 0;
    FcVector m_no_normal;
};

/// A buffer's vertices are shorter than the mesh's when those end in components that the format leaves out.
void CopyVertices(const sMesh& mesh, uint32_t* words, uint32_t stride) {
    if (stride == mesh.stride) {
        // Equal strides mean equal layouts, so one copy moves all the vertices.
        std::memcpy(words, mesh.floats.data(), std::span(mesh.floats).size_bytes());
        return;
    }
    for (uint32_t index = 0; index < mesh.VertexCount(); ++index, words += stride)
        std::memcpy(words, mesh.Vertex(index).data(), std::min(stride, mesh.stride) * sizeof(float));
}

/// The engine's extra clip plane, in the space of the current transform.
FcPlane LocalClipPlane(const FcGraphicsEngine& engine) {
    const FcPlane& plane = engine.ClippingPlane();
    const FcMatrix4x4& to_world = engine.Transform();
    // Dotting the normal with the rows of the transform carries the plane into local space without
    // inverting a matrix. The constant term is the plane's distance from the point where the local
    // origin lands.
    const auto along = [&](size_t axis) { return FDotProduct(plane.normal, to_world.Row(axis)); };
    return {along(0), along(1), along(2), plane.SignedDistance(to_world.Translation())};
}

/// Every pass is fogged, so additive ones would pile up the fog colour if it were not shared out among them.
void SetFogColour(const fcShaderD3D& shader) {
    // With three passes, two of them additive, there are 3 shares and each pass is fogged with a
    // third of the colour. A single pass keeps the full colour, even if it is additive.
    const uint32_t shares = shader.PassCount() > 1 ? shader.AdditivePassCount() + 1 : 1;
    const FcColour& colour = FcGraphicsEngine::Instance().FogParameters().m_colour;
    FSetRenderState(D3DRENDERSTATE_FOGCOLOR, FPackColour(colour * (1 / static_cast<float>(shares))));
}

uint32_t CountInStatistics(uint32_t triangles, uint32_t passes) {
    const uint32_t drawn = triangles * passes;
    // Turns the old average back into a sum, so it must run before the triangle total grows. After
    // 100 triangles in one pass, 50 in two passes add 100 drawn: (1 * 100 + 2 * 100) / 200 = 1.5.
    const float pass_sum = g_frame_surface_passes * static_cast<float>(g_frame_surface_triangles) +
                           static_cast<float>(passes) * static_cast<float>(drawn);
    ++g_frame_surface_count;
    g_frame_surface_triangles += drawn;
    // The total is still 0 if no pass has drawn anything, and dividing by it would spoil the
    // average.
    if (g_frame_surface_triangles > 0)
        g_frame_surface_passes = pass_sum / static_cast<float>(g_frame_surface_triangles);
    return drawn;
}

}  // namespace

ZELK_REGISTER(fcSurfaceD3D);

// Translates the engine's declaration into flexible vertex format bits. Texture coordinate sets
// beyond kMaxTexCoordSets are left out, which is how a buffer's stride can become shorter than the
// mesh's.
uint32_t FVertexFormat(const FcVertexDeclaration& declaration) {
    using Declaration = FcVertexDeclaration;
    uint32_t format = 0;
    uint32_t sets = 0;
    for (const Declaration::eContents kind : declaration.Contents()) {
        if (kind == Declaration::VC_Position)
            format |= D3DFVF_XYZ;
        else if (kind == Declaration::VC_Normal)
            format |= D3DFVF_NORMAL;
        else if (kind == Declaration::VC_Diffuse)
            format |= D3DFVF_DIFFUSE;
        else if (kind <= Declaration::VC_TexCoord4 && sets < kMaxTexCoordSets)
            format |= TexCoordSizeBits(sets++, Declaration::SizeOf(kind) / sizeof(float));
    }
    // The format stores the number of sets as a multiple of D3DFVF_TEX1, so two sets give
    // D3DFVF_TEX2.
    return format | sets * D3DFVF_TEX1;
}

fcSurfaceD3D::fcSurfaceD3D() = default;
fcSurfaceD3D::~fcSurfaceD3D() = default;

void fcSurfaceD3D::SetGeometry(uint32_t vertex_count, const void* vertices, const FcVertexDeclaration& declaration,
                               uint32_t index_count, const uint16_t* indices) {
    m_mesh = {};
    m_p_static_buffer.reset();
    m_p_own_queue.reset();
    m_radius.reset();
    m_bounds.reset();
    m_average_normal.reset();
    m_base_shape = {};
    m_morph_targets.clear();
    m_morph_changed = false;

    m_format = FVertexFormat(declaration);
    // Without vertices or positions the mesh stays empty, and Render() then has nothing to draw.
    if (vertex_count == 0 || !(m_format & D3DFVF_XYZ))
        return;
    m_mesh.stride = declaration.Size() / sizeof(float);
    m_mesh.has_normals = m_format & D3DFVF_NORMAL;
    m_mesh.floats.resize(size_t{vertex_count} * m_mesh.stride);
    std::memcpy(m_mesh.floats.data(), vertices, std::span(m_mesh.floats).size_bytes());

    // Written as a subtraction, which cannot wrap because first never passes index_count. Of 7
    // indices, two triangles are read and the last index is ignored.
    for (uint32_t first = 0; index_count - first >= 3; first += 3) {
        const std::span triangle(indices + first, 3);
        // Drops a triangle that names a vertex which does not exist, so later code can use the
        // indices unchecked.
        if (std::ranges::max(triangle) < vertex_count)
            m_mesh.indices.insert(m_mesh.indices.end(), triangle.begin(), triangle.end());
    }

    if (g_p_gd && g_p_gd->UsesStaticBuffers()) {
        m_p_static_buffer = FCreateStaticBuffer(
            m_format, vertex_count, [this](uint32_t* words) { CopyVertices(m_mesh, words, FVertexSize(m_format)); });
    }
}

uint32_t fcSurfaceD3D::AddMorphTarget(const FcVector* positions, const FcVector* normals) {
    const uint32_t count = VertexCount();
    // The first target saves the unmorphed shape. It also gives up the static buffer, whose fixed
    // vertices could not follow the morph, so Upload() turns to a queue.
    if (m_morph_targets.empty()) {
        m_p_static_buffer.reset();
        for (uint32_t index = 0; index < count; ++index) {
            m_base_shape.positions.push_back(m_mesh.Position(index));
            m_base_shape.normals.push_back(m_mesh.has_normals ? m_mesh.Normal(index) : FcVector());
        }
    }
    // Both arrays must hold an entry for every vertex, the normals even if the mesh has none.
    m_morph_targets.push_back({{positions, positions + count}, {normals, normals + count}});
    m_morph_changed = true;
    return static_cast<uint32_t>(m_morph_targets.size() - 1);
}

void fcSurfaceD3D::SetMorphWeight(uint32_t target, float weight) {
    // Ignores unknown targets, and changes too small to be worth morphing every vertex again.
    if (target < m_morph_targets.size() && std::abs(weight - m_morph_targets[target].weight) >= kTolerance) {
        m_morph_targets[target].weight = weight;
        m_morph_changed = true;
    }
}

void fcSurfaceD3D::ApplyMorphTargets() {
    float total = 0;
    for (const sMorphTarget& target : m_morph_targets)
        total += target.weight;
    // A first weight of exactly 1 asks for weights that sum to 1: weights 1 and 3 become 0.25 and
    // 0.75. Any other first weight leaves them as given, and a total of 0 brings back the base
    // shape.
    const float scale = total == 0 ? 0 : m_morph_targets.front().weight == 1 ? 1 / total : 1;

    for (uint32_t index = 0; index < VertexCount(); ++index) {
        // Starting from the base shape each time keeps earlier morphs from adding up. Target
        // positions are offsets that are added to it.
        FcVector position = m_base_shape.positions[index];
        FcVector normal = m_base_shape.normals[index];
        for (const sMorphTarget& target : m_morph_targets) {
            if (const float weight = scale * target.weight; weight != 0) {
                position += target.positions[index] * weight;
                normal = FApproximatelyNormalised(normal + target.normals[index] * weight);
            }
        }
        m_mesh.Position(index) = position;
        if (m_mesh.has_normals)
            m_mesh.Normal(index) = normal;
    }
    m_morph_changed = false;
}

float fcSurfaceD3D::Radius() {
    if (!m_radius) {
        float farthest = 0;
        // Squared distances from the local origin are enough for the comparison, so only the
        // largest needs a root.
        for (uint32_t index = 0; index < VertexCount(); ++index)
            farthest = std::max(farthest, m_mesh.Position(index).MagnitudeSquared());
        m_radius = std::sqrt(farthest);
    }
    return *m_radius;
}

FcBounds fcSurfaceD3D::Bounds() {
    if (!m_bounds) {
        m_bounds.emplace();
        for (uint32_t index = 0; index < VertexCount(); ++index)
            m_bounds->AddPoint(m_mesh.Position(index));
    }
    return *m_bounds;
}

FcVector fcSurfaceD3D::AverageNormal() {
    if (!m_average_normal) {
        FcVector sum;
        for (uint32_t index = 0; m_mesh.has_normals && index < VertexCount(); ++index)
            sum += m_mesh.Normal(index);
        // Normals that cancel out, or a mesh without any, leave a sum with no usable direction,
        // and the z axis stands in for it.
        m_average_normal = FApproximateLength(sum) < kTolerance ? FcVector::AxisZ() : FApproximatelyNormalised(sum);
    }
    return *m_average_normal;
}

std::unique_ptr<FiSurface::iVertexIterator> fcSurfaceD3D::CreateVertexIterator() {
    return std::make_unique<cVertexIterator>(m_mesh);
}

FiShader* fcSurfaceD3D::SetShader(std::unique_ptr<FiShader> shader) {
    m_p_shader = FCast<fcShaderD3D>(std::move(shader));
    return Shader();
}

FiShader* fcSurfaceD3D::Shader() const {
    return m_p_shader.get();
}

uint32_t fcSurfaceD3D::Render() {
    // The global shader, when set, takes precedence over the surface's own.
    fcShaderD3D* shader = m_p_global_shader ? FCast<fcShaderD3D>(m_p_global_shader) : m_p_shader.get();
    // BeginRender() is tested last, so it runs only when there is a device and something to draw.
    if (!g_p_d3d_device || !shader || m_mesh.indices.empty() || !shader->BeginRender())
        return 0;
    // Has to precede clipping and upload, which both read the morphed vertices.
    if (m_morph_changed)
        ApplyMorphTargets();

    const sMesh& mesh = VisibleMesh();
    const sVertexSource source = Upload(mesh);
    if (!source.p_buffer)
        return 0;
    if (g_p_gd->FogEnabled())
        SetFogColour(*shader);

    uint32_t passes_drawn = 0;
    for (uint32_t pass = 0; pass < shader->PassCount(); ++pass) {
        // A pass that cannot be set up is skipped and left out of the statistics, while the others
        // still draw.
        if (!shader->SetUpPass(pass, *this))
            continue;
        // The device counts indices from first_vertex, so they stay the same wherever the vertices
        // landed in the queue.
        g_p_d3d_device->DrawIndexedPrimitiveVB(D3DPT_TRIANGLELIST, *source.p_buffer, source.first_vertex,
                                               mesh.VertexCount(), mesh.indices);
        ++passes_drawn;
    }
    const auto triangles = static_cast<uint32_t>(mesh.indices.size() / 3);
    return FcDeveloperMode::m_enabled ? CountInStatistics(triangles, passes_drawn) : 0;
}

/// Good until the next surface is drawn.
const sMesh& fcSurfaceD3D::VisibleMesh() {
    const FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    if (!engine.IsClipPlaneEnabled())
        return m_mesh;
    // Shared by all surfaces, so its vectors keep their memory from one draw to the next.
    static sMesh clipped;
    clipped.Clip(m_mesh, LocalClipPlane(engine));
    return clipped;
}

fcSurfaceD3D::sVertexSource fcSurfaceD3D::Upload(const sMesh& mesh) {
    // The static buffer holds the whole mesh. A clipped one has other vertices and must be
    // uploaded.
    if (m_p_static_buffer && &mesh == &m_mesh)
        return {m_p_static_buffer.get(), 0};

    fcVertexQueueD3D& queue = QueueFor(mesh.VertexCount());
    uint32_t* room = queue.Lock(mesh.VertexCount());
    if (!room)
        return {};
    CopyVertices(mesh, room, queue.Stride());
    return {&queue.Buffer(), queue.Unlock()};
}

fcVertexQueueD3D& fcSurfaceD3D::QueueFor(uint32_t vertex_count) {
    fcVertexQueueD3D& shared = g_p_gd->VertexQueue(m_format);
    // The shared queue is preferred. A mesh too large for it could never be locked there in one
    // piece.
    if (vertex_count <= shared.Capacity())
        return shared;
    // The surface's own queue is kept between draws and replaced only when a larger mesh comes, as
    // clipping can add vertices.
    if (!m_p_own_queue || vertex_count > m_p_own_queue->Capacity())
        m_p_own_queue = std::make_unique<fcVertexQueueD3D>(m_format, vertex_count, UINT32_MAX);
    return *m_p_own_queue;
}
