/*
 * Checks FcIFFFile by running it over strings held in memory. The writing tests compare the sink's
 * bytes with a literal, and the reading tests walk a hand-made literal chunk by chunk. Chunk
 * lengths matter throughout: closing has to fill them in, and searching steps by them even when
 * they claim more than the file holds. The misuse test keeps one object through a refused open, a
 * rebind and a proper close, so its steps depend on their order.
 */
#include "engine/resources/Errors.h"
#include "engine/resources/formats/IFFFile.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/Errors.h"
#include "tests/support/TextStreams.h"

namespace {

using namespace std::string_literals;

TEST(IFFFileTest, ClosingEndsTheOpenChunkAndFillsInTheLengths) {
    TextSink sink;
    {
        FcIFFFile iff(&sink);
        ASSERT_TRUE(iff.Open(FChunkID("FONT")));
        iff.WriteChunkStart(FChunkID("FHDR"));
        iff.WriteString("hi");
        // The two letters and the terminating zero that WriteString adds make 3.
        EXPECT_EQ(iff.ChunkSize(), 3u);
    }
    // The form's length is 16: 4 for FONT, 8 for the chunk's header, 3 for its data and 1 for
    // padding. The chunk's own length stays 3, because the pad byte is not counted in it.
    EXPECT_EQ(sink.Text(),
              "FORM\0\0\0\x10"
              "FONTFHDR\0\0\0\3hi\0\0"s);
}

TEST(IFFFileTest, ValuesAreBigEndianBothWays) {
    const std::string values =
        "\xFF\xFE"
        "\0\0\1\2"
        "\0\0\0\1\0\0\0\2"
        "\x3F\x80\0\0"
        "\xC0\0\0\0\0\0\0\0"
        "\1"
        "a\0"s;
    TextSink sink;
    FcIFFFile writer(&sink);
    EXPECT_TRUE(writer.WriteInt16(-2) && writer.WriteInt32(258) && writer.WriteNat64(0x100000002) &&
                writer.WriteFloat32(1) && writer.WriteFloat64(-2) && writer.WriteBool(true) && writer.WriteString("a"));
    EXPECT_EQ(sink.Text(), values);

    // The extra byte leaves the last ReadInt32 one byte where it needs four, and such a read has
    // to give 0.
    TextSource source(values + "\7");
    FcIFFFile reader(&source);
    EXPECT_EQ(reader.ReadInt16(), -2);
    EXPECT_EQ(reader.ReadInt32(), 258);
    EXPECT_EQ(reader.ReadNat64(), 0x100000002u);
    EXPECT_EQ(reader.ReadFloat32(), 1);
    EXPECT_EQ(reader.ReadFloat64(), -2);
    EXPECT_TRUE(reader.ReadBool());
    EXPECT_EQ(reader.ReadString(), "a");
    EXPECT_EQ(reader.ReadInt32(), 0) << "only one byte is left";
}

TEST(IFFFileTest, SearchStepsOverPaddingAndUnreadData) {
    TextSource source(
        "FORM\0\0\0\0TEST"
        "SAME\0\0\0\3abc\0"
        "MISC\0\0\0\2xy"
        "SAME\0\0\0\2de"s);
    FcIFFFile iff(&source);
    ASSERT_TRUE(iff.Open());
    EXPECT_EQ(iff.Format(), 0x54534554u);

    ASSERT_TRUE(iff.SeekFirstChunk(FChunkID("SAME")));
    EXPECT_EQ(iff.ReadInt8(), 'a');
    EXPECT_EQ(iff.ChunkRemaining(), 2u);
    // One of the 3 bytes has been read, so the step covers the 2 unread ones and the pad byte,
    // then passes over MISC.
    ASSERT_TRUE(iff.SeekNextChunk(FChunkID("SAME")));
    EXPECT_EQ(iff.ReadInt8(), 'd');
    EXPECT_FALSE(iff.SeekNextChunk());
    EXPECT_TRUE(iff.SeekFirstChunk(FChunkID("MISC")));
}

TEST(IFFFileTest, ChunkLongerThanTheFileEndsTheWalk) {
    // Only 8 bytes follow the header. As signed numbers the last two sizes are -8, which would
    // lead back to the same header for ever, and -1, which padding to even would turn into 0.
    for (const std::string& size : {"\0\0\1\0"s, "\x7F\xFF\xFF\xFF"s, "\xFF\xFF\xFF\xF8"s, "\xFF\xFF\xFF\xFF"s}) {
        TextSource source("FORM\0\0\0\0TESTHUGE"s + size + "NEXT\0\0\0\0"s);
        FcIFFFile iff(&source);
        ASSERT_TRUE(iff.Open());
        EXPECT_EQ(iff.ChunkRemaining(), 8u);
        EXPECT_FALSE(iff.SeekFirstChunk(FChunkID("NEXT")));
    }
}

TEST(IFFFileTest, MisuseIsReported) {
    TextSource riff("RIFF\0\0\0\0WAVE"s);
    FcIFFFile iff(&riff);
    EXPECT_FALSE(iff.Open());
    EXPECT_EQ(FDebugLastError(), FormatError::kNotIFF);
    EXPECT_FALSE(iff.Close());
    EXPECT_EQ(FDebugLastError(), FileError::kNotOpen);

    TextSink sink;
    iff.BindToFile(&sink);
    ASSERT_TRUE(iff.Open(FChunkID("TEST")));
    EXPECT_FALSE(iff.WriteChunkEnd());
    EXPECT_EQ(FDebugLastError(), FormatError::kNoChunkOpen);
    ASSERT_TRUE(iff.WriteChunkStart(FChunkID("DATA")));
    // A refused end leaves the chunk open, which is why the next start is refused too and why one
    // written byte is enough to end it properly.
    EXPECT_FALSE(iff.WriteChunkEnd());
    EXPECT_EQ(FDebugLastError(), FormatError::kEmptyChunk);
    EXPECT_FALSE(iff.WriteChunkStart(FChunkID("MORE")));
    EXPECT_EQ(FDebugLastError(), FormatError::kChunkAlreadyOpen);
    EXPECT_TRUE(iff.WriteInt8(1) && iff.WriteChunkEnd() && iff.Close());
}

}  // namespace
