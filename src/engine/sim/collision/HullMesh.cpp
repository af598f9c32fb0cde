/*
 * Loads the triangles of a hull and narrows them down to the few that deserve an exact test. Load
 * fills the mesh and then builds a sphere for each triangle and a tree over them. Search walks
 * that tree with one shape, while Intersection walks the trees of two meshes against each other.
 * Both gather their answers in arrays shared by all meshes, so a caller must finish with one
 * result before it asks for the next.
 */
#include "engine/sim/collision/HullMesh.h"

#include "engine/graphics/model/LWOConverter.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/resources/formats/LWO.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/geometry/BoundingCylinder.h"
#include "engine/utils/geometry/Transform.h"

ZELK_REGISTER(FcHullMesh);
ZELK_RESOURCE_TYPE(FcHullMesh, "collision_hull", "lwo");

namespace {

using Spheres = std::span<const FcBoundingSphere>;
using Pairs = FcArray<FcSpacePartition::tPair>;

constexpr const char* kDebugTexture = "texture:/images/debug/triangle";
constexpr float kDebugTextureCorners[3][2] = {{0, 0}, {1, 1}, {0, 1}};
constexpr float kDebugNormalLength = 3;

// Each query clears its array and fills it again. Searching once more while looping over a result
// would change the array under the loop.
FcArray<uint32_t> g_found_triangles;
Pairs g_found_pairs;

template <typename Shape>
void CollectTriangles(const FcSpacePartition& node, Spheres spheres, const Shape& shape) {
    for (const uint32_t triangle : node.Triangles()) {
        if (spheres[triangle].IsIntersecting(shape))
            g_found_triangles.Add(triangle);
    }
    // A leaf is entered without testing its sphere, since its triangles are tested one by one
    // anyway. For other parts, a miss rules out the whole branch.
    for (const FcSpacePartition* part : node.Parts()) {
        if (part->IsLeaf() || part->Sphere().IsIntersecting(shape))
            CollectTriangles(*part, spheres, shape);
    }
}

template <typename Shape>
const FcArray<uint32_t>& SearchTree(const FcSpacePartition* root, Spheres spheres, const Shape& shape) {
    g_found_triangles.Clear();
    // A mesh without triangles has no tree and gives an empty result.
    if (root)
        CollectTriangles(*root, spheres, shape);
    return g_found_triangles;
}

/// A node or a single triangle of one of two trees, with its bounding volumes in the frame of the first.
struct sVolume {
    bool Overlaps(const sVolume& other) const {
        return sphere.IsIntersecting(other.sphere) && box.IsIntersecting(other.box);
    }

    const FcSpacePartition* node = nullptr;  ///< Null for a triangle.
    uint32_t triangle = 0;
    FcBoundingSphere sphere;
    FcBounds box;
};

/// One of two trees that are walked against each other.
struct sTree {
    sVolume Node(const FcSpacePartition& node) const { return Placed({&node, 0, node.Sphere(), node.Bounds()}); }
    sVolume Triangle(uint32_t index) const {
        // A triangle's box is drawn round its sphere, not round its corners, so it is looser than
        // the triangle itself.
        return Placed({nullptr, index, spheres[index], FcBounds(spheres[index])});
    }

    sVolume Placed(sVolume volume) const {
        // Only the second tree has a transform. The first is already in the common frame.
        if (transform) {
            volume.sphere.Transform(*transform);
            volume.box.Transform(*transform);
        }
        return volume;
    }

    /// A leaf is not worth a test of its own, so its triangles stand in for it.
    void ForEachPart(const FcSpacePartition& node, auto visit) const {
        for (const uint32_t triangle : node.Triangles())
            visit(Triangle(triangle));
        for (const FcSpacePartition* part : node.Parts()) {
            if (part->IsLeaf())
                ForEachPart(*part, visit);
            else
                visit(Node(*part));
        }
    }

    Spheres spheres;
    const FcTransform* transform = nullptr;
};

/// Opens the larger of two overlapping volumes, until both are triangles.
void CollectPairs(const sTree& first, const sVolume& a, const sTree& second, const sVolume& b) {
    if (!a.Overlaps(b))
        return;
    // With radii of 5 for a and 3 for b, a is opened, and its parts of radius 2 then cause b to be
    // opened. Equal radii open a. A triangle cannot be opened, so the other side is, whatever its
    // size. Only one side is split at a time, which keeps a pair from turning up twice.
    if (a.node && (!b.node || a.sphere.Radius() >= b.sphere.Radius()))
        first.ForEachPart(*a.node, [&](const sVolume& part) { CollectPairs(first, part, second, b); });
    else if (b.node)
        second.ForEachPart(*b.node, [&](const sVolume& part) { CollectPairs(first, a, second, part); });
    else
        g_found_pairs.Add({a.triangle, b.triangle});
}

}  // namespace

std::unique_ptr<FcObject> FcHullMesh::Clone() const {
    return std::make_unique<FcHullMesh>(*this);
}

bool FcHullMesh::Load(FiFile* stream) {
    static FcStatisticTimer timer("Hull load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    m_mesh = {};
    FcLWO object;
    const bool loaded = stream && object.LoadLWO(*stream) && FcLWOConverter().ConvertToTriangleMesh(object, m_mesh);
    // This runs even after a failed load, so that the spheres, the bounds and the tree match
    // whatever the mesh now holds.
    BuildBoundingVolumes();
    return loaded;
}

void FcHullMesh::BuildBoundingVolumes() {
    m_spheres.Clear();
    m_bounds.SetInvalid();
    FcArray<uint32_t> all_triangles(TriangleCount());
    for (uint32_t triangle = 0; triangle < TriangleCount(); ++triangle) {
        // The sphere starts at the centroid with no radius and grows to take in each corner:
        // corners at distances of 2, 3 and 4 give a radius of 4. It is stored at the triangle's
        // own index, which the searches depend on.
        FcBoundingSphere& sphere = m_spheres.Add({m_mesh.Centroid(triangle), 0});
        for (const FcVector& vertex : m_mesh.GetVertices(triangle)) {
            sphere.Add(vertex);
            m_bounds.AddPoint(vertex);
        }
        all_triangles.Add(triangle);
    }
    // The tree is built last because it takes the finished spheres. Search and Intersection check
    // for the null.
    m_p_partition =
        TriangleCount() > 0 ? std::make_unique<FcSpacePartition>(m_mesh, m_spheres, all_triangles) : nullptr;
}

float FcHullMesh::Radius() const {
    // The sphere starts at the origin of the hull's frame, not at the middle of the triangles, so
    // an off-centre hull gets a larger radius.
    FcBoundingSphere sphere;
    for (uint32_t triangle = 0; triangle < TriangleCount(); ++triangle) {
        for (const FcVector& vertex : m_mesh.GetVertices(triangle))
            sphere.Add(vertex);
    }
    return sphere.Radius();
}

const FcArray<uint32_t>& FcHullMesh::Search(const FcBoundingSphere& sphere) const {
    return SearchTree(m_p_partition.get(), m_spheres, sphere);
}

const FcArray<uint32_t>& FcHullMesh::Search(const FcBoundingCylinder& cylinder) const {
    return SearchTree(m_p_partition.get(), m_spheres, cylinder);
}

const Pairs& FcHullMesh::Intersection(const FcHullMesh& other, const FcTransform& transform) const {
    g_found_pairs.Clear();
    // If either mesh lacks a tree, the cleared array is returned and there are no pairs.
    if (m_p_partition && other.m_p_partition) {
        const sTree own_tree{m_spheres, nullptr};
        const sTree other_tree{other.m_spheres, &transform};
        // This mesh goes first, so the first index of each pair is its own and the second belongs
        // to the other mesh.
        CollectPairs(own_tree, own_tree.Node(*m_p_partition), other_tree, other_tree.Node(*other.m_p_partition));
    }
    return g_found_pairs;
}

void FcHullMesh::Render(const FcMatrix4x4& transform) const {
    if (TriangleCount() == 0)
        return;
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetTransform(transform);
    engine.SetColour(FcColour::White());
    engine.SetAlpha(1);

    engine.SetTextureImage(FcResourceManager::Instance().Load<FiTextureImage>(kDebugTexture));
    engine.Begin(FcGraphicsEngine::PT_Triangles);
    for (uint32_t triangle = 0; triangle < TriangleCount(); ++triangle) {
        for (uint32_t corner = 0; corner < 3; ++corner) {
            engine.SetTexCoord(kDebugTextureCorners[corner][0], kDebugTextureCorners[corner][1]);
            engine.AddVertex(m_mesh.TriangleVertex(triangle, corner));
        }
    }
    engine.End();

    // The texture is taken off before the normals are drawn as plain lines, each starting at the
    // centre of its triangle's sphere.
    engine.SetTextureImage(nullptr);
    engine.Begin(FcGraphicsEngine::PT_Lines);
    for (uint32_t triangle = 0; triangle < TriangleCount(); ++triangle) {
        const FcVector& centre = m_spheres[triangle].Position();
        engine.AddVertex(centre);
        engine.AddVertex(centre + m_mesh.Triangle(triangle).Normal() * kDebugNormalLength);
    }
    engine.End();
}
