/*
 * Checks FcLWO by loading object files built in memory and looking at the points, polygons,
 * surfaces and textures that come out. Load and Save wrap the two directions and expect success,
 * so tests of refusal call LoadLWO or SaveLWO themselves. TexturedSurface is shared by the reading
 * and saving tests, so a change to its bytes affects both. The remaining tests feed in sizes that
 * do not fit the data and sinks that fail.
 */
#include "engine/resources/formats/LWO.h"
#include "tests/support/TextStreams.h"
#include "tools/writers/LWOWriter.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

// Takes either a string or FtBytes, since both are passed to it. A failed load is reported but the
// object is still returned, so the caller's own checks run as well.
FcLWO Load(const auto& bytes) {
    TextSource source(bytes);
    FcLWO object;
    EXPECT_TRUE(object.LoadLWO(source));
    return object;
}

FtBytes Save(const FcLWO& object) {
    TextSink sink;
    EXPECT_TRUE(object.SaveLWO(sink));
    return {sink.Bytes().begin(), sink.Bytes().end()};
}

FcByteWriter BeginSurface() {
    return FcByteWriter().BeginForm("LWOB").BeginChunk("SURF").CString("Hull").PadToEven();
}

// Sub-chunks carry 16-bit sizes, unlike the 32-bit ones of chunks. Saving has to give these bytes
// back exactly, so the unknown WHAT, the early TFLG and the order of the parameters must all
// survive a load.
FtBytes TexturedSurface() {
    FcByteWriter writer = BeginSurface();
    writer.Text("COLR").U16(4).U8(10).U8(20).U8(30).U8(0);
    writer.Text("TFLG").U16(2).U16(7);  // Before any texture.
    writer.Text("DIFF").U16(2).U16(256).Text("SMAN").U16(4).Float(1.5f);
    writer.Text("CTEX").U16(8).CString("Planar").PadToEven();
    writer.Text("TIMG").U16(6).CString("a.iff").Text("TFLG").U16(2).U16(FcLWO::kAxisZ);
    writer.Text("TSIZ").U16(12).Float(1).Float(2).Float(3).Text("TWRP").U16(4).U16(0).U16(3);
    // Parameter 2 comes before parameter 1. The list is expected to end up as 0.5 and 0.25, so the
    // 9 that would leave a gap is not kept in it.
    writer.Text("TFP0").U16(4).Float(0.5f).Text("TFP2").U16(4).Float(9).Text("TFP1").U16(4).Float(0.25f);
    writer.Text("TIP0").U16(2).U16(6);
    writer.Text("WHAT").U16(3).Text("odd").PadToEven();
    // This texture has no sub-chunks of its own, so what is read from it shows the defaults.
    writer.Text("BTEX").U16(8).CString("Ripples");
    return writer.EndChunk().EndChunk().Bytes();
}

TEST(LWOTest, ReadsGeometry) {
    // The first polygon takes 12 bytes: a count of 4, four indices and surface 1. Its last index
    // is the bytes 1 and 3, which make 259 and so show the byte order. The second takes 10, giving
    // the 22 of the chunk's size. PNTS claims 16 bytes, one point of 12 and 4 of junk that make no
    // further point.
    const FcLWO object = Load(
        "FORM\0\0\0\0LWOB"
        "POLS\0\0\0\x16"
        "\0\4\0\0\0\1\0\2\1\3\0\1"
        "\0\3\0\2\0\1\0\0\0\2"
        "SRFS\0\0\0\x0C"
        "Hull\0\0Glass\0"
        "PNTS\0\0\0\x10"
        "\x3F\x80\0\0\x40\0\0\0\xC0\x40\0\0"
        "junk"s);
    EXPECT_THAT(object.Points(), ElementsAre(FcVector(1, 2, -3)));
    EXPECT_THAT(object.SurfaceNames(), ElementsAre("Hull", "Glass"));
    ASSERT_EQ(object.Polygons().Count(), 2u);
    EXPECT_THAT(object.Polygons()[0].indices, ElementsAre(0, 1, 2, 259));
    EXPECT_THAT(object.Polygons()[1].indices, ElementsAre(2, 1, 0));
    EXPECT_EQ(object.Polygons()[1].surface, 2);
}

TEST(LWOTest, SubChunksGoToTheSurfaceOrItsLatestTexture) {
    const FcLWO object = Load(TexturedSurface());
    ASSERT_EQ(object.Surfaces().Count(), 1u);
    const FcLWO::sSurface& surface = object.Surfaces()[0];
    EXPECT_EQ(surface.name, "Hull");
    EXPECT_THAT(surface.colour, ElementsAre(10, 20, 30));
    EXPECT_EQ(surface.diffuse, 256);
    EXPECT_EQ(surface.smoothing_angle, 1.5f);
    ASSERT_EQ(surface.textures.Count(), 2u);

    const FcLWO::sTexture& image = surface.textures[0];
    EXPECT_EQ(image.type, FcLWO::eTextureType::Colour);
    EXPECT_EQ(image.kind, "Planar");
    EXPECT_EQ(image.image, "a.iff");
    EXPECT_EQ(image.flags, FcLWO::kAxisZ);
    EXPECT_EQ(image.size, FcVector(1, 2, 3));
    EXPECT_EQ(image.height_wrap, 3u);
    EXPECT_THAT(image.float_parameters, ElementsAre(0.5f, 0.25f));
    EXPECT_THAT(image.integer_parameters, ElementsAre(6));

    const FcLWO::sTexture& bump = surface.textures[1];
    EXPECT_EQ(bump.type, FcLWO::eTextureType::Bump);
    EXPECT_THAT(bump.float_parameters, ElementsAre(1, 1));
    EXPECT_EQ(bump.width_wrap, 2u);
}

TEST(LWOTest, SubChunkOfAnUnexpectedSizeLeavesTheRestInStep) {
    FcByteWriter writer = BeginSurface();
    // Each size is wrong in its own way. GLOS has 4 bytes where 2 are used, so 64 is taken and the
    // rest skipped. RIND has 2 where a float needs 4, so the index stays 0. WHAT is odd and SPEC
    // follows it at once, although in TexturedSurface a pad byte stands there, so the reader has
    // to cope with both.
    writer.Text("GLOS").U16(4).U16(64).U16(0xFFFF);
    writer.Text("RIND").U16(2).U16(0x3F80);
    writer.Text("WHAT").U16(1).U8(1);  // Without its pad byte.
    writer.Text("SPEC").U16(2).U16(128);
    const FcLWO object = Load(writer.EndChunk().EndChunk().Bytes());
    EXPECT_EQ(object.Surfaces()[0].glossiness, 64);
    EXPECT_EQ(object.Surfaces()[0].refractive_index, 0);
    EXPECT_EQ(object.Surfaces()[0].specularity, 128);
}

TEST(LWOTest, ClaimsBeyondTheDataAreCutToIt) {
    const auto load = [](const std::string& id, const std::string& data) {
        // The chunk claims 0xFFFFFFF0 bytes, far more than any of the data strings hold.
        return Load("FORM\0\0\0\0LWOB"s + id + "\xFF\xFF\xFF\xF0" + data);
    };
    // 25 bytes hold two points of 12, and the odd byte is dropped.
    EXPECT_EQ(load("PNTS", std::string(25, '\0')).Points().Count(), 2u);
    EXPECT_THAT(load("SRFS", "a\0bc"s).SurfaceNames(), ElementsAre("a", "bc"));
    // The first polygon is whole: one index and a surface. The second claims 65535 indices with 2
    // bytes left, so it is left out.
    EXPECT_EQ(load("POLS", "\0\1\0\0\0\1\xFF\xFF\0\0"s).Polygons().Count(), 1u);
    EXPECT_EQ(load("SURF", "a\0RIMG\xFF\xFFsky"s).Surfaces()[0].reflection_image, "sky");
}

TEST(LWOTest, AnotherFormChangesNothing) {
    FcLWO object = Load(FWriteBoxLWO({1, 1, 1}));
    // The points chunk here is empty, so a loader that cleared the object before checking the form
    // would lose the 8 corners of the box.
    TextSource later_form("FORM\0\0\0\0LWO2PNTS\0\0\0\0"s);
    EXPECT_FALSE(object.LoadLWO(later_form));
    EXPECT_EQ(object.Points().Count(), 8u);
}

TEST(LWOTest, SavingRepeatsWhatWasLoaded) {
    for (const FtBytes& file : {FWriteBoxLWO({1, 2, 3}), TexturedSurface()})
        EXPECT_EQ(Save(Load(file)), file);
}

TEST(LWOTest, SavingFailsWhicheverWriteDoes) {
    for (const FcLWO& object : {Load(FWriteBoxLWO({1, 2, 3})), Load(TexturedSurface())}) {
        bool saved = false;
        // The sink gets a higher number on each pass until a save goes through. Each time exactly
        // one of the two may be true, that the object was saved or that the sink failed, so a
        // write whose result SaveLWO ignored would show up here.
        for (int32_t write = 0; !saved; ++write) {
            FaultySink sink(write);
            saved = object.SaveLWO(sink);
            ASSERT_NE(saved, sink.HasFailed()) << write;
        }
    }
}

}  // namespace
