/*
 * Checks how a triangle mesh keeps its vertices, its index triples and the planes that belong to
 * them in step. The fixture starts with one triangle in z = 2, and the tests add to it, overwrite
 * its vertices or transform them.
 */
#include "engine/utils/geometry/Transform.h"
#include "engine/utils/geometry/TriangleMesh.h"
#include "tests/support/Maths.h"

namespace {

class TriangleMeshTest : public testing::Test {
protected:
    TriangleMeshTest() {
        // The last vertex doubles the first.
        m_mesh.SetVertices({{0, 0, 2}, {3, 0, 2}, {0, 3, 2}, {0, 0, 2}});
        m_mesh.SetMaxTriangles(2);
        m_mesh.AddTriangle(0, 1, 2);
    }

    FcTriangleMesh m_mesh;
};

TEST_F(TriangleMeshTest, DuplicatesAreJudgedByPositionAndOrder) {
    m_mesh.AddTriangle(0, 1, 2);
    // Vertex 3 has the position of vertex 0, so this is the first triangle again despite its
    // different index.
    m_mesh.AddTriangle(3, 1, 2);
    EXPECT_EQ(m_mesh.TriangleCount(), 1u);

    // The same corners from another starting point count as a new triangle, which gets a plane
    // entry of its own even though the plane is equal.
    m_mesh.AddTriangle(1, 2, 0);
    ASSERT_EQ(m_mesh.TriangleCount(), 2u);
    EXPECT_EQ(m_mesh[1].plane, 1u);
    EXPECT_EQ(m_mesh.TriangleVertex(1, 0), FcVector(3, 0, 2));
    EXPECT_EQ(m_mesh.Triangle(1).PlaneEquation(), FcPlane(0, 0, 1, -2));
    EXPECT_EQ(m_mesh.Centroid(1), FcVector(1, 1, 2));
}

TEST_F(TriangleMeshTest, IndexPastTheEndAddsZeroVertices) {
    // Index 99 stretches the vertex list to 100 entries. Two corners then coincide at zero, so the
    // triangle is kept but has only a default plane.
    m_mesh.AddTriangle(1, 50, 99);
    EXPECT_EQ(m_mesh.VertexCount(), 100u);
    EXPECT_EQ(m_mesh.GetVertices(1), (std::array{FcVector(3, 0, 2), FcVector(), FcVector()}));
    EXPECT_EQ(m_mesh.Triangle(1).PlaneEquation(), FcPlane());
}

TEST_F(TriangleMeshTest, AddVerticesOverwritesFromTheStart) {
    // Writing begins at vertex 0 and leaves the later ones in place, so the count stays 4 until
    // SetMaxVertices cuts it.
    m_mesh.AddVertices(std::array{FcVector(7, 7, 7)});
    EXPECT_EQ(m_mesh.VertexCount(), 4u);
    m_mesh.SetMaxVertices(2);
    EXPECT_EQ(m_mesh.Vertices(), (FcArray<FcVector>{{7, 7, 7}, {3, 0, 2}}));
}

TEST_F(TriangleMeshTest, OnlyAMatrixRenormalisesTheTransformedPlanes) {
    FcTransform transform;
    transform.SetScale(2);
    transform.SetTranslation({1, 0, 0});

    FcTriangleMesh copy = m_mesh;
    copy.Transform(m_mesh.Vertices(), m_mesh.Planes(), transform);
    EXPECT_EQ(copy.TriangleVertex(0, 1), FcVector(7, 0, 4));
    // The normal carries the scale of 2, so it can't be taken for a unit vector after this
    // overload.
    EXPECT_EQ(copy.Triangle(0).Normal(), FcVector(0, 0, 2));

    // The sources are m_mesh's own arrays, so a second transform starts afresh: 3 * 2 + 1 = 7
    // again.
    copy.Transform(m_mesh.Vertices(), m_mesh.Planes(), transform.Matrix());
    EXPECT_EQ(copy.TriangleVertex(0, 1), FcVector(7, 0, 4));
    EXPECT_EQ(copy.Triangle(0).Normal(), FcVector(0, 0, 1));
}

}  // namespace
