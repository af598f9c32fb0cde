/*
 * Fills the one shared FcLocalisedText from small CSV files and from code, then looks texts up by
 * key, by column and by keys joined with plus signs. It also checks what happens when tables
 * overlap or are removed, what an archive keeps, and how the memory figure is measured. Developer
 * mode changes how unknown keys look, so the fixture switches it off for each test and puts it
 * back afterwards.
 */
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/config/DeveloperMode.h"
#include "tests/support/Resources.h"
#include "tests/support/TextStreams.h"

namespace {

class LocalisedTextTest : public ResourceTest {
protected:
    ~LocalisedTextTest() override { FcDeveloperMode::Enable(m_was_developer_mode); }

    void AddTable(const std::string& name, const std::string& rows) {
        WriteFile(name + ".csv", rows);
        m_text.Add(FcString("csv:/" + name));
    }

    FcLocalisedText& m_text = FcLocalisedText::Instance();
    const bool m_was_developer_mode = std::exchange(FcDeveloperMode::m_enabled, false);
};

TEST_F(LocalisedTextTest, RowGivesUpToTwoColumns) {
    // Keys match whatever their case. Text before an opening quote is dropped, so 12" gun becomes
    // " gun". With no text for column 0 the key is returned as the caller spelled it, while the
    // other columns give an empty string.
    const std::array<const char*, 3> cases[] = {
        {"KEY,Start game,Begin,ignored", "Start game", "Begin"},
        {"key,\"Hello, pilot\",x", "Hello, pilot", "x"},
        {"key,\"quoted\"", "quoted", ""},
        {"key,12\" gun,y", " gun", "y"},
        {"key,,second", "", "second"},
        {"key", "Key", ""},
        {";key,comment", "Key", ""},
    };
    for (const char* line_end : {"\r\n", "\n"}) {
        for (const auto& [row, first, second] : cases) {
            // The row under test follows another row and a blank line, which must not end the
            // table.
            AddTable("table", "other,row" + std::string(line_end) + line_end + row + line_end);
            EXPECT_EQ(m_text.Field("Key", 0), first);
            EXPECT_EQ(m_text.Field("Key", 1), second);
            EXPECT_EQ(m_text.Field("Key", 2), "");
            // A table that is already added is not read again, so without this the next case would
            // still see the old row.
            m_text.Remove("csv:/table");
        }
    }
}

TEST_F(LocalisedTextTest, LaterTableOverwritesTheColumnsItGives) {
    AddTable("base", "a,one,two\r\nb,three");
    AddTable("patch", "a,uno\r\nc,tres");
    AddTable("base", "a,not read again\r\nb");
    EXPECT_EQ(m_text.Field("a", 0), "uno");
    EXPECT_EQ(m_text.Field("a", 1), "two");

    // Removing base drops a and b altogether, including the text that patch had put over a. Only c
    // still has a text.
    m_text.Remove("csv:/base");
    EXPECT_EQ(FcLocalisedText::String("a+b+c"), "abtres");
}

TEST_F(LocalisedTextTest, UnknownKeysShowThemselves) {
    m_text.AddField("MP_NAME_1", "Kim");
    // Splitting at the plus signs gives the name, a space, an empty piece and Wins.
    EXPECT_EQ(FcLocalisedText::String("mp_name_1+ ++Wins"), "Kim Wins");

    FcDeveloperMode::Enable(true);
    EXPECT_EQ(FcLocalisedText::String("mp_name_1+ +Wins"), "Kim *Wins*");
    m_text.RemoveField("Mp_Name_1");
    EXPECT_EQ(FcLocalisedText::String("mp_name_1"), "*mp_name_1*");
    EXPECT_EQ(FcLocalisedText::String(""), "");
}

TEST_F(LocalisedTextTest, ArchiveBringsBackTheTablesInOrder) {
    const FcLocalisedText empty = m_text;
    AddTable("base", "a,one");
    AddTable("patch", "a,uno");
    // A field set by code is not stored, so after loading b shows only its key.
    m_text.AddField("b", "set by code");
    TextSink sink;
    FcFileArchive storing(&sink, FcArchive::eMode::Store);
    m_text.Serialise(storing);

    // Emptying the shared table first proves that what is found afterwards came from the archive.
    m_text = empty;
    TextSource source(sink.Text());
    FcFileArchive loading(&source, FcArchive::eMode::Load);
    m_text.Serialise(loading);
    EXPECT_EQ(FcLocalisedText::String("a+b"), "unob");
}

TEST_F(LocalisedTextTest, MemoryIsTheSizeOfTheStoredTable) {
    m_text.AddField("key", "text");
    // Each string takes five bytes more than its characters: 3 + 5 for the key and 4 + 5 for the
    // text. The total is 33.
    constexpr uint32_t kMapSizes = 12, kKey = 8, kColumnCount = 4, kText = 9;
    EXPECT_EQ(m_text.TotalMemory(), kMapSizes + kKey + kColumnCount + kText);
    // TotalMemory stores the table in this file to measure it. The call above has already written
    // it, so the order in which the two arguments are evaluated does not matter.
    EXPECT_EQ(ReadFile("localised_text.tmp").size(), m_text.TotalMemory());

    const uint32_t before = m_text.TotalMemory();
    // A negative column is refused without adding anything, unlike the missing column 1 below.
    EXPECT_EQ(m_text.Field("key", -1), "");
    EXPECT_EQ(m_text.TotalMemory(), before);
    EXPECT_EQ(m_text.Field("key", 1), "");
    EXPECT_GT(m_text.TotalMemory(), before) << "asking for a column adds it";
}

}  // namespace
