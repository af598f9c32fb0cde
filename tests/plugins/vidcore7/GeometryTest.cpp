/*
 * Sends vertices, surfaces and whole frames through a running device and compares what arrives at
 * the fake display with values worked out by hand. The fake copies the vertices of each draw, so
 * they can be read after the plug-in has reused its buffers. The tests cover the cutting of
 * primitives into batches, the vertex queue, surface measurements, morphing, clipping and
 * statistics.
 */
#include <bit>

#include "engine/graphics/device/Primitive.h"
#include "engine/graphics/device/VertexDeclaration.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/geometry/Bounds.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/geometry/DeviceVertex.h"
#include "plugins/vidcore7/geometry/SurfaceD3D.h"
#include "plugins/vidcore7/geometry/VertexQueueD3D.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/plugins/vidcore7/Shapes.h"
#include "tests/support/TraceCapture.h"

namespace {

using enum FcVertexDeclaration::eContents;
using testing::ElementsAre;
using testing::FloatEq;
using testing::Pointwise;

class GeometryTest : public FakeDeviceTest {
protected:
    // A fatal failure in SetUp() keeps the test body from running, so the tests can use the device
    // without checking it.
    void SetUp() override { ASSERT_TRUE(Start()); }

    /// Each has its own number for x.
    static FcArray<sVertex> Vertices(uint32_t count) {
        FcArray<sVertex> vertices;
        for (uint32_t i = 0; i < count; ++i)
            vertices.Add({float(i)});
        return vertices;
    }

    // Reinterprets every word, including packed colours, which make no sense as floats; tests skip
    // those and look at the words instead.
    static std::vector<float> Floats(const FakeDisplay::Draw& draw) {
        std::vector<float> floats;
        for (const uint32_t word : draw.words)
            floats.push_back(std::bit_cast<float>(word));
        return floats;
    }

    /// The draws since the last call, each as its vertex count and the numbers of its first two vertices.
    std::vector<std::array<int, 3>> TakeBatches() {
        // Reads x of the first two vertices, which Vertices() set to their index, so the result
        // shows where a batch begins. A draw must hold at least two vertices, and the cases are
        // chosen to leave that many.
        std::vector<std::array<int, 3>> batches;
        for (const FakeDisplay::Draw& draw : std::exchange(m_display.draws, {}))
            batches.push_back({int(draw.vertex_count), int(Floats(draw)[0]), int(Floats(draw)[sDeviceVertex::kWords])});
        return batches;
    }

    static uint32_t Draw(FiSurface& surface) {
        FiSurface* const batch[] = {&surface};
        return Engine().RenderSurfaces(batch, 1);
    }
};

TEST_F(GeometryTest, LongPrimitivesAreCutIntoBatchesThatJoinUp) {
    struct Case {
        ePrimitiveType type;
        uint32_t count;
        std::vector<std::array<int, 3>> batches;
    };
    // A batch holds up to 2048 vertices. A line strip repeats one vertex, so its second batch
    // starts at 2047 and has 3000 - 2047 = 953. A triangle strip repeats two and starts at 2046,
    // an even number, which keeps the winding. A fan repeats its hub: vertex 0 and the 953 from
    // 2047 on make 954. Separate triangles stop at 2046, the last multiple of 3, and vertices that
    // complete no line or triangle are dropped.
    const Case cases[] = {
        {PT_Points, 2050, {{2048, 0, 1}, {2, 2048, 2049}}},
        {PT_Lines, 5, {{4, 0, 1}}},
        {PT_LineStrip, 3000, {{2048, 0, 1}, {953, 2047, 2048}}},
        {PT_Triangles, 3000, {{2046, 0, 1}, {954, 2046, 2047}}},
        {PT_Triangles, 7, {{6, 0, 1}}},
        {PT_Triangles, 2, {}},
        {PT_TriangleStrip, 3000, {{2048, 0, 1}, {954, 2046, 2047}}},
        {PT_TriangleStrip, 2048, {{2048, 0, 1}}},
        {PT_TriangleFan, 3000, {{2048, 0, 1}, {954, 0, 2047}}},
        {PT_TriangleFan, 0, {}},
    };
    for (const Case& c : cases) {
        Device().RenderVertices(c.type, Vertices(c.count));
        EXPECT_EQ(TakeBatches(), c.batches) << c.type;
        // Captured primitives have to be cut in the same way as vertices drawn directly.
        Device().RenderPrimitive(*Device().CapturePrimitive(c.type, Vertices(c.count)));
        EXPECT_EQ(TakeBatches(), c.batches) << c.type;
    }
}

TEST_F(GeometryTest, PixelAddressesTakeTheOffsetAndColoursAreTruncated) {
    Settings().override_pixel_texel_offsets = true;
    Settings().pixel_offset_x = -0.5f;
    ChangeSetting("pixel_offset_y", -0.25f);
    const FcArray<sVertex> point{{10, 20, 3, {1, 0.5f, 0, 1, 0.25f, 0.75f}}};
    Device().RenderVertices(PT_Points, point);
    Device().SetAddressPixels(true);
    Device().RenderVertices(PT_Points, point);

    EXPECT_THAT(Floats(m_display.draws[0]), ElementsAre(10, 20, 3, testing::_, 0.25f, 0.75f));
    // Only the draw made with pixel addresses on is shifted: 10 - 0.5 = 9.5 and 20 - 0.25 = 19.75.
    EXPECT_THAT(Floats(m_display.draws[1]), ElementsAre(9.5f, 19.75f, 3, testing::_, 0.25f, 0.75f));
    // Green is 0.5 x 255 = 127.5, which is cut to 0x7F; rounding would give 0x80.
    EXPECT_EQ(m_display.draws[0].words[3], 0xFFFF7F00);
}

TEST_F(GeometryTest, QueueAppendsUntilItIsFullAndThenDiscards) {
    fcVertexQueueD3D queue(FVertexFormat({VC_Position, VC_Normal, VC_TexCoord2, VC_TexCoord2}), 2048);
    ASSERT_EQ(queue.Capacity(), 1600u);
    std::vector<uint32_t> starts;
    // The first two locks fill the queue exactly, 100 + 1500 = 1600. The single vertex then finds
    // no room and starts over at 0, which is the one lock with different flags, and the last lock
    // follows it at 1.
    for (const uint32_t count : {100, 1500, 1, 100}) {
        ASSERT_TRUE(queue.Lock(count));
        starts.push_back(queue.Unlock());
    }
    EXPECT_THAT(starts, ElementsAre(0, 100, 0, 1));
    EXPECT_THAT(m_display.buffer_locks, ElementsAre(0x1020, 0x1020, 0x2020, 0x1020));
    // More than the whole capacity can't fit even after a discard, so the lock is refused.
    EXPECT_FALSE(queue.Lock(1601));

    const TraceCapture trace;
    m_display.failing = {"LockVertices"};
    Device().RenderVertices(PT_Points, Vertices(1));
    EXPECT_THAT(trace.Text(), testing::HasSubstr("Vertex queue lock failed\n"));
    EXPECT_TRUE(m_display.draws.empty());
}

TEST_F(GeometryTest, FormatCodesSayHowLargeEachSetIs) {
    const uint32_t format =
        FVertexFormat({VC_Position, VC_Normal, VC_Diffuse, VC_TexCoord1, VC_TexCoord2, VC_TexCoord4});
    // Position, normal and diffuse give 0x052, and three texture sets 0x300. From bit 16 on, each
    // set has two bits for its size: 3 for one float, 0 for two and 2 for four, which makes
    // 0x230000.
    EXPECT_EQ(format, 0x230352u);
    // 3 + 3 + 1 + 1 + 2 + 4 words, with the colour packed into one.
    EXPECT_EQ(FVertexSize(format), 14u);
}

TEST_F(GeometryTest, SurfaceMeasuresItselfAndShowsItsVertices) {
    const auto vertex = [](float u, float v) { return sMeshVertex{{3 * u, -4 * v, 0}, {u, 0, 1}}; };
    const std::unique_ptr<FiSurface> surface = MakeGrid(1, vertex, {});
    EXPECT_EQ(surface->Radius(), 5);
    EXPECT_EQ(surface->Bounds().Min(), FcVector(0, -4, 0));
    EXPECT_EQ(surface->Bounds().Max(), FcVector(3, 0, 0));
    // The normals add up to (2, 0, 4). The length is an estimate, 4 + 0.34375 x 2 = 4.6875, where
    // the exact one is about 4.472, so an exact square root would fail this check.
    EXPECT_FLOAT_EQ(surface->AverageNormal().z, 4 / (4 + 2 * 0.34375f));

    const auto iterator = surface->CreateVertexIterator();
    // A new iterator counts as done until First() is called.
    EXPECT_TRUE(iterator->IsDone());
    std::vector<float> seen;
    for (iterator->First(); !iterator->IsDone(); iterator->Next())
        seen.push_back(iterator->Position()->y + iterator->Normal()->x);
    EXPECT_THAT(seen, ElementsAre(0, 1, -4, -3));

    // The two normals cancel out, and a sum of zero has no direction, so the average falls back to
    // the z axis.
    const float opposed[] = {1, 0, 0, 1, 0, 0, 0, 2, 0, -1, 0, 0};
    surface->SetGeometry(2, opposed, {VC_Position, VC_Normal}, 0, nullptr);
    EXPECT_EQ(surface->Radius(), 2);
    EXPECT_EQ(surface->AverageNormal(), FcVector::AxisZ());
}

TEST_F(GeometryTest, MorphWeightsAreScaledOnlyWhenTheFirstIsOne) {
    Settings().use_static_buffers = true;
    const std::unique_ptr<FiSurface> wall = MakeWall(1, 5, {GlowLayer({1, 1, 1})});
    const std::vector<FcVector> none(4), right(4, {8, 0, 0}), up(4, {0, 8, 0});
    EXPECT_EQ(wall->AddMorphTarget(right.data(), none.data()), 0u);
    EXPECT_EQ(wall->AddMorphTarget(up.data(), none.data()), 1u);
    // There are only targets 0 and 1, so this weight must have no effect.
    wall->SetMorphWeight(2, 1);

    const auto corner = [&](float first, float second) {
        wall->SetMorphWeight(0, first);
        wall->SetMorphWeight(1, second);
        Draw(*wall);
        const std::vector<float> floats = Floats(m_display.draws.back());
        return std::pair(floats[0], floats[1]);
    };
    // The corner rests at (-1, 1). With weights 1 and 1 each is halved, which adds 4 both ways.
    // With 0.5 and 1 they are used as they are and add 4 and 8. With 0.5 and -0.5, which add up to
    // 0, the corner stays at rest.
    EXPECT_EQ(corner(1, 1), std::pair(3.0f, 5.0f));
    EXPECT_EQ(corner(0.5f, 1), std::pair(3.0f, 9.0f));
    EXPECT_EQ(corner(0.5f, -0.5f), std::pair(-1.0f, 1.0f));
}

TEST_F(GeometryTest, ClippingInterpolatesEveryFloatOfAnyLayoutInTheSurfacesOwnSpace) {
    const float vertices[] = {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0,   //
                              4, 0, 0, 1, 0, 0, 4, 4, 4, 4, 4, 40,  //
                              0, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    // Index 3 lies beyond the three vertices, so the second triangle must be left out of the draw.
    const uint16_t indices[] = {0, 1, 2, 0, 1, 3};
    const std::unique_ptr<FiSurface> triangle = FiSurface::Create();
    triangle->SetGeometry(3, vertices, {VC_Position, VC_Normal, VC_TexCoord2, VC_TexCoord2, VC_TexCoord2}, 6, indices);
    triangle->SetShader(MakeShader({GlowLayer({1, 1, 1})}));

    // In the surface's space, this keeps x < 2.
    Engine().SetTransform({{100, 0, 0}, {}, {3, 3, 3}});
    Engine().SetClipPlanes(1, 100, {-1, 0, 0, 106});
    Draw(*triangle);

    const FakeDisplay::Draw& draw = m_display.draws.back();
    // Corner 1 is cut off, and the new vertices 3 and 4 on its two edges turn the rest into two
    // triangles.
    EXPECT_THAT(draw.indices, ElementsAre(0, 3, 4, 0, 4, 2));
    const std::vector<float> floats = Floats(draw);
    const float half_root = std::sqrt(0.5f);
    // Vertex 3 lies halfway along the edge from 0 to 1, so 4 becomes 2 and 40 becomes 20. The
    // normal is made unit length again after mixing, from (0.5, 0, 0.5). At 12 floats a vertex, it
    // begins at float 36.
    const std::vector<float> expected{2, 0, 0, half_root, 0, half_root, 2, 2, 2, 2, 2, 20};
    EXPECT_THAT(std::vector(floats.begin() + 36, floats.begin() + 48), Pointwise(FloatEq(), expected));
}

TEST_F(GeometryTest, StatisticsCountTheFrameBeforeInDeveloperMode) {
    const std::unique_ptr<FiSurface> invisible = MakeWall(1, 5, {MakeLayer(FiShader::cLayer::OP_Bump)});
    const std::unique_ptr<FiSurface> one_pass = MakeWall(1, 5, {GlowLayer({1, 1, 1})});
    const sTexture texture = PlainTexture(0xFF);
    const std::unique_ptr<FiSurface> three_passes = MakeWall(1, 5, std::vector(3, GlowLayer({1, 1, 1}, texture)));
    FcDeveloperMode::Enable(false);
    // The count of triangles is kept only in developer mode; the same surface gives 6 below, two
    // triangles in each of three passes.
    EXPECT_EQ(Draw(*three_passes), 0u);

    FcDeveloperMode::Enable(true);
    // Three equal frames show that the values belong to one frame: a running sum would give 6
    // direct triangles instead of 2.
    for (int frame = 0; frame < 3; ++frame) {
        Engine().BeginFrame();
        Engine().DrawFilledRect(0, 0, 1, 1);
        EXPECT_EQ(Draw(*invisible), 0u);
        EXPECT_EQ(Draw(*one_pass), 2u);
        EXPECT_EQ(Draw(*three_passes), 6u);
        Engine().EndFrame();
    }
    // The mode is global, so it is switched off again for the tests that follow.
    FcDeveloperMode::Enable(false);

    EXPECT_EQ(g_statistics.direct_triangles.Value(), 2);
    // The invisible surface is counted here although it adds no triangles.
    EXPECT_EQ(g_statistics.surfaces.Value(), 3);
    EXPECT_EQ(g_statistics.surface_triangles.Value(), 8);
    EXPECT_EQ(g_statistics.total_triangles.Value(), 10);
    EXPECT_EQ(g_statistics.surface_passes.Value(), 2);
    EXPECT_EQ(g_statistics.texture_changes.Value(), 2);
    EXPECT_EQ(g_statistics.active_textures.Value(), 1);
    EXPECT_EQ(g_statistics.active_texture_bytes.Value(), 16);
}

}  // namespace
