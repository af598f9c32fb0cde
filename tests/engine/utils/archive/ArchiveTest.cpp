/*
 * Pins down the byte and bit layouts that the archives write, and what they do with data that is
 * short or inconsistent. Most cases build bytes with Stored and read them back with Loaded, both
 * over a memory file; the bit archive cases work on the packed bytes directly. Storing and loading
 * use the same operator, and the archive's mode decides the direction.
 */
#include <gmock/gmock.h>

#include "engine/utils/archive/Archive.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Value.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/engine/utils/object/Gadgets.h"
#include "tools/writers/ByteWriter.h"

namespace {

using eMode = FcArchive::eMode;

// The fields are taken by value so that literals become variables the archive can bind to, as its
// operator also serves loading. They are written from left to right.
template <typename... Fields>
FtBytes Stored(Fields... fields) {
    FcMemoryFile file;
    file.Open(nullptr, FiFile::kWrite, 0);
    FcFileArchive archive(&file, eMode::Store);
    (archive << ... << fields);
    return {file.Bytes().begin(), file.Bytes().end()};
}

/// Nothing when the archive fails.
template <typename T>
std::optional<T> Loaded(const FtBytes& bytes) {
    FcMemoryFile file;
    file.Open(bytes.data(), FiFile::kRead, bytes.size());
    FcFileArchive archive(&file, eMode::Load);
    T value{};
    // The load runs within the condition, so the value is copied only after it has been filled and
    // the archive has been asked about failure.
    return (archive << value).HasFailed() ? std::nullopt : std::optional(value);
}

FtBytes BytesOf(const FcBitArchive& archive) {
    return {archive.Bytes(), archive.Bytes() + archive.ByteCount()};
}

TEST(ArchiveTest, FilesAreBigEndian) {
    EXPECT_EQ(Stored(258, int16_t{0x0102}, 1.0f, true), (FtBytes{0, 0, 1, 2, 1, 2, 0x3F, 0x80, 0, 0, 1}));
    // The top bit of the count marks one-byte characters, and the count of 4 includes the
    // terminator. An empty string is a bare zero count.
    EXPECT_EQ(Stored(FcString("abc"), FcString()), (FtBytes{0x80, 0, 0, 4, 'a', 'b', 'c', 0, 0, 0, 0, 0}));
    EXPECT_EQ(Stored(FcMap<uint32_t, bool>{{5, true}}), FcByteWriter().U32(17).U32(17).U32(1).U32(5).U8(1).Bytes());
}

TEST(ArchiveTest, StringsLoadInEitherWidthAndAreAlwaysTerminated) {
    const FcString long_text(std::string(5000, 'x'));
    EXPECT_EQ(Loaded<FcString>(Stored(long_text)), long_text);
    // Without the top bit, the count of 3 means two-byte characters, terminator included. The next
    // case has no terminator in its data, so loading must add one.
    EXPECT_EQ(Loaded<FcString>({0, 0, 0, 3, 0, 'o', 0, 0xE9, 0, 0}), "o\xE9");
    EXPECT_EQ(Loaded<FcString>({0x80, 0, 0, 2, 'n', 'o'}), "no");
}

TEST(ArchiveTest, ValuesKeepTheirTypeButColoursLoseTheirPayload) {
    EXPECT_EQ(Stored(FcValue(true)), (FtBytes{0, 0, 0, 3, 1}));
    // 1e300 is beyond the range of a float, so the components must be stored as doubles.
    EXPECT_EQ(Loaded<FcValue>(Stored(FcValue(FcDoubleVector(1, 2, 1e300))))->DoubleVector().z, 1e300);
    EXPECT_EQ(Stored(FcValue(FcColour(1, 1, 1))), (FtBytes{0, 0, 0, 7}));
    EXPECT_EQ(Loaded<FcValue>({0, 0, 0, 25})->Type(), FeType::None);
}

TEST(ArchiveTest, CountsThatTheDataCannotHoldFail) {
    using FtMap = FcMap<uint32_t, FcString>;
    // The first number is the bucket count. Zero buckets load as one when the map is empty, but
    // fail with an entry to place; a huge bucket count fails even for a single entry.
    const auto map_of = [](uint32_t buckets, uint32_t count) { return Stored(buckets, 17, count, 5, FcString("v")); };
    EXPECT_EQ(Loaded<FtMap>(map_of(3, 1))->BucketCount(), 3u);
    EXPECT_EQ(Loaded<FtMap>(map_of(0, 0))->BucketCount(), 1u);

    EXPECT_FALSE(Loaded<FtMap>(map_of(0, 1)));
    EXPECT_FALSE(Loaded<FtMap>(map_of(0x7FFFFFFF, 1)));
    EXPECT_FALSE(Loaded<FtMap>(map_of(17, 0xFFFFFFFF)));
    EXPECT_FALSE(Loaded<FcString>(Stored(0xFFFFFFFFu, 'x')));
    EXPECT_FALSE(Loaded<FcArray<uint8_t>>(Stored(0xFFFFFFFFu, 'x')));
    EXPECT_FALSE(Loaded<FcArray<double>>(Stored(0xFFFFFFFFu, 1.0)));
    EXPECT_FALSE(Loaded<uint32_t>({1, 2, 3}));
}

TEST(ArchiveTest, ObjectsAreStoredOnceAndLoadOnlyAfterTheClassMap) {
    struct cMappedArchive : FcBitArchive {
        using FcBitArchive::FcBitArchive, FcArchive::LoadClassMap, FcArchive::StoreClassMap;
    };
    Gadget gadget;
    gadget.count = 9;
    gadget.partner = &gadget;
    // The gadget is its own partner. At the second meeting only the two leading numbers are
    // written again, which ends the recursion.
    EXPECT_EQ(Stored(&gadget), Stored(1, 1, FcString(), 9, 1, 1));
    EXPECT_EQ(FDebugLastError(), FoundationError::kClassMapNotStored);
    // The optional holds a null pointer here. A failed archive would give an empty optional, which
    // does not equal nullptr.
    EXPECT_EQ(Loaded<Gadget*>(Stored(1, 1)), nullptr);
    EXPECT_EQ(FDebugLastError(), FoundationError::kClassMapNotLoaded);

    cMappedArchive out(eMode::Store), in(eMode::Load);
    out << gadget.partner;
    const uint32_t object_bits = out.BitCount();
    out.StoreClassMap();
    // The map is written after the objects but must be read before them, so the reader starts at
    // the map and then goes back. Dividing by 8 requires the objects to end on a whole byte.
    in.SetBits(out.Bytes() + object_bits / 8, out.BitCount() - object_bits);
    in.LoadClassMap();
    in.SetBits(out.Bytes(), object_bits);
    Gadget* loaded = nullptr;
    in << loaded;
    // Takes ownership before the assertion, which may leave the test early.
    const std::unique_ptr<Gadget> owner(loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->count, 9);
    EXPECT_EQ(loaded->partner, loaded);
}

TEST(BitArchiveTest, PacksLeastSignificantFirstWithoutPadding) {
    FcBitArchive archive(eMode::Store);
    uint16_t number = 0x8141;
    archive.StoreBit(true);
    archive << number;
    // The single bit fills bit 0 and the number follows from bit 1, low byte first: 0x41 shifted
    // by one, plus 1, is 0x83. The top bit of 0x81 spills into a third byte.
    EXPECT_EQ(BytesOf(archive), (FtBytes{0x83, 0x02, 0x01}));
    EXPECT_EQ(archive.BitCount(), 17u);

    // A reset archive overwrites only the bits it stores again; the rest of the byte stays as it was.
    archive.Reset();
    for (bool bit : {false, false, true})
        archive.StoreBit(bit);
    // The bits 0, 0, 1 make 4 in the low three places, and 0x80 remains from the old 0x83.
    EXPECT_EQ(BytesOf(archive), FtBytes{0x84});
    archive.StoreBits(&number, 8);
    // 0x41 shifted by three is 0x208: its 0x08 joins the 4 already there, and 0x02 goes into the
    // next byte.
    EXPECT_EQ(BytesOf(archive), (FtBytes{0x0C, 0x02}));
}

TEST(BitArchiveTest, ReadingPastTheEndFailsForGoodAndTouchesNothing) {
    const uint8_t bytes[] = {0x34, 0x12};
    FcBitArchive archive(eMode::Load);
    archive.SetBits(bytes, 12);
    uint16_t number = 0xFFFF;

    archive.LoadBits(&number, 13);
    EXPECT_EQ(FDebugLastError(), FoundationError::kReadPastEnd);
    EXPECT_EQ(number, 0xFFFF);
    // The refused read used up nothing, so the 12 bits are still there. They replace the low 12
    // bits with 0x234 and leave the top F. The failure stays set even though this read works.
    archive.LoadBits(&number, 12);
    EXPECT_EQ(number, 0xF234);
    EXPECT_TRUE(archive.HasFailed());

    archive.StoreBit(true);
    EXPECT_EQ(FDebugLastError(), FoundationError::kInvalidState);
}

}  // namespace
