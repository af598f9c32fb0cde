/*
 * An archive and a text file read one stream in turns, each stopping exactly where the other must
 * go on. A second test stores to a stream that fails, then to a null one.
 */
#include <gmock/gmock.h>

#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/TextFile.h"
#include "tests/support/TextStreams.h"

namespace {

using namespace std::string_literals;

TEST(FileArchiveTest, TakesTurnsWithATextFileOnOneStream) {
    // The four bytes after the first line are read high byte first: 0x00000102 is 258. The s
    // suffix keeps the embedded nulls.
    TextSource source("one\r\n\0\0\1\2two\r\n\7"s);
    FcTextFile text(&source);
    FcFileArchive archive(&source, FcArchive::eMode::Load);
    FcString line;
    int32_t number = 0;
    uint8_t byte = 0;

    text.ReadString(line);
    archive << number;
    text.ReadString(line);
    EXPECT_FALSE(archive.IsEof());
    archive << byte;

    EXPECT_EQ(std::tie(number, line, byte), std::tuple(258, "two\n", 7));
    EXPECT_TRUE(archive.IsEof());
    EXPECT_FALSE(archive.HasFailed());
}

TEST(FileArchiveTest, FullDiskOrNoStreamFailsTheArchive) {
    FcDiskFile disk;
    // Linux lets /dev/full be opened but fails writes to it for lack of space.
    ASSERT_TRUE(disk.Open("/dev/full", FiFile::kWrite));
    for (FiFile* file : std::initializer_list<FiFile*>{&disk, nullptr}) {
        FcFileArchive archive(file, FcArchive::eMode::Store);
        int32_t number = 1;
        EXPECT_TRUE((archive << number).HasFailed());
        EXPECT_EQ(archive.IsEof(), file == nullptr);
    }
}

}  // namespace
