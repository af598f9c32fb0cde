/*
 * Tests LZO files and the deflate streams with known packed bytes, round trips, cut-off input and
 * output that does not fit. LZO contents go through files on disk, where opening for reading also
 * unpacks; the deflate classes work directly on memory buffers.
 */
#include <gmock/gmock.h>

#include "engine/utils/streams/Deflator.h"
#include "engine/utils/streams/Inflator.h"
#include "engine/utils/streams/LZOFile.h"
#include "tests/support/Files.h"
#include "tests/support/TextStreams.h"

namespace {

using namespace std::string_literals;

/// Worked out by hand: the literals "abcd", a match of length 4 at distance 4, and the end marker.
const std::string kBlock =
    "\x15"
    "abcd"
    "\x6C\0"
    "\x11\0\0"s;

std::optional<std::string> Unpack(const std::string& stored) {
    WriteFile("data.lzo", stored);
    FcLZOFile file;
    if (!file.Open("data.lzo", FiFile::kRead))
        return std::nullopt;
    return std::string(file.Bytes().begin(), file.Bytes().end());
}

TEST(LZOFileTest, SizeInTheHeaderIsOnlyALimit) {
    // The block expands to 8 bytes, four literals and a match of four. A limit of 8 or far more is
    // accepted, while 7 is too small and opening fails.
    EXPECT_EQ(Unpack("\x08\0\0\0"s + kBlock), "abcdabcd");
    EXPECT_EQ(Unpack("\xFF\xFF\xFF\xFF"s + kBlock), "abcdabcd");
    EXPECT_EQ(Unpack("\x07\0\0\0"s + kBlock), std::nullopt);
}

TEST(LZOFileTest, CutOffFileFailsToOpen) {
    const std::string whole = "\x08\0\0\0"s + kBlock;
    // Tries every length from 0 to 13 of the 14 bytes. At 11 all the data is present and only the
    // end marker is missing, which must still fail.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_EQ(Unpack(whole.substr(0, length)), std::nullopt) << length;
}

TEST(LZOFileTest, MostCompressibleContentsComeBackWhole) {
    const std::string contents(1'000'000, 'z');
    const FcLZOFile file(TextSource{contents});
    ASSERT_TRUE(file.Compress("packed.lzo"));

    // The header holds the unpacked size, low byte first: 1,000,000 is 0x0F4240.
    EXPECT_THAT(ReadFile("packed.lzo"), testing::StartsWith("\x40\x42\x0F\0"s));
    EXPECT_TRUE(Unpack(ReadFile("packed.lzo")) == contents);
}

TEST(LZOFileTest, CompressFailsWithoutGainOrWithoutRoom) {
    // Five letters do not get smaller when packed, so nothing is written at all.
    EXPECT_FALSE(FcLZOFile(TextSource("short")).Compress("packed.lzo"));
    EXPECT_FALSE(std::filesystem::exists("packed.lzo"));

    const FcLZOFile file(TextSource(std::string(1000, 'z')));
    EXPECT_FALSE(file.Compress("missing/packed.lzo"));
    // This Linux device can be opened but refuses every write as if full, unlike the missing
    // directory above, where opening already fails.
    EXPECT_FALSE(file.Compress("/dev/full"));
}

TEST(InflatorTest, ExpandsAKnownBlockPieceByPiece) {
    const std::string hello = "\x78\x9C\xCB\x48\xCD\xC9\xC9\x07\x00\x06\x2C\x02\x15"s;
    FcInflator inflator(hello.size(), hello.data());
    char text[7] = {};
    bool space_left = true;
    // Three bytes of room take "hel" and are used up. The next three take "lo" and leave one over,
    // and the zeroed array ends the string.
    EXPECT_TRUE(inflator.InflatePartial(3, text, &space_left));
    EXPECT_FALSE(space_left);
    EXPECT_TRUE(inflator.InflatePartial(3, text + 3, &space_left));
    EXPECT_TRUE(space_left);
    EXPECT_STREQ(text, "hello");

    // The missing byte belongs to the checksum at the end, so the input is incomplete even though
    // all the letters are there.
    EXPECT_FALSE(FcInflator(hello.size() - 1, hello.data()).InflateFull(sizeof text, text));
}

TEST(DeflatorTest, CompressesWhenThereIsRoom) {
    const std::string contents(1000, 'z');
    char packed[100] = {};
    EXPECT_FALSE(FcDeflator(contents.size(), 5, contents.data(), packed).DeflateFull());

    FcDeflator deflator(contents.size(), sizeof packed, contents.data(), packed);
    bool space_left = false;
    EXPECT_TRUE(deflator.DeflatePartial(&space_left) && space_left);
    // Finishes the stream that the partial call began on the same object. Only then does
    // GetTotalOut give the full packed size used below.
    ASSERT_TRUE(deflator.DeflateFull());

    std::string expanded(contents.size(), '\0');
    EXPECT_TRUE(FcInflator(deflator.GetTotalOut(), packed).InflateFull(expanded.size(), expanded.data()));
    EXPECT_EQ(expanded, contents);
}

}  // namespace
