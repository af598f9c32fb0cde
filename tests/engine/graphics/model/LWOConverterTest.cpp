/*
 * Tests how polygons of an LWO object become triangles, and which of these reach a collision mesh.
 * MakeObject writes points and polygons as LWOB chunks in memory and has FcLWO read them, so the
 * converter gets its input by way of the real reader.
 */
#include <gtest/gtest.h>

#include "engine/graphics/model/LWOConverter.h"
#include "engine/resources/formats/LWO.h"
#include "engine/utils/geometry/TriangleMesh.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/support/Maths.h"
#include "tools/writers/ByteWriter.h"

namespace {

using FtIndices = std::array<uint16_t, 3>;

FcLWO MakeObject(const std::vector<FcVector>& points, const std::vector<std::vector<uint16_t>>& polygons) {
    FcByteWriter out;
    out.BeginForm("LWOB").BeginChunk("PNTS");
    for (const FcVector& point : points)
        out.Float(point.x).Float(point.y).Float(point.z);
    out.EndChunk().BeginChunk("POLS");
    for (const auto& polygon : polygons) {
        out.U16(polygon.size());
        for (const uint16_t index : polygon)
            out.U16(index);
        // Every polygon ends with its surface number, which the converter must pass on unchanged.
        out.U16(7);
    }
    out.EndChunk().EndChunk();

    FcMemoryFile file;
    file.Open(out.Bytes().data(), FiFile::kRead, out.Size());
    FcLWO object;
    EXPECT_TRUE(object.LoadLWO(file));
    return object;
}

TEST(LWOConverterTest, CutsPolygonsIntoFansAndSkipsThoseWithoutThreeRealPoints) {
    FcLWOConverter converter;
    // The third polygon names point 4 of an object with points 0 to 3, and is left out as a whole.
    // The last is cut from its first corner into (1, 2, 3) and (1, 3, 0).
    converter.Triangulate(
        MakeObject({{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0}, {0, 1}, {0, 1, 2, 4}, {1, 2, 3, 0}}));

    const auto& triangles = converter.Triangles();
    ASSERT_EQ(triangles.Count(), 2u);
    EXPECT_EQ(triangles[0].points, (FtIndices{1, 2, 3}));
    EXPECT_EQ(triangles[1].points, (FtIndices{1, 3, 0}));
    EXPECT_EQ(triangles[1].surface, 7);
    EXPECT_EQ(triangles[1].normal, FcVector(0, 0, 1));
}

TEST(LWOConverterTest, MeshKeepsAllPointsAndOnlyTrianglesWithAnArea) {
    // With base 0 to 1, a height of 0.0005 counts as no area while 0.01 is enough. Points 0 and 5
    // coincide, so triangles using both are flat.
    const FcLWO object = MakeObject({{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {2, 0.0005f, 0}, {2, 0.01f, 0}, {0, 0, 0}},
                                    {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 5, 4}, {0, 4, 5}});
    FcTriangleMesh mesh;
    ASSERT_TRUE(FcLWOConverter().ConvertToTriangleMesh(object, mesh));

    // Unused and repeated points stay, so point numbers remain those of the object.
    EXPECT_EQ(mesh.VertexCount(), 6u);
    ASSERT_EQ(mesh.TriangleCount(), 1u);
    EXPECT_EQ(mesh.TriangleVertex(0, 2), FcVector(2, 0.01f, 0));
}

}  // namespace
