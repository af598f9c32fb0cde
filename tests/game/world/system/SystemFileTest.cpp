/*
 * Checks the reader of system files against bytes laid out by hand, so that reader and writer
 * cannot share a mistake unnoticed. The layout is a big-endian record count, records of 360 bytes
 * with little-endian numbers, and a link table that is big-endian again. One test reads the bytes
 * field by field, another holds the writer to the same bytes, and the others try an empty system,
 * link texts and copies of the file that are damaged or slightly changed.
 */
#include <vector>

#include <gtest/gtest.h>

#include "engine/utils/streams/MemoryFile.h"
#include "game/world/system/SystemFile.h"
#include "tools/writers/SystemWriter.h"

namespace {

using FtBytes = std::vector<uint8_t>;

/// A sun "Sol" at x = 1 of class 3 and radius 2.5, and a Lagrange point "L1" in it whose second body is 7 and
/// whose link text is "a;;B". Worked out byte by byte from the layout, not made by the writer.
FtBytes HandMadeFile() {
    // The count and two records make 4 + 720 = 724 bytes. Starting from zeros gives the short
    // names their terminators and leaves unset fields at 0.
    FtBytes bytes(4 + 2 * 360, 0);
    // Writes over bytes that are there already and never grows the buffer, so a value must end
    // within the 724 bytes. That is why the link table is appended instead.
    const auto put = [&](size_t at, std::initializer_list<uint8_t> values) {
        std::copy(values.begin(), values.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    };
    put(0, {0x00, 0x00, 0x00, 0x02});  // two records, big-endian
    // Record 0 at 4.
    put(4 + 0, {0x05});
    put(4 + 1, {'S', 'o', 'l'});
    put(4 + 264, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xf0, 0x3f});  // x = 1.0, little-endian double
    put(4 + 288, {0x00, 0x00, 0x80, 0x3f});                          // w = 1.0f
    put(4 + 308, {0x03});                                            // sun class
    put(4 + 312, {0x00, 0x00, 0x20, 0x40});                          // radius 2.5f
    // Record 1 at 364.
    put(364 + 0, {0x02});
    put(364 + 1, {'L', '1'});
    put(364 + 288, {0x00, 0x00, 0x80, 0x3f});
    put(364 + 308, {0x07, 0x00, 0x00, 0x00});  // second body
    // The link table: 17 buckets, 17 at first, one item.
    const uint8_t links[] = {0,    0, 0, 17, 0,   0,   0,   17,  0, 0, 0, 1, 0, 0, 0, 1,  // key: record 1
                             0x80, 0, 0, 5,  'a', ';', ';', 'B', 0};  // narrow string of 4 and its terminator
    // The table adds 16 bytes of counts and key and 9 of text, so the whole file has 749 bytes.
    bytes.insert(bytes.end(), std::begin(links), std::end(links));
    return bytes;
}

FcSystemWriter WrittenFile() {
    FcSystemWriter system;
    // The numbers in u8, u32 and f32 are byte offsets in the record, the same 308 and 312 that
    // HandMadeFile uses. No orientation is given, so the writer has to supply the w of 1 that the
    // expected bytes hold.
    system.bodies.push_back({.kind = 5, .name = "Sol", .position = {1, 0, 0}, .u8 = {{308, 3}}, .f32 = {{312, 2.5f}}});
    system.bodies.push_back({.kind = 2, .name = "L1", .u32 = {{308, 7}}});
    system.links[1] = "a;;B";
    return system;
}

bool Read(const FtBytes& bytes, icSystemFile& system) {
    FcMemoryFile file;
    file.Open(bytes.data(), FiFile::kRead, static_cast<uint32_t>(bytes.size()));
    return system.Read(file);
}

TEST(SystemFileTest, HandMadeFileIsReadFieldByField) {
    icSystemFile system;
    ASSERT_TRUE(Read(HandMadeFile(), system));
    ASSERT_EQ(system.Entities().Count(), 2u);
    const icSystemFile::sEntity& sun = system.Entities()[0];
    EXPECT_EQ(sun.Kind(), icSystemFile::K_Sun);
    EXPECT_EQ(sun.Name(), "Sol");
    EXPECT_EQ(sun.Position().x, 1.0);
    EXPECT_EQ(sun.Orientation().w, 1.0f);
    EXPECT_EQ(sun.U8(icSystemFile::kSunClass), 3);
    EXPECT_EQ(sun.F32(icSystemFile::kSunRadius), 2.5f);
    const icSystemFile::sEntity& point = system.Entities()[1];
    EXPECT_EQ(point.Kind(), icSystemFile::K_LagrangePoint);
    EXPECT_EQ(point.U32(icSystemFile::kSecondBody), 7u);
    ASSERT_NE(system.Links().Find(1), nullptr);
    const FcArray<FcString> names = icSystemFile::SplitLinks(*system.Links().Find(1));
    ASSERT_EQ(names.Count(), 2u);
    EXPECT_EQ(names[0], "a");
    // The text in the file has a capital B, and the split name must still compare equal to the
    // small letter.
    EXPECT_EQ(names[1], "b");
}

TEST(SystemFileTest, WriterMakesTheHandMadeBytes) {
    EXPECT_EQ(WrittenFile().Bytes(), HandMadeFile());
}

TEST(SystemFileTest, EmptySystemHasNoBodiesAndNoLinks) {
    icSystemFile system;
    ASSERT_TRUE(Read(FcSystemWriter().Bytes(), system));
    EXPECT_EQ(system.Entities().Count(), 0u);
    EXPECT_EQ(system.Links().Count(), 0u);
}

TEST(SystemFileTest, LinkTextsWithoutDestinationsSplitIntoNothing) {
    // A text of 0 or a blank means no destination, not a system of that name.
    for (const char* text : {"0", " ", ""})
        EXPECT_EQ(icSystemFile::SplitLinks(text).Count(), 0u) << '"' << text << '"';
    // A doubled semicolon parts two names and a trailing one adds nothing, so no empty third name
    // may appear.
    EXPECT_EQ(icSystemFile::SplitLinks("Voroviriz;;farreach/ALPHA;").Count(), 2u);
}

TEST(SystemFileTest, DamagedAndHostileFilesAreRefusedWhole) {
    struct sCase {
        const char* what;
        void (*damage)(FtBytes& bytes);
    };
    // Offsets follow HandMadeFile: record 1 starts at 364 and the link table at 724. A count of 3,
    // for example, needs 4 + 1080 = 1084 bytes where the file has 749. The 263 letters fill the
    // name field right up to the position at 264, and the parent of 1 makes record 1 its own
    // parent.
    const sCase kCases[] = {
        {"more records than an index can number", [](FtBytes& b) { b[1] = 0x80, b[3] = 0x01; }},
        {"records cut short", [](FtBytes& b) { b.resize(4 + 360 + 100); }},
        {"a count beyond the file", [](FtBytes& b) { b[3] = 3; }},
        {"kind 3", [](FtBytes& b) { b[364] = 3; }},
        {"kind 8", [](FtBytes& b) { b[364] = 8; }},
        {"a name without terminator", [](FtBytes& b) { std::fill_n(b.begin() + 365, 263, 'x'); }},
        {"a parent that is not earlier", [](FtBytes& b) { b[364 + 304] = 1; }},
        {"a sun class above 15", [](FtBytes& b) { b[4 + 308] = 16; }},
        {"a link key beyond the records", [](FtBytes& b) { b[4 + 720 + 15] = 2; }},
        {"link items without buckets", [](FtBytes& b) { b[4 + 720 + 3] = 0; }},
        {"a link text cut short", [](FtBytes& b) { b.resize(b.size() - 3); }},
        {"a link table cut short", [](FtBytes& b) { b.resize(4 + 720 + 6); }},
    };
    for (const sCase& test : kCases) {
        // Each case starts from a good file, so a refusal can only come from its own damage.
        FtBytes bytes = HandMadeFile();
        test.damage(bytes);
        icSystemFile system;
        EXPECT_FALSE(Read(bytes, system)) << test.what;
        // Record 0 is still whole when the records are cut short, yet even that must not be left
        // behind after a refusal.
        EXPECT_EQ(system.Entities().Count(), 0u) << test.what;
    }
}

TEST(SystemFileTest, CentreMayNameAnyParent) {
    FtBytes bytes = HandMadeFile();
    // Record 0 is the centre. Its parent of 9 lies beyond the two records and still passes, while
    // record 1 is held to an earlier parent above.
    bytes[4 + 304] = 9;
    icSystemFile system;
    EXPECT_TRUE(Read(bytes, system));
}

}  // namespace
