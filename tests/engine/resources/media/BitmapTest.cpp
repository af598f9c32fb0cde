/*
 * Checks FcBitmap's reading and writing of images, against outside tools and against files built
 * byte by byte. SourcePixels is the common picture for the tool tests, while sImage and BMP build
 * tiny files in which one field at a time can be set wrong. Letters serve as colour bytes, so an
 * expected result such as "defabc" can be read as pixels. A refused image must leave its error
 * code or an empty bitmap behind, depending on the test.
 */
#include "engine/resources/Errors.h"
#include "engine/resources/media/Bitmap.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/diagnostics/Trace.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/Resources.h"
#include "tests/support/TextStreams.h"
#include "tools/writers/ILBMWriter.h"

namespace {

using namespace std::string_literals;

/// A width that needs padding in every format, with both runs and noise.
constexpr uint16_t kWidth = 21;
constexpr uint16_t kHeight = 5;
// Repeats the width and height as text, so it has to change along with the two constants.
const std::string kPortableHeader = "P6\n21 5\n255\n";

FtBytes SourcePixels() {
    // The first row is one flat colour and makes long runs. The other rows are noise: byte 63, the
    // first of them, is 63 * 37 % 251 = 72.
    FtBytes pixels(kWidth * kHeight * 3, 200);
    for (size_t index = kWidth * 3; index < pixels.size(); ++index)
        pixels[index] = static_cast<uint8_t>(index * 37 % 251);
    return pixels;
}

std::string Text(std::span<const uint8_t> bytes) {
    return {bytes.begin(), bytes.end()};
}

// By default a picture of two pixels with a palette of two colours, abc and def. The body holds
// the indices 1 and 0, so it reads as "defabc". Tests set single fields by name, which C++ allows
// only in the order they are declared.
struct sImage {
    std::string form = "PBM ";
    uint16_t width = 2;
    uint16_t height = 1;
    uint8_t planes = 8;
    uint8_t masking = 0;
    uint8_t compression = 0;
    std::string palette = "abcdef";
    std::string body = "\1\0"s;

    std::string File() const {
        FcByteWriter writer;
        writer.BeginForm(form).BeginChunk("BMHD").U16(width).U16(height).U32(0);
        writer.U8(planes).U8(masking).U8(compression).EndChunk();
        // An empty palette or body leaves its chunk out altogether, which is how the tests make
        // files without one.
        if (!palette.empty())
            writer.BeginChunk("CMAP").Text(palette).EndChunk();
        if (!body.empty())
            writer.BeginChunk("BODY").Text(body).EndChunk();
        return Text(writer.EndChunk().Bytes());
    }
};

std::string CutShort(const std::string& file) {
    // The lengths inside the file stay as they were, so the last chunk now claims 2 bytes more
    // than there are.
    return file.substr(0, file.size() - 2);
}

std::string BMP(uint32_t width, uint32_t height, uint32_t pixel_offset, const std::string& rest) {
    FcByteWriter writer(std::endian::little);
    // Together with the 24 zero bytes below this makes a header of 54 bytes, so an offset of 54
    // means that the pixels follow at once.
    writer.Text("BM").U32(0).U32(0).U32(pixel_offset).U32(40).U32(width).U32(height).U16(1).U16(24);
    return Text(writer.Text(std::string(24, '\0')).Text(rest).Bytes());
}

class BitmapTest : public ResourceTest {
protected:
    BitmapTest() { WriteFile("source.ppm", kPortableHeader + Text(SourcePixels())); }

    bool Load(const std::string& file) {
        TextSource source(file);
        return m_bitmap.Load(&source);
    }

    FcBitmap m_bitmap;
};

TEST_F(BitmapTest, ReadsWhatOutsideToolsWrite) {
    for (const std::string tool : {"ppmtoilbm -24force", "ppmtoilbm -24force -nocompress", "ppmtoilbm -fixplanes 8",
                                   "ppmtoilbm -fixplanes 8 -nocompress", "ppmtobmp -bpp 24"}) {
        SCOPED_TRACE(tool);
        // The name stays image.iff even for the BMP tool, so the format must be told from the
        // contents.
        WriteFile("image.iff", RunTool(tool + " source.ppm"));
        const FcBitmap* bitmap = Resources().Load<FcBitmap>("bitmap:/image");
        EXPECT_EQ(bitmap->Width(), kWidth);
        EXPECT_EQ(bitmap->Height(), kHeight);
        EXPECT_EQ(Text(bitmap->Bytes()), Text(SourcePixels()));
        // Without this the next pass would get the bitmap that is already loaded and not read the
        // new file.
        Resources().Purge();
    }
}

TEST_F(BitmapTest, OutsideToolsReadWhatIsWritten) {
    TextSink sink;
    ASSERT_TRUE(FcBitmap(kWidth, kHeight, SourcePixels().data(), kWidth * kHeight * 3).Save(&sink));
    // A row has 21 * 3 = 63 bytes and is padded to 64. The 54 before them are the headers.
    EXPECT_EQ(sink.Size(), 54u + 64 * kHeight);
    WriteFile("saved.bmp", sink.Text());
    EXPECT_EQ(RunTool("bmptopnm saved.bmp"), ReadFile("source.ppm"));

    WriteFile("written.iff", FWriteILBM(kWidth, kHeight, SourcePixels()));
    EXPECT_EQ(RunTool("ilbmtoppm written.iff"), ReadFile("source.ppm"));
}

TEST_F(BitmapTest, ReadsHandMadeImages) {
    // An index beyond the palette gives black, and 24-bit pixels are stored blue first. In packed
    // data 0x80 does nothing, 2 copies three bytes and 0xFE repeats one three times. The run 0xF0
    // would give 17 pixels but is cut at the end of its row of 2, as is the copy in the next row.
    // BMP rows come bottom first, and offsets of 0 or beyond the file mean that the pixels follow
    // the header.
    const std::pair<std::string, std::string> cases[] = {
        {sImage{}.File(), "defabc"},
        {CutShort(sImage{.body = "\1\0--"s}.File()), "defabc"},
        {sImage{.masking = 2}.File(), "defabc"},
        {sImage{.body = "\0\2"s}.File(), "abc\0\0\0"s},
        {sImage{.width = 1, .height = 2}.File(), "defabc"},
        {sImage{.planes = 24, .body = "bgrBGR"}.File(), "rgbRGB"},
        {sImage{.planes = 24, .compression = 1, .body = "\x80\2bgr\xFE="}.File(), "rgb==="},
        {sImage{.height = 2, .compression = 1, .body = "\xF0\1\2\0\1\1"s}.File(), "defdefabcdef"},
        {BMP(1, 2, 58, "skipbgr-BGR-"), "RGBrgb"},
        {BMP(1, 1, 0, "bgr-"), "rgb"},
        {BMP(1, 1, 1000, "bgr-"), "rgb"},
    };
    for (const auto& [file, pixels] : cases) {
        EXPECT_TRUE(Load(file));
        EXPECT_EQ(Text(m_bitmap.Bytes()), pixels);
    }
}

TEST_F(BitmapTest, OtherFormatsAreRefusedWithTheirCodes) {
    // The file with both an unknown compression and no body counts as badly formed, so the parts
    // are checked for before the compression is judged.
    const std::pair<std::string, uint32_t> cases[] = {
        {"GIF89a", ResourceError::kBadFormat},
        {sImage{.form = "ANIM"}.File(), ResourceError::kBadFormat},
        {sImage{.palette = ""}.File(), ResourceError::kBadFormat},
        {sImage{.body = ""}.File(), ResourceError::kBadFormat},
        {sImage{.compression = 2, .body = ""}.File(), ResourceError::kBadFormat},
        {sImage{.compression = 2}.File(), ResourceError::kUnsupportedFormat},
        {sImage{.form = "ILBM", .masking = 1}.File(), ResourceError::kUnsupportedFormat},
        {RunTool("ppmmake rgb:f/0/0 4 4 | ppmtoilbm -fixplanes 3"), ResourceError::kUnsupportedFormat},
        {RunTool("ppmtobmp -bpp 8 source.ppm"), ResourceError::kUnsupportedFormat},
    };
    for (const auto& [file, error] : cases) {
        EXPECT_FALSE(Load(file));
        EXPECT_EQ(FDebugLastError(), error);
    }
}

TEST_F(BitmapTest, ImageLargerThanItsDataLeavesTheBitmapEmpty) {
    // In the packed file cut short, the bytes left already give both pixels, yet it is refused,
    // while an unpacked body with spare bytes cut off is accepted above. The width 0x55555556
    // times 3 is 2 more than 32 bits can hold, so a row size worked out in 32 bits would come to
    // 2.
    for (const std::string& file : {
             sImage{.height = 2}.File(),
             CutShort(sImage{}.File()),
             CutShort(sImage{.compression = 1, .body = "\xFF\1--"}.File()),
             sImage{.width = 0}.File(),
             sImage{.form = "ILBM"}.File(),
             sImage{.compression = 1, .body = "\1\0"s}.File(),
             sImage{.compression = 1, .body = "\x80\x80"}.File(),
             sImage{.width = 65535, .height = 65535, .planes = 24, .compression = 1}.File(),
             BMP(1, 2, 54, "bgr-"),
             BMP(1, static_cast<uint32_t>(-1), 54, "bgr-"),
             BMP(0x55555556, 1, 54, "bgr-"),
         }) {
        // Gives the bitmap an image first, so that an empty one afterwards is the work of the
        // failed load.
        m_bitmap.Default();
        EXPECT_FALSE(Load(file));
        EXPECT_EQ(m_bitmap.Width(), 0u);
        EXPECT_EQ(m_bitmap.Data(), nullptr);
    }
}

TEST_F(BitmapTest, SavingFailsWithTheHeader) {
    m_bitmap.Default();
    FaultySink sink(3);
    EXPECT_FALSE(m_bitmap.Save(&sink));
}

TEST_F(BitmapTest, DefaultStandsOutOnlyInDeveloperMode) {
    // The default image is 32 pixels wide with 3 bytes each, which also gives the 3072 bytes for
    // its 32 rows.
    const auto pixel = [this](size_t x, size_t y) { return Text(m_bitmap.Bytes().subspan((y * 32 + x) * 3, 3)); };
    // The mode is shared by the whole program, so its old value is kept here and put back at the
    // end for the tests that follow.
    const bool was_enabled = std::exchange(FcDeveloperMode::m_enabled, false);
    m_bitmap.Default();
    EXPECT_EQ(Text(m_bitmap.Bytes()), std::string(3072, 127));

    FcDeveloperMode::Enable(true);
    m_bitmap.Default();
    // The pattern is made of squares 4 pixels wide: (3,3) is in the first and (4,4) in its
    // diagonal neighbour, both green, while (4,0) lies beside the first and is blue.
    EXPECT_EQ(pixel(3, 3), "\0\xFF\0"s);
    EXPECT_EQ(pixel(4, 0), "\0\0\xFF"s);
    EXPECT_EQ(pixel(4, 4), "\0\xFF\0"s);
    FcDeveloperMode::Enable(was_enabled);
}

}  // namespace
