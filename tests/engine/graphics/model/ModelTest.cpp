/*
 * Loads QXO files from memory or through the resource manager and checks geometry, merging,
 * morphing and shared ownership. A triangle written out byte by byte pins down the file layout,
 * while FcModelWriter builds the larger models. The damage tests change one byte of a good file at
 * an offset from a chunk's data, so each case has a single cause. Bad geometry must fail and leave
 * the model empty, but bad morph data must not cost the model its surfaces.
 */
#include <gmock/gmock.h>

#include "engine/graphics/model/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/engine/graphics/model/ModelFixture.h"
#include "tests/support/Maths.h"

namespace {

using namespace std::string_view_literals;
using testing::ElementsAre;

using ModelTest = ModelFixture;

// One textured triangle, worked out by hand.
constexpr std::string_view kTriangle =
    "FORM\0\0\0\xE4QXO "
    "OHDR\0\0\0\x1C"
    "\0\0\0\1\0\0\0\1\0\0\0\1C:\\art\\Skin.TGA\0"
    "SHDR\0\0\0\x40"
    "Hi\0"
    "\x3F\0\0\0\x3F\0\0\0\x3F\0\0\0\x3F\x80\0\0"  // Grey, opaque.
    "\0\0\0\0\0\0\0\1\0\0\0\x20"                  // The base layer has texture 1.
    "\0\0\0\0\0\0\0\0\0\0\0\0"
    "\0\0\0\0\0\0\0\0\0\0\0\0"
    "\0"
    "\0\0\0\3\0\0\0\0"
    "VERT\0\0\0\x60"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\xBF\0\0\0\0\0\0\0\0"
    "\0\0\0\0\0\0\0\x40\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\xBF\0\0\0\0\0\0\x80\x3F"
    "\0\0\x80\x3F\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x80\xBF\0\0\0\x3F\0\0\0\0"
    "INDX\0\0\0\x08"
    "\0\1\0\0\1\0\2\0"sv;

/// Where the data of the first chunk of that kind starts.
size_t DataOf(const FtBytes& bytes, std::string_view id) {
    // The 8 bytes skipped are the chunk's four-letter id and its four-byte size.
    return std::ranges::search(bytes, id).begin() - bytes.begin() + 8;
}

// A negative offset reaches back into the chunk's header: -8 is the first letter of the id, -4 the
// top byte of the size and -1 its lowest byte.
struct sDamage {
    const char* what = "";
    const char* chunk = "";
    int offset = 0;  ///< From the chunk's data.
    uint8_t byte = 0;
};

// Takes the bytes by value, so the caller's file stays whole. The checked at() stops a case whose
// chunk or offset does not exist from writing outside the data.
FtBytes Damaged(FtBytes bytes, const sDamage& damage) {
    bytes.at(DataOf(bytes, damage.chunk) + damage.offset) = damage.byte;
    return bytes;
}

// Sizes, counts and material values in these bytes are big-endian, but the vertex floats and the
// indices are little-endian. Each vertex takes 32 bytes: position, normal and one pair of texture
// coordinates.
FtBytes TriangleBytes() {
    return {kTriangle.begin(), kTriangle.end()};
}

/// Three equal opaque parts and a translucent one, each with two targets whose first corner lies at (part, target).
FcModelWriter Morphing() {
    FcModelWriter model;
    for (const float part_number : {0, 1, 2, 3}) {
        // Part 1 is translucent so that the surfaces end up in another order than the parts, which
        // would show up targets given to the wrong surface.
        auto& part = model.AddPart({.alpha = part_number == 1 ? 0.5f : 1});
        part.AddPolygon({{part_number, 0, 0}, {0, 1, 0}, {0, 0, 1}});
        for (const float target : {0, 1}) {
            part.morph_targets.push_back(part.vertices);
            // Only the first corner moves; the others keep the base shape. Its x still names the
            // part and its y names the target.
            part.morph_targets.back()[0] = {{part_number, target, 0}, {0, -1, 0}};
        }
    }
    model.AddMorphChannel("Smile", {{.frame = 0, .value = 0}, {.frame = 50, .value = 1}});
    model.AddMorphChannel("Frown",
                          {{.frame = 5, .value = 0.5f, .spline = true, .tension = 1, .continuity = 2, .bias = 3}});
    return model;
}

TEST_F(ModelTest, LoadsThroughTheResourceManager) {
    // The file name is lower case and has an extension, while the request below has capitals and
    // none; both must meet.
    WriteFile("ships/skua.qxo", kTriangle);
    const FcModel* model = Resources().Load<FcModel>("Model:/Ships/Skua");
    ASSERT_TRUE(model);
    // The furthest corner is (0, 2, 0), at distance 2 from the origin.
    EXPECT_EQ(model->Radius(), 2);

    model->Render();
    ASSERT_EQ(Draws().size(), 1u);
    const RecordedSurface& surface = *Draws()[0].surface;
    EXPECT_THAT(surface.positions, ElementsAre(FcVector(), FcVector(0, 2, 0), FcVector(1, 0, 0)));
    EXPECT_EQ(surface.normals[2], FcVector(0, 0, -1));
    // There are 8 floats to a vertex, so this is the third vertex's float 6, its first texture
    // coordinate.
    EXPECT_EQ(surface.vertex_data.at(2 * 8 + 6), 0.5f);
    EXPECT_THAT(surface.indices, ElementsAre(0, 1, 2));
    // The file says "C:\\art\\Skin.TGA". Folder, extension and case are dropped and the model's
    // own folder is used, with a single request made.
    EXPECT_THAT(Device().texture_requests, ElementsAre("texture:/ships/skin"));
}

TEST_F(ModelTest, BadGeometryGivesAnErrorAndAnEmptyModel) {
    // The huge count becomes 0x08000003. Times 32 bytes that is 0x100000060, whose low 32 bits are
    // 0x60, exactly the chunk's size, so a check done in 32 bits would let it through. With
    // texture 0 the stride shrinks to 24, and three vertices no longer fill the 96 bytes.
    const sDamage cases[] = {
        {"another form", "FORM", 3, '3'},
        {"no header", "OHDR", -8, 'X'},
        {"more shaders than there are", "OHDR", 7, 2},
        {"a negative shader count", "OHDR", 4, 0xFF},
        {"more texture names than there are", "OHDR", 8, 0x7F},
        {"a texture past the names", "SHDR", 26, 2},
        {"a negative texture", "SHDR", 23, 0xFF},
        {"a stride without the texture coordinates", "SHDR", 26, 0},
        {"no vertices", "SHDR", 59, 0},
        {"vertices that do not divide the chunk", "SHDR", 59, 5},
        {"a huge vertex count", "SHDR", 56, 0x08},
        {"no vertex chunk", "VERT", -8, 'X'},
        {"no index chunk", "INDX", -8, 'X'},
        {"an index chunk without its first word", "INDX", -1, 1},
        {"an index chunk longer than the file", "INDX", -4, 0x7F},
        {"an index past the vertices", "INDX", 6, 3},
    };
    for (const sDamage& damage : cases) {
        // The good load first gives the model a surface, so the count of 0 below shows that the
        // failed load cleared it.
        ASSERT_TRUE(Load(TriangleBytes()));
        FDebugLastError();
        EXPECT_FALSE(Load(Damaged(TriangleBytes(), damage))) << damage.what;
        EXPECT_EQ(FDebugLastError(), ModelError::kBadFile) << damage.what;
        EXPECT_EQ(SurfaceCount(), 0u) << damage.what;
    }
}

TEST_F(ModelTest, SomeFilesHoldNothingToDraw) {
    // Without the flag the load succeeds with no surfaces, unlike a foreign form or a null file,
    // which fail.
    EXPECT_TRUE(Load(Damaged(TriangleBytes(), {"no geometry flag", "OHDR", 3, 0})));
    EXPECT_EQ(SurfaceCount(), 0u);
    EXPECT_EQ(m_model.Radius(), 0);

    EXPECT_FALSE(Load(
        FcByteWriter().BeginForm("LWOB").BeginChunk("PNTS").Float(1).Float(2).Float(3).EndChunk().EndChunk().Bytes()));
    EXPECT_FALSE(m_model.Load(nullptr));

    // Without a device there is nothing to make surfaces with, yet this does not count as a bad
    // file.
    FiGraphicsDevice::Destroy();
    EXPECT_TRUE(Load(TriangleBytes()));
    EXPECT_EQ(SurfaceCount(), 0u);
}

TEST_F(ModelTest, TheBoxHoldsEverySurface) {
    EXPECT_FALSE(m_model.Bounds().IsValid());
    ASSERT_TRUE(Load(Triangles({{.name = "port"}, {.colour = {1, 0, 0}}, {.colour = {0, 0, 1}}}).Bytes()));
    // The colours keep the three materials apart, so the box has to be joined from three surfaces.
    ASSERT_EQ(SurfaceCount(), 3u);

    const FcBounds box = m_model.Bounds();
    ASSERT_TRUE(box.IsValid());
    EXPECT_EQ(box.Min(), FcVector(0, 0, 0));
    EXPECT_EQ(box.Max(), FcVector(2, 1, 1)) << "the last surface reaches furthest";
}

TEST_F(ModelTest, MergesEqualMaterialsWhateverTheirNames) {
    const FtBytes bytes = Triangles({{.name = "port"}, {.colour = {1, 0, 0}}, {.name = "starboard"}}).Bytes();
    ASSERT_TRUE(Load(bytes));
    ASSERT_EQ(SurfaceCount(), 2u);
    // The first and third parts become one surface. The third part's indices 0, 1, 2 are raised by
    // 3, the number of vertices already there. Opaque surfaces come in reverse, so the merged one
    // is at index 1.
    EXPECT_THAT(Surface(1).indices, ElementsAre(0, 1, 2, 3, 4, 5));
    EXPECT_EQ(Surface(1).positions.at(3).x, 2);

    FcModel::m_optimise_on_load = false;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(SurfaceCount(), 3u);
}

TEST_F(ModelTest, MergingKeepsIndicesInRangeAndTrianglesInStep) {
    FcModelWriter model;
    // Indices have 16 bits, so a surface holds at most 65536 vertices. 65533 + 4 is one too many,
    // so the second part stays alone, but 65533 + 3 just fits and the third joins the first.
    for (const uint16_t count : {65533, 4, 3}) {
        auto& part = model.AddPart({});
        part.vertices.resize(count);
        // The fourth index does not make a triangle. It must be dropped when merging, or the
        // triangles of the next part would start one index late.
        part.indices = {0, 1, static_cast<uint16_t>(count - 1), 0};
    }
    ASSERT_TRUE(Load(model.Bytes()));
    ASSERT_EQ(SurfaceCount(), 2u);
    EXPECT_THAT(Surface(1).indices, ElementsAre(0, 1, 65532, 65533, 65534, 65535));
    EXPECT_THAT(Surface(0).indices, ElementsAre(0, 1, 3));
}

TEST_F(ModelTest, MorphTargetsReachTheirOwnUnmergedSurfaces) {
    ASSERT_TRUE(Load(Morphing().Bytes()));
    // Three of the parts have equal materials, but their targets keep them from being merged.
    ASSERT_EQ(SurfaceCount(), 4u);
    for (uint32_t i = 0; i < SurfaceCount(); ++i) {
        ASSERT_EQ(Surface(i).morph_targets.size(), 2u);
        // Comparing x with the surface's own first corner shows that the target came from the same
        // part.
        EXPECT_EQ(Surface(i).morph_targets[1].positions[0], FcVector(Surface(i).positions[0].x, 1, 0));
        EXPECT_EQ(Surface(i).morph_targets[1].normals[0], FcVector(0, -1, 0));
    }
    // Merging was skipped for this model without touching the setting that others share.
    EXPECT_TRUE(FcModel::m_optimise_on_load);

    const auto& channels = m_model.MorphChannels();
    ASSERT_EQ(channels.Count(), 2u);
    EXPECT_EQ(channels[1].name, "frown1");
    // Frame 50 is at 2 seconds, so 2.5 wraps to 0.5, a quarter of the way from 0 to 1.
    EXPECT_NEAR(channels[0].envelope.GetValue(2.5f), 0.25f, 1e-5f) << "it lasts two seconds and repeats";
    const FcEnvelopeKeyframe& key = channels[1].envelope.Keyframes()[0];
    EXPECT_THAT((std::array{key.value, key.tension, key.continuity, key.bias}), ElementsAre(0.5f, 1, 2, 3));
    EXPECT_TRUE(key.spline);
}

TEST_F(ModelTest, DamagedMorphingStillLoadsTheGeometry) {
    // The second number is how many channels are left. Most damage drops them all, but a key for
    // channel 3 where two are declared makes the list grow to 4.
    const std::pair<sDamage, uint32_t> cases[] = {
        {{"a short target", "DELT", -1, 78}, 0},
        {{"no keys chunk", "FRAM", -8, 'X'}, 0},
        {{"a negative key count", "FRAM", 0, 0xFF}, 0},
        {{"more keys than there are", "FRAM", 0, 0x7F}, 0},
        {{"a huge channel count", "FRAM", 4, 0x7F}, 0},
        {{"a negative channel", "FRAM", 8, 0xFF}, 0},
        {{"a channel a little past the count", "FRAM", 11, 3}, 4},
    };
    for (const auto& [damage, channel_count] : cases) {
        EXPECT_TRUE(Load(Damaged(Morphing().Bytes(), damage))) << damage.what;
        EXPECT_EQ(SurfaceCount(), 4u) << damage.what;
        EXPECT_EQ(m_model.MorphChannels().Count(), channel_count) << damage.what;
    }
}

TEST_F(ModelTest, AssignedModelsShareSurfacesUntilTheLastLetsGo) {
    ASSERT_TRUE(Load(TriangleBytes()));
    // The ID is kept because a pointer could not be tested once the surface is gone.
    const uint32_t surface = Surface().ID();
    FcModel other;
    other = m_model;

    // Letting go in the first model must leave the surface alive for the second; only the second
    // release destroys it.
    m_model.Default();
    EXPECT_EQ(other.Surfaces()[0], FFind(surface));
    other.Default();
    EXPECT_FALSE(FObjectExists(surface));
}

}  // namespace
