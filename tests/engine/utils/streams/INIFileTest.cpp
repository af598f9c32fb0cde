/*
 * Tests the INI document from single lines up to whole files: parsing, merging, typed queries,
 * setters, saving and the binary archive form. Parse and Saved turn text into a document and back,
 * and many tests compare the saved text because it shows sections, keys, indexes and values at
 * once. A key holds a list of values, and a plain key stands for index 0. Queries convert the
 * stored text each time and take a default for what is absent.
 */
#include <cstdio>
#include <limits>

#include <gmock/gmock.h>

#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/INIFile.h"
#include "tests/support/TextStreams.h"

namespace {

using namespace std::string_literals;
using testing::ElementsAre;

FcINIFile Parse(std::string_view text) {
    // The source exists only until the return, so the document must have read everything by then.
    TextSource source(text);
    return FcINIFile(&source);
}

std::string Saved(const FcINIFile& file) {
    TextSink sink;
    EXPECT_TRUE(file.Save(&sink));
    return sink.Text();
}

TEST(INIFileTest, LineGrammar) {
    // Unquoted values lose the blanks around them but keep those inside, and a semicolon there is
    // ordinary text. Quotes keep outer blanks, and a quote later in the value ends it, so 5 keeps
    // its blank. An empty index and -1 both give the largest unsigned number, shown as -1, which
    // means append. A closing bracket may be missing.
    const std::pair<const char*, const char*> cases[] = {
        {" [Ship] trailing\n", "section Ship"},
        {"[two words]", "section two"},
        {"\tkey\t=\t a  b \t\n", "key 0 <a  b>"},
        {"key=a=b ; no comment", "key 0 <a=b ; no comment>"},
        {"key = \" a b \" more", "key 0 < a b >"},
        {"key = \"unclosed \n", "key 0 <unclosed>"},
        {"key = 5 \" wide", "key 0 <5 >"},
        {"key =\n", "key 0 <>"},
        {"key [12] = x", "key 12 <x>"},
        {"key[65535 = x", "key 65535 <x>"},
        {"key[] = x", "key -1 <x>"},
        {"key[-1] = x", "key -1 <x>"},
        {"  bare words\n", "bare words 0 <>"},
        {"  ;note = 1", ";note 0 <1>"},
    };
    for (const auto& [line, expected] : cases) {
        // The old section name and the index of 9 show whether ParseLine sets every result itself:
        // a key line must empty the section, and a plain key must give index 0.
        FcString section = "stale", key, value;
        uint32_t index = 9;
        ASSERT_TRUE(FcINIFile::ParseLine(line, section, key, value, index)) << line;
        EXPECT_EQ(section.IsEmpty() ? FcString::Formatted("%s %d <%s>", key.CString(), index, value.CString())
                                    : "section " + section,
                  expected);
    }
}

TEST(INIFileTest, MalformedLinesAreSkipped) {
    // Each line stands between a section and a good key, so it must neither add anything nor
    // change the current section. Indexes end at 65535; 4294967296 is 2 to the 32nd and would
    // become 0 if it were allowed to wrap. An indented semicolon followed by a blank fails as a
    // key of two words.
    for (const std::string line : {";key = 1", " \t", "[]", "[ s]", "= 1", "  ; key = 1", "two keys = 1", "key[1 ] = 1",
                                   "key[-2] = 1", "key[65536] = 1", "key[2000000000] = 1", "key[4294967296] = 1"})
        EXPECT_EQ(Saved(Parse("[s]\r\n" + line + "\r\nlast = 1")), "[s]\r\nlast = 1\r\n\r\n") << line;
}

TEST(INIFileTest, LoadMergesSectionsAndAppliesIndexes) {
    // The key before any section is dropped, the second k replaces the first, and gap[2] fills
    // places 0 and 1 with empty text. Section names keep their case, so a and A are two sections,
    // while the second [A] continues the first.
    FcINIFile file = Parse("early = 1\n[A]\nk = 1\nk = 2\ngap[2] = c\n[a]\n[A]\nlist[] = x\n");
    TextSource more("[A]\r\nlist[] = y\r\n");
    EXPECT_TRUE(file.Load(&more));

    EXPECT_EQ(file.Sections().Count(), 2u);
    EXPECT_TRUE(file.ContainsSection("a"));
    EXPECT_FALSE(file.ContainsKey("A", "early"));
    EXPECT_THAT(file.StringKeys("A", "k"), ElementsAre("2"));
    EXPECT_THAT(file.StringKeys("A", "gap"), ElementsAre("", "", "c"));
    // Three values are stored under gap, but the first is empty, and DefinesKey says no.
    EXPECT_FALSE(file.DefinesKey("A", "gap"));
    // An empty index appends, also across loads, so y joins the x from the first text.
    EXPECT_THAT(file.StringKeys("A", "list"), ElementsAre("x", "y"));
}

TEST(INIFileTest, EveryKindOfLineEndGivesEveryKey) {
    const std::string lines[] = {"[s]", "a = 1", "b = 2", "[t]", "c = 3"};
    // Puts one ending after each line, so a list must not have more endings than the five lines.
    // An empty ending leaves the last line open.
    const auto joined = [&](std::initializer_list<const char*> ends) {
        std::string text;
        for (size_t n = 0; const char* end : ends)
            text += lines[n++] + end;
        return text;
    };
    for (const std::string& text :
         {joined({"\n", "\n", "\n", "\n", "\n"}), joined({"\r", "\r", "\r", "\r", "\r"}),
          joined({"\r\n", "\n", "\r", "\r\n", ""}), joined({"\r", "\r\n", "\n", "\n", "\r"})}) {
        const FcINIFile file = Parse(text);
        EXPECT_EQ(file.Sections().Count(), 2u) << text;
        EXPECT_THAT(file.StringKeys("s", "a"), ElementsAre("1")) << text;
        EXPECT_THAT(file.StringKeys("s", "b"), ElementsAre("2")) << text;
        EXPECT_THAT(file.StringKeys("t", "c"), ElementsAre("3")) << text;
    }
}

/// Gives only so many bytes, and then fails as a disk does.
class FailingSource : public TextSource {
public:
    FailingSource(std::string_view text, uint32_t readable) : TextSource(text), m_readable(readable) {}

    bool Read(void* buffer, uint32_t count) override {
        // The inner minimum keeps the unsigned subtraction from going below zero once the position
        // is past the limit. With 12 readable bytes, a request for 4 at position 10 gets 2 and
        // reports failure.
        const uint32_t given = std::min(count, m_readable - std::min(m_readable, Where()));
        return TextSource::Read(buffer, given) && given == count;
    }

private:
    uint32_t m_readable = 0;
};

TEST(INIFileTest, StreamThatFailsKeepsWhatCameBeforeAndSaysWhere) {
    const std::string text = "[s]\na = 1\r\nb = 2\rc = 3\n";
    for (const auto& [readable, first_unread] : {std::pair(12u, 3u), std::pair(17u, 4u), std::pair(7u, 2u)}) {
        FailingSource source(text, readable);
        FcINIFile file;
        uint32_t unread_line = 99;
        EXPECT_TRUE(file.Load(&source, &unread_line));
        EXPECT_EQ(unread_line, first_unread) << readable;
        EXPECT_EQ(file.Integer("s", "a", 0), readable > 9 ? 1 : 0) << readable;
        EXPECT_FALSE(file.ContainsKey("s", "c"));
    }
    TextSource whole(text);
    uint32_t unread_line = 99;
    FcINIFile().Load(&whole, &unread_line);
    EXPECT_EQ(unread_line, 0u);
}

TEST(INIFileTest, ValuesAreConvertedOnEachQuery) {
    const FcINIFile file = Parse("[s]\nn = -12.5e1x\nword = true\nv[1] = (1, 0.5, 0)\n");
    // Conversion stops at the first character that does not fit: the point for an integer, the x
    // for a float.
    EXPECT_EQ(file.Integer("s", "n", 9), -12);
    EXPECT_EQ(file.Float("s", "n", 9), -125);
    EXPECT_TRUE(file.Boolean("s", "n", false));
    // Text that is not a number converts to 0 and so to false. The default does not step in,
    // because the key exists.
    EXPECT_FALSE(file.Boolean("s", "word", true));
    EXPECT_EQ(file.Float("s", "word", 9), 0);
    EXPECT_EQ(file.NumberedColour("s", "v", 1), FcColour(1, 0.5f, 0));

    EXPECT_EQ(file.Integer("other", "n", 9), 9);
    EXPECT_EQ(file.String("s", "N", "none"), "none");
    // The key has one value, so index 1 is absent and the default applies.
    EXPECT_TRUE(file.NumberedBoolean("s", "word", 1, true));
    // Unlike numbers, text that is not a vector does give the default.
    EXPECT_EQ(file.Vector("s", "word", {7, 8, 9}), FcVector(7, 8, 9));
}

TEST(INIFileTest, VectorText) {
    // A missing last number repeats the one before, an empty place counts as 0 and a fourth number
    // is ignored. Starting from 9 shows any component that was left unset.
    const std::pair<const char*, FcVector> cases[] = {
        {"(1,2,3)", {1, 2, 3}}, {" ( 1, 2, 3 )", {1, 2, 3}}, {"(1 2 3 4)", {1, 2, 3}},
        {"(1,2)", {1, 2, 2}},   {"(1,,3)", {1, 0, 3}},       {"(", {0, 0, 0}},
    };
    for (const auto& [text, expected] : cases) {
        FcVector vector(9, 9, 9);
        EXPECT_TRUE(FcINIFile::StringToVector(text, vector));
        EXPECT_EQ(vector, expected) << text;
    }
}

TEST(INIFileTest, SettersWriteFixedTextForms) {
    FcINIFile file;
    file.SetValue("s", "k", FcArray<int32_t>{-1, 2});
    file.SetValue("s", "k", 2, true);
    file.SetValue("s", "k", 3, 1234567.0f);
    file.SetValue("s", "k", 4, FcVector(1, 2.5f, -3));
    file.SetValue("s", "k", 6, "a b");
    // Removing a value moves the later ones down: the true set at index 2 is saved at 1, and "a b"
    // goes from 6 to 5. The empty k[4] is the gap left by skipping index 5.
    file.RemoveNumbered("s", "k", 1);
    file.RemoveNumbered("s", "missing", 0);
    EXPECT_EQ(Saved(file),
              "[s]\r\nk[0] = -1\r\nk[1] = 1\r\nk[2] = 1.23457e+06\r\nk[3] = (1,2.5,-3)\r\nk[4] = \r\n"
              "k[5] = \"a b\"\r\n\r\n");
    EXPECT_FALSE(file.ContainsKey("s", "missing"));

    // Setting without an index replaces the whole list, and a single value is saved without an
    // index.
    file.SetValue("s", "k", FcColour(1, 0, 0.5f));
    EXPECT_EQ(Saved(file), "[s]\r\nk = (1,0,0.5)\r\n\r\n");
    file.Remove("s", "k");
    EXPECT_EQ(Saved(file), "[s]\r\n\r\n");
    file.RemoveSection("s");
    EXPECT_EQ(Saved(file), "");
}

TEST(INIFileTest, NumbersAreWrittenAsTheCLibraryPrintsThem) {
    // Rounding at the sixth digit, the switch to an exponent both ways, signed zero and the values with no digits.
    const float floats[] = {0.35f,
                            1e-5f,
                            1e-4f,
                            0.0001234565f,
                            2e10f,
                            999999.5f,
                            100000,
                            1e6f,
                            -0.0f,
                            0.1f,
                            123456789.0f,
                            3.4028235e38f,
                            1.4e-45f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN()};
    for (const float value : floats) {
        char expected[64];
        // The expected text comes from the C library itself, with six significant digits, so 1e6
        // must appear as 1e+06 but 100000 in full.
        std::snprintf(expected, sizeof expected, "%g", value);
        FcINIFile file;
        file.SetValue("s", "k", value);
        EXPECT_EQ(file.String("s", "k").View(), expected);
        file.SetValue("s", "v", FcVector(value, 1, value));
        EXPECT_EQ(file.String("s", "v").View(), "("s + expected + ",1," + expected + ")");
    }
    for (const int32_t value : {0, -1, 42, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        FcINIFile file;
        file.SetValue("s", "k", value);
        EXPECT_EQ(file.String("s", "k").View(), std::to_string(value));
    }
}

TEST(INIFileTest, LongValueSurvivesSaving) {
    const FcString value(std::string(3000, 'x'));
    FcINIFile file;
    file.SetValue("s", "k", FcArray<FcString>{value, "next"});
    // Saves and parses again, so neither direction may cut the 3000 letters or let them spill into
    // the next value.
    EXPECT_THAT(Parse(Saved(file)).StringKeys("s", "k"), ElementsAre(value, "next"));
}

TEST(INIFileTest, SaveReportsAFailedWrite) {
    FcDiskFile disk;
    // Even an empty document cannot be saved to a file that is not open.
    EXPECT_FALSE(FcINIFile().Save(&disk));
    ASSERT_TRUE(disk.Open("/dev/full", FiFile::kWrite));
    EXPECT_FALSE(Parse("[s]").Save(&disk));
}

TEST(INIFileTest, ArchiveFormReplacesTheDocumentAndFailsWhenCutOff) {
    const std::string map_of_one = "\0\0\0\x11\0\0\0\x11\0\0\0\x01"s;
    const std::string stored =
        map_of_one + "\x80\0\0\x02s\0"s + map_of_one + "\x80\0\0\x02k\0"s + "\0\0\0\x01\x80\0\0\x02v\0"s;
    TextSink sink;
    FcFileArchive storing(&sink, FcArchive::eMode::Store);
    Parse("[s]\nk = v").Serialise(storing);
    EXPECT_EQ(sink.Text(), stored);

    FcINIFile file = Parse("[old]");
    // Every shorter length must fail to load, and the same document goes through all those
    // failures. The full length comes last, so the final check sees its result, with the old
    // section gone.
    for (size_t length = 0; length <= stored.size(); ++length) {
        TextSource source(stored.substr(0, length));
        FcFileArchive loading(&source, FcArchive::eMode::Load);
        file.Serialise(loading);
        EXPECT_EQ(loading.HasFailed(), length < stored.size()) << length;
    }
    EXPECT_EQ(Saved(file), "[s]\r\nk = v\r\n\r\n");
}

}  // namespace
