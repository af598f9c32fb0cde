/*
 * Checks how a vertex declaration finds, transforms and converts the components of raw vertex
 * data. The tests build typed vertices, Pack copies them into bytes, FcVertexDeclaration works on
 * those bytes, and Unpack turns the result back into structs to compare. The basis tests share
 * kTriangle and WithBases, where Map has to work out the bases itself because kTextured has none.
 */
#include <gmock/gmock.h>

#include "engine/graphics/device/VertexDeclaration.h"
#include "tests/support/Maths.h"

namespace {

using enum FcVertexDeclaration::eContents;
using testing::ElementsAre;

const FcVertexDeclaration kTextured{VC_Position, VC_Normal, VC_TexCoord2};
const FcVertexDeclaration kBumped{VC_Position, VC_Normal, VC_TexCoord2, VC_Basis};

// The members must keep the order and sizes that kTextured declares, as the vertices are handed
// over as plain bytes. The same holds for sBumped and kBumped.
struct sTextured {
    FcVector position, normal;
    float u = 0, v = 0;
};

struct sBumped {
    sTextured base;
    FcVector tangent, binormal, basis_normal;
};

template <typename T>
FcArray<uint8_t> Pack(const std::vector<T>& values) {
    FcArray<uint8_t> bytes;
    bytes.SetSize(uint32_t(values.size() * sizeof(T)));
    std::memcpy(bytes.Data(), values.data(), bytes.Count());
    return bytes;
}

template <typename T>
std::vector<T> Unpack(const FcArray<uint8_t>& bytes) {
    // The byte count must be a multiple of sizeof(T): the division drops a remainder, while the
    // copy takes every byte.
    std::vector<T> values(bytes.Count() / sizeof(T));
    std::memcpy(values.data(), bytes.Data(), bytes.Count());
    return values;
}

std::vector<sBumped> WithBases(const std::vector<sTextured>& vertices, const FcArray<uint16_t>& indices) {
    FcArray<uint8_t> mapped;
    FcVertexDeclaration::Map(kTextured, Pack(vertices), indices, kBumped, mapped);
    return Unpack<sBumped>(mapped);
}

/// Faces the viewer, with u along y and v along x.
const std::vector<sTextured> kTriangle = {
    {{0, 0, 0}, {0, 0, -3}, 0, 0}, {{4, 0, 0}, {0, 0, -3}, 0, 1}, {{0, 2, 0}, {0, 0, 3}, 1, 0}};

TEST(VertexDeclarationTest, FindsComponentsByPlaceAndByKind) {
    const FcVertexDeclaration layout{VC_Position, VC_TexCoord2, VC_Diffuse, VC_TexCoord2, VC_Basis};
    EXPECT_EQ(layout.Size(), 68u);

    FcVertexDeclaration::tOffset component;
    ASSERT_TRUE(layout.Offset(4, component));
    EXPECT_EQ(component.m_contents, VC_Basis);
    EXPECT_EQ(component.m_offset, 32u);
    EXPECT_FALSE(layout.Offset(5, component));

    uint32_t offset = 0;
    // The last argument counts components of one kind, starting at 1. The second VC_TexCoord2 lies
    // after 12 + 8 + 4 bytes, at 24.
    ASSERT_TRUE(layout.Offset(VC_TexCoord2, offset, 2));
    EXPECT_EQ(offset, 24u);
    EXPECT_FALSE(layout.Offset(VC_TexCoord2, offset, 3));
    EXPECT_FALSE(layout.Offset(VC_Position, offset, 0));
}

TEST(VertexDeclarationTest, TransformMovesThePositionAndOnlyTurnsTheNormal) {
    const sTextured vertex{{1, 0, 0}, {0, 1, 0}, 0.25f, 0.5f};
    sTextured result;
    EXPECT_EQ(kTextured.Transform(FcMatrix4x4({10, 0, 0}, {}, {2, 2, 2}), &vertex, &result), sizeof vertex);
    // Scale comes before translation: 1 * 2 + 10 = 12. The normal takes the scale but not the
    // translation, and is left with a length of 2.
    EXPECT_EQ(result.position, FcVector(12, 0, 0));
    EXPECT_EQ(result.normal, FcVector(0, 2, 0));
    EXPECT_EQ(result.v, 0.5f);
}

TEST(VertexDeclarationTest, MapReordersAndUsesEachSourceComponentOnce) {
    FcArray<uint8_t> mapped;
    // The source vertices are (1 | 2, 3) and (4 | 5, 6). The first VC_TexCoord2 takes 2, 3; the
    // second finds no source left and is filled with zeros.
    FcVertexDeclaration::Map({VC_TexCoord1, VC_TexCoord2}, Pack<float>({1, 2, 3, 4, 5, 6}), {},
                             {VC_TexCoord2, VC_TexCoord2, VC_TexCoord1}, mapped);
    EXPECT_THAT(Unpack<float>(mapped), ElementsAre(2, 3, 0, 0, 1, 5, 6, 0, 0, 4));
}

TEST(VertexDeclarationTest, BasesFollowTheTextureAndFaceTheWayOfTheNormal) {
    // The second triangle names a vertex that does not exist, and the last index has no triangle.
    const std::vector<sBumped> vertices = WithBases(kTriangle, {0, 1, 2, 0, 1, 9, 0});
    ASSERT_EQ(vertices.size(), 3u);
    EXPECT_TRUE(IsNear(vertices[0].tangent, {0, 1, 0}));
    EXPECT_TRUE(IsNear(vertices[0].binormal, {1, 0, 0}));
    EXPECT_TRUE(IsNear(vertices[0].base.normal, {0, 0, -1}));
    EXPECT_TRUE(IsNear(vertices[0].basis_normal, {0, 0, -1}));
    // Vertex 2 has the opposite normal, so its basis normal is turned round although the triangle
    // is the same.
    EXPECT_TRUE(IsNear(vertices[2].basis_normal, {0, 0, 1}));
}

TEST(VertexDeclarationTest, RecalculateReplacesTheBasesAndCollinearCoordinatesGiveNone) {
    std::vector<sBumped> vertices = WithBases(kTriangle, {0, 1, 2});
    // With u at 0 in all three corners there is no direction of u, so zero must replace the
    // tangent {0, 1, 0} that WithBases made.
    vertices[2].base.u = 0;
    FcArray<uint8_t> data = Pack(vertices);
    kBumped.Recalculate(data, {0, 1, 2});
    EXPECT_EQ(Unpack<sBumped>(data)[0].tangent, FcVector());
}

TEST(VertexDeclarationTest, ASeamSharesOneBasisButAPoleDoesNot) {
    // A second triangle meets the first at the origin, with u along x.
    std::vector<sTextured> vertices = kTriangle;
    vertices.insert(vertices.end(), {{{0, 0, 0}, {}, 0, 0}, {{-2, 0, 0}, {}, -1, 0}, {{0, -4, 0}, {}, 0, -1}});
    const FcArray<uint16_t> indices{0, 1, 2, 3, 4, 5};

    vertices.resize(vertices.size() + 8);  // Ten at the origin.
    const std::vector<sBumped> seam = WithBases(vertices, indices);
    // The two triangles have the tangents {0, 1, 0} and {1, 0, 0}, which are combined for vertices
    // at one position.
    EXPECT_TRUE(IsNear(seam[0].tangent, FcVector(1, 1, 0).Normalised()));
    EXPECT_EQ(seam[3].tangent, seam[0].tangent);

    // An eleventh vertex at the origin exceeds the limit for sharing, so vertex 0 keeps the
    // tangent of its own triangle.
    vertices.emplace_back();
    EXPECT_TRUE(IsNear(WithBases(vertices, indices)[0].tangent, {0, 1, 0}));
}

}  // namespace
