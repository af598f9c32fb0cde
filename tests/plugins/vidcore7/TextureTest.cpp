/*
 * Writes image files into the current folder, loads them through the device and inspects the bytes
 * of each level that arrives in the display's surfaces. Nearly all tests use the one name
 * "texture:/x": Load first purges images that nobody holds, so a rewritten file is read afresh,
 * while a held image is handed out again. Rebuild restarts the device, which reloads held images
 * and takes up changed formats and limits of the driver.
 */
#include "engine/utils/native/System.h"
#include "plugins/vidcore7/device/Statistics.h"
#include "plugins/vidcore7/textures/TextureImageD3D.h"
#include "tests/plugins/vidcore7/FakeDeviceTest.h"
#include "tests/plugins/vidcore7/Shapes.h"
#include "tools/writers/ILBMWriter.h"
#include "tools/writers/ZTEXWriter.h"

namespace {

using testing::Each;
using testing::ElementsAre;
using FtImage = FcPtr<fcTextureImageD3D>;

constexpr FeZTEXChunk kDXT1 = FeZTEXChunk::DXT1;
constexpr FeZTEXChunk kRGB = FeZTEXChunk::RGB;

FtBytes PlainZTEX(uint32_t side, uint32_t colour, std::initializer_list<FeZTEXChunk> chunks) {
    return FWriteZTEX(side, side, PaintImage(side, side, [=](uint32_t, uint32_t) { return colour; }), chunks);
}

// The file is taken by value, so the caller's copy stays intact for the next case.
FtBytes WithWord(FtBytes file, size_t offset, uint32_t word) {
    std::memcpy(&file.at(offset), &word, sizeof word);
    return file;
}

class TextureTest : public FakeDeviceTest {
protected:
    void SetUp() override { ASSERT_TRUE(Start()); }

    /// Loads "texture:/x" afresh, as long as nothing holds the last one.
    static FtImage Load(eTextureQuality quality, bool mipmaps = false, eTextureType type = TT_Colour,
                        const char* alpha_request = "") {
        Resources().PurgeUnreferencedResources();
        return FCast<fcTextureImageD3D>(Device().LoadTexture("texture:/x", alpha_request, type, quality, mipmaps));
    }

    static std::vector<FtBytes> Levels(const FtImage& image) {
        // An image without a surface has no levels, so `at` in Texels throws instead of reading
        // through a null pointer.
        return image->TextureSurface() ? FakeDisplay::Levels(*image->TextureSurface()) : std::vector<FtBytes>();
    }

    /// Of a texture of 32 bits a texel.
    static std::vector<uint32_t> Texels(const FtImage& image, size_t level = 0) {
        const FtBytes bytes = Levels(image).at(level);
        std::vector<uint32_t> texels(bytes.size() / sizeof(uint32_t));
        std::memcpy(texels.data(), bytes.data(), bytes.size());
        return texels;
    }

    static void Rebuild() { ASSERT_TRUE(Device().Terminate() && Device().Initialise()); }
};

TEST_F(TextureTest, PixelsArePackedForEachFormat) {
    struct Case {
        DDPIXELFORMAT format;
        eTextureType type;
        FtBytes expected;
    };
    // In the first case 250, 128 and 64 shrink to 31, 16 and 8, which pack to 0x7E08, stored with
    // the low byte first. The formats with alpha take it from the red, so 4444 gives 0xFF84.
    const Case cases[] = {
        {kFormat555, TT_Colour, {0x08, 0x7E}},
        {kFormat565, TT_Colour, {0x08, 0xFC}},
        {{DDPF_RGB, 24, 0xFF0000, 0xFF00, 0xFF}, TT_Colour, {250, 128, 64}},
        {kFormatX888, TT_Colour, {64, 128, 250, 0}},
        {kFormat4444, TT_ColourAlpha, {0x84, 0xFF}},
        {kFormat8888, TT_ColourAlpha, {64, 128, 250, 250}},
    };
    WriteFile("x.iff", FWritePlainILBM(1, 1, 250, 128, 64));
    for (const Case& c : cases) {
        // The driver also offers a format of the other kind, so the type asked for has to decide
        // between the two.
        Driver().texture_formats = {c.format, c.type == TT_Colour ? kFormat8888 : kFormat565};
        Rebuild();
        EXPECT_THAT(Levels(Load(TQ_High, false, c.type)), ElementsAre(c.expected)) << &c - cases;
    }
}

TEST_F(TextureTest, DXT1GoesThroughOneScratchSurfaceAndWaitsWhenItMust) {
    WriteFile("x.iff", FWritePlainILBM(1, 1, 250, 128, 64));
    EXPECT_THAT(Levels(Load(TQ_Normal)), ElementsAre(FtBytes{0x08, 0xFC}));
    // When the asynchronous copy is refused, the waiting one has to give the same bytes.
    m_display.failing = {"BltAsync"};
    EXPECT_THAT(Levels(Load(TQ_Normal)), ElementsAre(FtBytes{0x08, 0xFC}));
    // Two loads made one texture each, and the third is the scratch surface that both shared.
    EXPECT_EQ(m_display.calls["CreateTexture"], 3);
    m_display.failing.insert("Blt");
    EXPECT_EQ(Load(TQ_Normal)->Surface(), nullptr);
}

TEST_F(TextureTest, LevelsAreDroppedOnlyFromMipMappedTexturesOfNormalQuality) {
    struct Case {
        eTextureQuality quality;
        bool mipmaps;
        int32_t texture_size;
        uint32_t least_side, width;
        size_t levels;
    };
    // A chain ends at a side of 2, so 256 has 8 levels. Dropping one leaves 128 with 7. Dropping
    // nine would leave nothing, so it stops at 16, and a least side of 64 stops a drop of four
    // early. A negative number drops none.
    const Case cases[] = {{TQ_Normal, true, 1, 1, 128, 7},  {TQ_High, true, 1, 1, 256, 8},
                          {TQ_Normal, false, 1, 1, 256, 1}, {TQ_Normal, true, 9, 1, 16, 4},
                          {TQ_Normal, true, 4, 64, 64, 1},  {TQ_Normal, true, -3, 1, 256, 8}};
    WriteFile("x.iff", FWritePlainILBM(256, 256, 1, 2, 3));
    for (const Case& c : cases) {
        Driver().device.min_texture_width = Driver().device.min_texture_height = c.least_side;
        Settings().texture_size = c.texture_size;
        Rebuild();
        const FtImage image = Load(c.quality, c.mipmaps);
        EXPECT_EQ(std::pair(image->Width(), Levels(image).size()), std::pair(c.width, c.levels)) << &c - cases;
    }
    // The setting overrules a request for mipmaps.
    Settings().use_mipmaps = false;
    EXPECT_EQ(Levels(Load(TQ_High, true)).size(), 1u);
}

TEST_F(TextureTest, SmallerLevelsArePointSamplesEvenOfAnOddWidth) {
    // Each texel holds its own place, row in the high digit and column in the low one. Halving 5
    // gives 2, so the second level takes columns 0 and 2 of rows 0 and 2, and column 4 is lost.
    WriteFile("x.iff", FWriteILBM(5, 4, PaintImage(5, 4, [](uint32_t x, uint32_t y) { return y << 4 | x; })));
    const FtImage image = Load(TQ_High, true);
    EXPECT_THAT(Texels(image, 1), ElementsAre(0x00, 0x02, 0x20, 0x22));
    // The 5 by 4 and the 2 by 2 level, at 4 bytes a texel.
    EXPECT_EQ(g_statistics.texture_bytes.Value(), (20 + 4) * 4);
}

TEST_F(TextureTest, AlphaIsTheRedOfASecondImageOfTheSameSizeOrElseItsOwn) {
    WriteFile("x.iff", FWritePlainILBM(2, 2, 0x11, 0x22, 0x33));
    WriteFile("mask.iff", FWritePlainILBM(2, 2, 0x80, 0, 0));
    WriteFile("mask.ztu", PlainZTEX(2, 0x700000, {kRGB}));
    WriteFile("large.iff", FWritePlainILBM(4, 2, 0x80, 0, 0));
    WriteFile("large.ztu", PlainZTEX(4, 0x700000, {kRGB}));
    const auto texels = [](const char* alpha) { return Texels(Load(TQ_High, false, TT_ColourAlpha, alpha)); };
    // The mask's red of 0x80 becomes the alpha. An image of another size, or none at all, leaves
    // the texture with its own red, 0x11.
    EXPECT_THAT(texels("texture:/mask"), Each(0x80112233));
    EXPECT_THAT(texels("texture:/large"), Each(0x11112233u));
    EXPECT_THAT(texels("texture:/missing"), Each(0x11112233u));

    // A file's first bytes say what it is, whatever its extension.
    WriteFile("x.iff", PlainZTEX(2, 0x445566, {kRGB}));
    WriteFile("x.ztu", PlainZTEX(2, 0x700000, {kRGB}));
    // For a ZTEX texture the alpha comes from the mask's .ztu, with 0x70, and not from its .iff. A
    // texture that names itself uses its own red and not that of its .ztu.
    EXPECT_THAT(texels("texture:/mask"), Each(0x70445566u));
    EXPECT_THAT(texels("texture:/large"), Each(0x44445566u));
    EXPECT_THAT(texels("texture:/x"), Each(0x44445566u));

    // The word at 32 is the length of the top level, here 3 instead of 12 bytes. Unlike a missing
    // mask, a damaged one fails the whole load.
    WriteFile("mask.ztu", WithWord(PlainZTEX(2, 0x700000, {kRGB}), 32, 3));
    EXPECT_EQ(Load(TQ_High, false, TT_ColourAlpha, "texture:/mask")->Surface(), nullptr);
}

TEST_F(TextureTest, NoFileLeavesItEmptyAndABadBitmapGivesTheDefaultOne) {
    EXPECT_EQ(Load(TQ_High)->Width(), 0u);
    WriteFile("x.iff", "no");
    EXPECT_EQ(Load(TQ_High)->Width(), 32u);
}

TEST_F(TextureTest, ReadsAZTEXFileThatWasWrittenByHand) {
    // The directory has three entries, each a kind and an offset from the start of the file: DXT1
    // at 48 and RGB at 60. A level begins with its length in bytes, 8 and 6 here. The entry of
    // kind 7 must be passed over.
    const FtBytes file{'Z', 'T', 'E', 'X', 1,  0, 0, 0, 2, 0, 0, 0, 1,  0, 0, 0, 9, 9, 9, 9, 3, 0, 0, 0,  // Header
                       7,   0,   0,   0,   0,  0, 0, 0,                                                   // Unknown
                       1,   0,   0,   0,   60, 0, 0, 0, 0, 0, 0, 0, 48, 0, 0, 0,                          // RGB, DXT1
                       8,   0,   0,   0,   1,  2, 3, 4, 5, 6, 7, 8,                                       // DXT1 level
                       6,   0,   0,   0,   1,  2, 3, 4, 5, 6};                                            // RGB level
    WriteFile("x.ztc", file);
    EXPECT_THAT(Texels(Load(TQ_High)), ElementsAre(0x010203, 0x040506));
    EXPECT_THAT(Levels(Load(TQ_Normal)), ElementsAre(FtBytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(TextureTest, ZTEXSkipsDroppedLevelsAndStillReportsItsFullSize) {
    WriteFile("x.ztc", FWriteZTEX(8, 8, PaintImage(8, 8, [](uint32_t x, uint32_t) { return x % 2 * 0xF0; })));
    Settings().texture_size = 1;
    // The 8 by 8 level is dropped. The stripes of 0 and 0xF0 average to 0x78, which is 15 in five
    // bits, so both colours of the 4 by 4 block are 15.
    EXPECT_THAT(Levels(Load(TQ_Normal, true)), ElementsAre(FtBytes{15, 0, 15, 0, 0, 0, 0, 0}, testing::SizeIs(8)));

    // This makes even a normal request take the RGB chunk. The top level is still dropped, which
    // leaves 16 texels, yet the width stays that of the file.
    ChangeSetting("texture_quality", 2);
    const FtImage image = Load(TQ_Normal, true);
    EXPECT_EQ(Texels(image), std::vector(16, 0x78u));
    EXPECT_EQ(image->Width(), 8u);
}

TEST_F(TextureTest, ZTEXWithoutTheWantedChunkFollowsItsCompanionOnce) {
    WriteFile("x.ztc", PlainZTEX(4, 0xFF, {kRGB}));
    WriteFile("x.ztu", PlainZTEX(2, 0xFF00, {kDXT1, kRGB}));
    // A missing DXT1 chunk is not looked for in the .ztu, though that has one. Only the RGB chunk
    // is, as the next load shows.
    EXPECT_EQ(Load(TQ_Normal)->Surface(), nullptr);

    WriteFile("x.ztc", PlainZTEX(4, 0xFF, {kDXT1}));
    EXPECT_EQ(Texels(Load(TQ_High)), std::vector(4, 0xFF00u));
    WriteFile("x.ztu", PlainZTEX(2, 0xFF00, {kDXT1}));
    // The companion lacks the chunk too, and the search ends there.
    EXPECT_EQ(Load(TQ_High)->Surface(), nullptr);
    std::filesystem::remove("x.ztu");
    EXPECT_EQ(Load(TQ_High)->Surface(), nullptr);
}

TEST_F(TextureTest, DamagedZTEXLeavesTheImageEmpty) {
    const auto is_empty = [](const FtImage& image) { return !image->Surface() && !image->Width() && !image->Height(); };
    for (const auto& [kind, quality] : {std::pair(kDXT1, TQ_Normal), std::pair(kRGB, TQ_High)}) {
        const FtBytes good = PlainZTEX(8, 0xFF, {kind});
        // One byte is enough for this length: 8 by 8 pixels take 32 bytes as DXT1 and 192 as RGB.
        const uint32_t top_level = good[32];
        // The top level has its length at 32 and its data at 36, and the second level's length
        // follows that data. Two values are chosen to overflow 32 bits into a size that looks
        // right: 0x20000001 entries of 8 bytes are 0x100000008, whose low half is the 8 of the one
        // real entry, and the huge height wraps back to that of 8 rows.
        const std::pair<const char*, FtBytes> cases[] = {
            {"version", WithWord(good, 4, 2)},
            {"no width", WithWord(good, 8, 0)},
            {"other width", WithWord(good, 8, 16)},
            {"huge height", WithWord(good, 12, 0x80000008)},
            {"long directory", WithWord(good, 20, 0x20000001)},
            {"offset past the end", WithWord(good, 28, 0xFFFFFFF0)},
            {"long level", WithWord(good, 32, top_level + 8)},
            {"short second level", WithWord(good, 36 + top_level, 1)},
            {"cut in the header", {good.begin(), good.begin() + 20}},
            {"cut in the second level", {good.begin(), good.begin() + 44 + top_level}},
        };
        for (const auto& [damage, file] : cases) {
            WriteFile("x.ztc", file);
            EXPECT_TRUE(is_empty(Load(quality, true))) << damage;
        }

        WriteFile("x.ztc", good);
        for (const char* call : {"CreateTexture", "Lock", "GetAttachedSurface"}) {
            m_display.failing = {call};
            EXPECT_TRUE(is_empty(Load(quality, true))) << call;
        }
        m_display.failing = {};
        // The good file loads once nothing fails, so the failures above were due to the calls.
        EXPECT_FALSE(is_empty(Load(quality, true)));
    }
}

TEST_F(TextureTest, ReloadKeepsTheFirstParametersAndTheFoldersDefaultFile) {
    WriteFile("default.iff", FWritePlainILBM(4, 4, 0x11, 0x22, 0x33));
    const FtImage image = Load(TQ_High, true, TT_ColourAlpha);
    // The image is still held, so the same one comes back and the new quality and type are
    // ignored.
    EXPECT_EQ(Load(TQ_Normal), image);
    Rebuild();
    // No "x" exists, so default.iff stands in. A second level and an alpha of 0x11 show that the
    // reload still used mipmaps and the type of the first request.
    EXPECT_EQ(Texels(image, 1), std::vector(4, 0x11112233u));
    Device().Terminate();
    // Terminating gives the texture memory back even though `image` is still held.
    EXPECT_EQ(g_statistics.texture_bytes.Value(), 0);
}

TEST_F(TextureTest, LoadKeepsItsParametersWhileAFrameLoadsAnotherTexture) {
    WriteFile("x.ztc", PlainZTEX(4, 0x112233, {kRGB}));
    // The tick runs in the midst of the load below and starts another with different parameters,
    // which overwrites the global ones.
    FnSystem::SetGameTick([] {
        Device().LoadTexture("texture:/other", "", TT_Colour, TQ_Normal, false);
        return FnSystem::eTickResult::Continue;
    });
    FnSystem::TickRecursionEnable();
    const FtImage image = Load(TQ_High, true, TT_ColourAlpha);
    // The tick is a global, so it is removed before later tests load anything.
    FnSystem::TickRecursionDisable();
    FnSystem::SetGameTick(nullptr);

    // This proves that the inner load did run. The outer image must still have its own type and a
    // second level.
    EXPECT_EQ(g_texture_load_parameters.request, "texture:/other");
    EXPECT_EQ(image->TextureType(), TT_ColourAlpha);
    EXPECT_EQ(Texels(image, 1), std::vector(4, 0x11112233u));
}

}  // namespace
