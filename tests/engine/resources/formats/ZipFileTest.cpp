/*
 * Checks FcZipFile against archives from the zip tool and from FWriteZip, some of them with bytes
 * patched afterwards. The fixture's Open binds an archive to the one m_zip and opens it, and
 * Member then reads a whole member or gives nothing. Patches are made at fixed offsets of the zip
 * layout, so they hold only while the names and options that set those offsets stay as they are.
 * Much of the rest is about names: how they are matched, and what happens when two of them match.
 */
#include "engine/resources/Errors.h"
#include "engine/resources/formats/ZipFile.h"
#include "tests/support/OutsideTool.h"
#include "tests/support/TextStreams.h"
#include "tests/support/TraceCapture.h"
#include "tools/writers/ZipWriter.h"

namespace {

using namespace std::string_literals;

// The size of the end record without its comment. Counting back by it from the end of the bytes
// finds the record only in archives that have no comment.
constexpr size_t kEndRecordSize = 22;
// The run of one letter packs to very little, and the different ending shows whether the last of
// the 3007 bytes came out too.
const std::string kLongText = std::string(3000, 'z') + "the end";

std::string Archive(const std::vector<FtZipMember>& members, const std::string& comment = "") {
    const FtBytes bytes = FWriteZip(members, comment);
    return {bytes.begin(), bytes.end()};
}

// Overwrites bytes in place. The length stays the same as long as the patch fits, so offsets
// worked out beforehand remain right.
std::string Patched(std::string bytes, size_t position, const std::string& patch) {
    return bytes.replace(position, patch.size(), patch);
}

std::string LittleEndian32(uint32_t value) {
    return {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

/// An archive of one member whose own header has an extra field of that size, which the directory does not give.
std::string WithLocalExtraField(const FtZipMember& member, uint16_t size) {
    constexpr size_t kLocalHeaderSize = 30, kExtraLength = 28, kDirectoryOffset = 16;
    std::string bytes = Archive({member});
    // The extra field belongs directly after the name, ahead of the member's data.
    bytes.insert(kLocalHeaderSize + member.name.size(), std::string(size, 'x'));
    bytes = Patched(bytes, kExtraLength, {char(size), char(size >> 8)});
    const size_t end = bytes.size() - kEndRecordSize;
    // The insertion moved the directory back by that many bytes, so the offset in the end record
    // has to be written again from where the directory now starts.
    return Patched(bytes, end + kDirectoryOffset, LittleEndian32(bytes.find("PK\1\2")));
}

class ZipFileTest : public testing::Test {
protected:
    // Tests call this several times in a row without closing, so binding has to replace an archive
    // that is still open.
    bool Open(const std::string& archive) {
        m_zip.BindToFile(std::make_unique<TextSource>(archive));
        return m_zip.OpenZip();
    }

    // No value means that there is no readable member, which keeps it apart from an empty member
    // that gives an empty string.
    std::optional<std::string> Member(const FcString& name) {
        const std::unique_ptr<FcMemoryFile> file = m_zip.CreateFile(name);
        if (!file)
            return std::nullopt;
        return std::string(file->Bytes().begin(), file->Bytes().end());
    }

    FcZipFile m_zip;
};

TEST_F(ZipFileTest, ReadsWhatTheZipToolWrites) {
    WriteFile("in/Long.txt", kLongText);
    WriteFile("in/empty.txt", "");
    // The first archive stores its members and the second packs them as hard as it can. The third
    // goes straight to standard output; if that is a pipe, zip cannot go back to fill in a
    // member's sizes and puts them after its data.
    for (const char* command : {"zip -qr0 a.zip in && cat a.zip", "zip -qr9 b.zip in && cat b.zip", "zip -qr - in"}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Open(RunTool(command)));
        EXPECT_EQ(Member("IN/long.txt"), kLongText);
        EXPECT_EQ(Member("in/empty.txt"), "");
        // Letter case does not matter in a name, but a backslash is not taken for a slash.
        EXPECT_EQ(Member("in\\long.txt"), std::nullopt);
    }
}

TEST_F(ZipFileTest, FindsTheDirectoryWhateverSurroundsTheArchive) {
    // With the 22 bytes of the end record, the middle lengths put its start 1025, 1028 and 1031
    // bytes from the end. Its 4-byte signature thus lies across the 1024 mark, just before it, or
    // 3 bytes further off, where a search in blocks could miss it. 65000 is close to the most that
    // the 16-bit length allows.
    for (const size_t comment_length : {0, 1003, 1006, 1009, 65000}) {
        // The 1000 bytes in front are not counted in the archive's own offsets, so the reader has
        // to work out where the archive really starts.
        ASSERT_TRUE(
            Open(std::string(1000, '#') + Archive({{"a\\b", "1"}, {"b", "2"}}, std::string(comment_length, '#'))));
        EXPECT_EQ(Member("a\\b"), "1");
        EXPECT_EQ(Member("b"), "2");
    }
}

TEST_F(ZipFileTest, AMemberIsFoundHoweverLongItsOwnHeaderIsAgainstTheDirectory) {
    // Around the most that a reader takes on trust from the directory, and far beyond.
    for (const uint16_t extra : {0, 13, 64, 65, 5000}) {
        ASSERT_TRUE(Open(WithLocalExtraField({"a", kLongText}, extra))) << extra;
        EXPECT_EQ(Member("a"), kLongText) << extra;
    }
}

TEST_F(ZipFileTest, ADirectoryOfManyBlocksFindsEveryMember) {
    std::vector<FtZipMember> members;
    for (int index = 0; index < 3000; ++index)
        members.push_back({"Folder\\Member " + std::to_string(index * 7919) + ".txt", std::to_string(index)});
    ASSERT_TRUE(Open(Archive(members)));
    for (const FtZipMember& member : members)
        EXPECT_EQ(Member(FcString(member.name.c_str()).ToLowerCase()), member.data) << member.name;
    // The numbers in the names are multiples of 7919, so 1 is not among them.
    EXPECT_EQ(Member("folder\\member 1.txt"), std::nullopt);
}

TEST_F(ZipFileTest, OpensOnceAndGivesNothingWhileClosed) {
    // Nothing has been bound yet, so there is nothing to open.
    EXPECT_FALSE(m_zip.OpenZip());
    ASSERT_TRUE(Open(Archive({})));
    EXPECT_EQ(Member("a"), std::nullopt);

    ASSERT_TRUE(Open(Archive({{"a", "1"}})));
    EXPECT_FALSE(m_zip.OpenZip());
    EXPECT_TRUE(m_zip.CloseZip());
    EXPECT_EQ(Member("a"), std::nullopt);
    // Closing keeps the bound file, so the archive opens again without another bind.
    ASSERT_TRUE(m_zip.OpenZip());
    EXPECT_EQ(Member("a"), "1");
}

TEST_F(ZipFileTest, BadDirectoriesAreRefused) {
    const std::string sound = Archive({{"a", "1"}});
    const size_t directory = sound.find("PK\1\2");
    const size_t end = sound.size() - kEndRecordSize;
    // In order: an end record one byte short, none at all, 2 entries on this disk against 1 in
    // total, a directory size beyond the file, a broken entry signature, and a member without a
    // name.
    const std::pair<std::string, uint32_t> cases[] = {
        {Archive({}).substr(0, kEndRecordSize - 1), FormatError::kNoZipDirectory},
        {sound.substr(0, end), FormatError::kNoZipDirectory},
        {Patched(sound, end + 8, "\2"), FormatError::kZipSpansDisks},
        {Patched(sound, end + 12, "\xFF\xFF\xFF\xFF"), FormatError::kBadZipDirectory},
        {Patched(sound, directory, "XX"), FormatError::kBadZipDirectory},
        {Archive({{"", "1"}}), FormatError::kBadZipDirectory},
    };
    for (const auto& [archive, error] : cases) {
        EXPECT_FALSE(Open(archive));
        EXPECT_EQ(FDebugLastError(), error);
    }
}

TEST_F(ZipFileTest, DamagedMemberIsNullAndSparesTheOthers) {
    WriteFile("first", kLongText);
    WriteFile("second", "2");
    const std::string sound = RunTool("zip -qX a.zip first second && cat a.zip");
    // The data starts at 35, after the 30 bytes of the local header and the 5 letters of "first".
    // The -X option keeps extra fields out, which would otherwise push the data back.
    constexpr size_t kMethod = 8, kCompressedSize = 18, kSize = 22, kData = 35;
    // The patches change the first member's own header or data and leave the directory alone. The
    // real size is 3007, so the size patches claim 4096, 1 and the largest possible. Method 0
    // would take the packed bytes as they stand, which are too few.
    const std::pair<size_t, std::string> damage[] = {
        {kData, "\xFF"},    {kCompressedSize, "\5\0"s}, {kCompressedSize, "\0\0\0\x7F"s},
        {kSize, "\0\x10"s}, {kSize, "\1\0"s},           {kSize, "\xFF\xFF\xFF\xFF"s},
        {kMethod, "\0"s},   {kMethod, "\x0C"},
    };
    for (const auto& [position, patch] : damage) {
        ASSERT_TRUE(Open(Patched(sound, position, patch)));
        EXPECT_EQ(Member("first"), std::nullopt) << position;
        EXPECT_EQ(Member("second"), "2");
    }
    // Holds because the unknown method 12 is the last entry of the list, so a new case belongs
    // above it.
    EXPECT_EQ(FDebugLastError(), FormatError::kUnknownZipMethod);
}

TEST_F(ZipFileTest, MemberOfAnotherMethodIsRefusedAndSparesTheOthers) {
    WriteFile("packed", kLongText);
    WriteFile("plain", kLongText);
    ASSERT_TRUE(Open(RunTool("zip -q -Z bzip2 a.zip packed && zip -q -0 a.zip plain && cat a.zip")));
    // Called only to take away an error left from before, so that the code read below comes from
    // the packed member.
    FDebugLastError();
    EXPECT_EQ(Member("packed"), std::nullopt);
    EXPECT_EQ(FDebugLastError(), FormatError::kUnknownZipMethod);
    EXPECT_EQ(Member("plain"), kLongText);
}

TEST_F(ZipFileTest, WarnsOfMembersThatCannotBeToldApart) {
    const TraceCapture trace;
    ASSERT_TRUE(Open(Archive({{"same", "1"}, {"other", "2"}, {"b", "3"}, {"SAME", "4"}, {"B", "5"}, {"b", "6"}})));
    // Each later copy once, in the directory's order.
    const std::string warning = "WARNING: Duplicate CRC64 value generated by file \"";
    std::vector<std::string> named;
    const std::string text = trace.Text();
    for (size_t found = text.find(warning); found != std::string::npos; found = text.find(warning, found + 1)) {
        const size_t name = found + warning.size();
        named.push_back(text.substr(name, text.find('"', name) - name));
    }
    // SAME and B are reported in lower case. The name b comes twice, because both B and the last b
    // clash with the third member.
    EXPECT_THAT(named, testing::ElementsAre("same", "b", "b"));
    // The first of them in the directory is the one that is read.
    EXPECT_EQ(Member("same"), "1");
    EXPECT_EQ(Member("B"), "3");
}

TEST_F(ZipFileTest, LongNamesAreSummedWholeHoweverDeepTheirFolder) {
    // Names that differ only far from their end, and paths that share their last part.
    const std::string tail = std::string(600, 'n') + ".txt";
    const std::vector<FtZipMember> members = {{"A" + tail, "first"},
                                              {"B" + tail, "second"},
                                              {"Folder\\" + tail, "third"},
                                              {"Folder\\Deeper\\" + tail, "fourth"}};
    const TraceCapture trace;
    ASSERT_TRUE(Open(Archive(members)));
    EXPECT_THAT(trace.Text(), testing::Not(testing::HasSubstr("Duplicate")));
    for (const FtZipMember& member : members)
        EXPECT_EQ(Member(FcString(member.name.c_str()).ToUpperCase()), member.data) << member.name;
}

}  // namespace
