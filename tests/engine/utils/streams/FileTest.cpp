/*
 * Tests the file classes through their common interface: the same reading tests run on disk,
 * memory and cached files, and separate tests cover what is particular to each. Operations report
 * success as a bool and leave the reason in the last error, which ErrorOf joins into one value to
 * compare. Cases that need a write to fail use /dev/full, a Linux device that opens normally but
 * has no room.
 */
#include <gmock/gmock.h>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/CachedFile.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/Errors.h"
#include "tests/support/Files.h"
#include "tests/support/TextStreams.h"

namespace {

using enum FiFile::Position;

/// The error of an operation that should have failed; 0 when it did not.
uint32_t ErrorOf(bool succeeded) {
    // The operation has already run as the argument, so this reads the error it left. An old error
    // is ignored when the operation succeeded.
    const uint32_t error = FDebugLastError();
    return succeeded ? 0 : error;
}

// Runs each reading test once for every file class. The tests use the FiFile interface and call
// Open through this->, which a template base class requires.
template <class File>
class ReadingTest : public testing::Test {
protected:
    FiFile& Open(std::string_view contents) {
        if constexpr (std::is_same_v<File, FcMemoryFile>) {
            EXPECT_TRUE(m_file.Open(contents.data(), FiFile::kRead, contents.size()));
        } else {
            WriteFile("Data/File.bin", contents);
            // Spelled with other capitals and a backslash than the file written above, so opening
            // must match names regardless of both.
            EXPECT_TRUE(m_file.Open("data\\file.bin", FiFile::kRead));
        }
        return m_file;
    }

    File m_file;
};

using ReadableFiles = testing::Types<FcDiskFile, FcMemoryFile, FcCachedFile>;
TYPED_TEST_SUITE(ReadingTest, ReadableFiles);

TYPED_TEST(ReadingTest, ShortReadFailsButKeepsWhatItGot) {
    FiFile& file = this->Open("abcde");
    char text[] = "....";
    EXPECT_TRUE(file.Read(text, 3));
    EXPECT_EQ(file.Remaining(), 2u);
    EXPECT_FALSE(file.Eof());

    // Only "de" is left of the four bytes asked for. They overwrite "ab" from the first read, and
    // the "c" and the last dot stay as they were.
    EXPECT_EQ(ErrorOf(file.Read(text, 4)), FileError::kShortRead);
    EXPECT_STREQ(text, "dec.");
    EXPECT_TRUE(file.Eof());
}

TYPED_TEST(ReadingTest, SeekOutsideTheStreamMovesToTheEndAndFails) {
    // Each row starts from where the one before it ended. From 3, one back gives 2; the unknown
    // origin leaves it at 2; -5 from the start stops at 0. The last two rows would overflow 32-bit
    // arithmetic if the sum were not guarded, and must stop at 5 and 0.
    const struct {
        int32_t offset;
        FiFile::Position origin;
        uint32_t position;
        uint32_t error;
    } cases[] = {
        {3, Start, 3, 0},
        {-1, Current, 2, 0},
        {0, FiFile::Position{3}, 2, FileError::kInvalidArgument},
        {-5, Start, 0, FileError::kSeekFailed},
        {-1, End, 4, 0},
        {INT32_MAX, Current, 5, FileError::kSeekFailed},
        {INT32_MIN, End, 0, FileError::kSeekFailed},
    };
    FiFile& file = this->Open("abcde");
    for (const auto& [offset, origin, position, error] : cases) {
        EXPECT_EQ(ErrorOf(file.Seek(offset, origin)), error) << offset;
        EXPECT_EQ(file.Where(), position) << offset;
        // The end state follows the position, so seeking back from the end must clear it.
        EXPECT_EQ(file.Eof(), position == 5) << offset;
    }
}

TYPED_TEST(ReadingTest, RefusesWritesAndEverythingOnceClosedThenOpensAgain) {
    FiFile& file = this->Open("abc");
    char byte = 0;
    EXPECT_EQ(ErrorOf(file.Write(&byte, 1)), FileError::kNotWritable);
    EXPECT_TRUE(file.Close());

    // The direction of the last opening is still reported after closing, while every real
    // operation fails as not open.
    EXPECT_TRUE(file.IsReading());
    EXPECT_EQ(ErrorOf(file.Read(&byte, 1)), FileError::kNotOpen);
    EXPECT_EQ(ErrorOf(file.Seek(0, Start)), FileError::kNotOpen);
    // Size has no separate failure result: here it returns 0, which ErrorOf takes as false.
    EXPECT_EQ(ErrorOf(file.Size()), FileError::kNotOpen);
    EXPECT_EQ(ErrorOf(file.Close()), FileError::kNotOpen);

    // Opens the same object again, so file refers to the new, empty contents. They are at their
    // end before any read.
    EXPECT_TRUE(this->Open("").Eof());
    EXPECT_EQ(ErrorOf(file.Read(&byte, 1)), FileError::kShortRead);
}

TEST(FileTest, FieldsAreTransferredInEitherByteOrder) {
    TextSink sink;
    EXPECT_TRUE(sink.WriteBigEndian(uint16_t{0x0102}, 1.0f) && sink.WriteLittleEndian(-2, uint8_t{7}));
    // Fields are packed without gaps, 2 + 4 + 4 + 1 bytes. The length is given because the text
    // contains zero bytes.
    EXPECT_EQ(sink.Text(), std::string("\x01\x02\x3F\x80\0\0\xFE\xFF\xFF\xFF\x07", 11));

    TextSource source(sink.Text());
    uint16_t word = 0;
    float real = 0;
    int32_t negative = 0;
    uint16_t cut_off = 99;
    EXPECT_TRUE(source.ReadBigEndian(word, real));
    // Needs six bytes and finds five. The first field is stored, and the second, with one of its
    // two bytes present, keeps its 99.
    EXPECT_FALSE(source.ReadLittleEndian(negative, cut_off));
    EXPECT_EQ(std::tie(word, real, negative, cut_off), std::tuple(0x0102, 1.0f, -2, 99));
}

TEST(DiskFileTest, BadOpensSayWhy) {
    WriteFile("folder/file", "abc");
    const struct {
        const char* name;
        uint32_t mode;
        uint32_t error;
    } cases[] = {
        {"", FiFile::kRead, FileError::kInvalidArgument},
        {"folder/file", 0, FileError::kInvalidArgument},
        {"folder/file", FiFile::kRead | FiFile::kWrite, FileError::kInvalidArgument},
        {"folder/file", FiFile::kRead | FiFile::kAppend, FoundationError::kInvalidArgument},
        {"missing", FiFile::kRead, FileError::kOpenFailed},
        {"folder", FiFile::kRead, FileError::kOpenFailed},
    };
    FcDiskFile file;
    for (const auto& [name, mode, error] : cases) {
        EXPECT_EQ(ErrorOf(file.Open(name, mode)), error) << name << ' ' << mode;
        // A failed opening leaves the object closed, which lets the next row use it again.
        EXPECT_FALSE(file.IsOpen());
    }
    ASSERT_TRUE(file.Open("folder/file", FiFile::kRead));
    EXPECT_EQ(ErrorOf(file.Open("folder/file", FiFile::kRead)), FileError::kAlreadyOpen);
}

TEST(DiskFileTest, AppendKeepsTheContentsAndPlainWriteDropsThem) {
    WriteFile("file", "abc");
    FcDiskFile file;
    ASSERT_TRUE(file.Open("file", FiFile::kWrite | FiFile::kAppend));
    // Appending only sets where writing begins. After the seek, the "A" replaces the first letter
    // instead of going to the end, so the size stays 5.
    EXPECT_TRUE(file.Write("de", 2) && file.Seek(0, Start) && file.Write("A", 1));
    EXPECT_EQ(file.Size(), 5u);
    char byte = 0;
    EXPECT_EQ(ErrorOf(file.Read(&byte, 1)), FileError::kNotReadable);
    file.Close();
    EXPECT_EQ(ReadFile("file"), "Abcde");

    // Finds the file under other capitals, and drops the contents on opening, before anything is
    // written.
    ASSERT_TRUE(file.Open("FILE", FiFile::kWrite));
    EXPECT_EQ(ReadFile("file"), "");
}

TEST(DiskFileTest, ReadersShareAFileButAWriterIsTurnedAwayHarmlessly) {
    WriteFile("file", "abc");
    FcDiskFile first, second;
    EXPECT_TRUE(first.Open("file", FiFile::kRead) && second.Open("file", FiFile::kRead));
    // The writer must be refused before the file is emptied, or the readers would lose its
    // contents.
    EXPECT_FALSE(FcDiskFile().Open("file", FiFile::kWrite));
    EXPECT_EQ(ReadFile("file"), "abc");
}

TEST(DiskFileTest, FullDiskIsAShortWrite) {
    FcDiskFile file;
    ASSERT_TRUE(file.Open("/dev/full", FiFile::kWrite));
    EXPECT_EQ(ErrorOf(file.Write("abc", 3)), FileError::kShortWrite);
}

TEST(CachedFileTest, OpeningForWritingFailsAndSparesTheFile) {
    WriteFile("file", "abc");
    // Contents are only cached for reading, so this must fail before the file on disk is touched.
    EXPECT_EQ(ErrorOf(FcCachedFile().Open("file", FiFile::kWrite)), FileError::kNotReadable);
    EXPECT_EQ(ReadFile("file"), "abc");
}

TEST(MemoryFileTest, GrowsToFitWhateverTheStep) {
    const std::string text(10'000, 'x');
    // A step of 0 must still grow the buffer, and 4 kilobytes must grow it several times over for
    // one write of 10,000 bytes.
    for (const uint32_t kilobytes : {0, 4}) {
        FcMemoryFile file;
        ASSERT_TRUE(file.SetCacheSizes(kilobytes) && file.Open(nullptr, FiFile::kWrite, 0));
        EXPECT_EQ(ErrorOf(file.SetCacheSizes(1)), FileError::kInvalidState);
        // Steps back over the "b", so the long write starts inside the contents and ends beyond
        // them, giving 10,001 bytes.
        EXPECT_TRUE(file.Write("ab", 2) && file.Seek(-1, End) && file.Write(text.data(), text.size()));
        EXPECT_EQ(std::string(file.Bytes().begin(), file.Bytes().end()), "a" + text);
    }
}

TEST(MemoryFileTest, AppendWorksOnACopy) {
    char text[] = "ab";
    FcMemoryFile file;
    // A null buffer is refused with a size of 2, though it is accepted with a size of 0 for an
    // empty file.
    EXPECT_EQ(ErrorOf(file.Open(nullptr, FiFile::kWrite | FiFile::kAppend, 2)), FileError::kInvalidArgument);
    ASSERT_TRUE(file.Open(text, FiFile::kWrite | FiFile::kAppend, 2));
    // Changed after opening and not seen in the result, so the file works on its own copy.
    text[0] = '?';
    file.Write("c", 1);
    EXPECT_THAT(file.Bytes(), testing::ElementsAre('a', 'b', 'c'));
}

TEST(MemoryFileTest, KeepsABufferThatItIsGiven) {
    FcMemoryFile file;
    ASSERT_TRUE(file.Open(std::unique_ptr<uint8_t[]>(new uint8_t[]{1, 2}), FiFile::kRead, 2));
    EXPECT_THAT(file.Bytes(), testing::ElementsAre(1, 2));

    // Or a part of it, from some way in.
    FcMemoryFile part;
    // Starts one byte in and covers two, so positions count from the 2. The final read fails at
    // the end of the part, although the buffer goes on.
    ASSERT_TRUE(part.Open(std::unique_ptr<uint8_t[]>(new uint8_t[]{1, 2, 3, 4}), 1, FiFile::kRead, 2));
    EXPECT_THAT(part.Bytes(), testing::ElementsAre(2, 3));
    uint8_t byte = 0;
    EXPECT_TRUE(part.Seek(1, Start) && part.Read(&byte, 1));
    EXPECT_EQ(byte, 3);
    EXPECT_EQ(ErrorOf(part.Read(&byte, 1)), FileError::kShortRead);
}

}  // namespace
