/*
 * Checks how the parser cuts text into lines, words and typed items, how a delimited field is
 * taken off a line, and how a GUID prints. A parser works on one current text, which
 * SetParseString sets directly and GetLine, GetWord and GetScript fill from the bound file. The
 * typed getters then consume that text from the front, so the order of calls in a case matters.
 */
#include <gmock/gmock.h>

#include "engine/utils/text/GUID.h"
#include "engine/utils/text/Parser.h"
#include "tests/support/TextStreams.h"

namespace {

using testing::ElementsAre;

std::vector<FcString> RemainingStrings(FcParser& parser) {
    std::vector<FcString> strings;
    for (FcString text; parser.GetString(text);)
        strings.push_back(text);
    return strings;
}

TEST(ParserTest, LinesAndWordsKeepSeparatePlacesInTheFile) {
    TextSource source("\r\none two\r\n\r\n\tthree");
    FcParser parser;
    EXPECT_FALSE(parser.GetLine() || parser.GetWord() || parser.GetScript());
    parser.BindToFile(&source);

    ASSERT_TRUE(parser.GetLine());
    EXPECT_THAT(RemainingStrings(parser), ElementsAre("one", "two"));
    // Words are counted from the start of the file, whatever GetLine has read. The second word
    // replaces the current text, so only "two" remains.
    ASSERT_TRUE(parser.GetWord() && parser.GetWord());
    EXPECT_THAT(RemainingStrings(parser), ElementsAre("two"));
    ASSERT_TRUE(parser.GetLine());
    EXPECT_THAT(RemainingStrings(parser), ElementsAre("three"));
    EXPECT_FALSE(parser.GetLine());

    parser.ResetParser();
    ASSERT_TRUE(parser.GetWord());
    EXPECT_THAT(RemainingStrings(parser), ElementsAre("one"));
    ASSERT_TRUE(parser.GetScript());
    EXPECT_THAT(RemainingStrings(parser), ElementsAre("one", "two", "three"));
}

TEST(ParserTest, ItemOfTheWrongTypeIsConsumedButNotStored) {
    FcParser parser;
    parser.SetParseString("1e3 1e3 -5 -5 7 x 2 -1  ");
    int32_t integer = 0;
    uint32_t natural = 0;
    float real = 0;
    bool flag = false;

    // The failed GetInt uses up the first 1e3, and GetFloat reads the second. In the same way
    // GetNat spends one -5 and then finds 7.
    EXPECT_FALSE(parser.GetInt(integer));
    EXPECT_TRUE(parser.GetFloat(real));
    EXPECT_TRUE(parser.GetInt(integer));
    EXPECT_FALSE(parser.GetNat(natural));
    EXPECT_TRUE(parser.GetNat(natural));
    EXPECT_FALSE(parser.GetFloat(real));
    EXPECT_TRUE(parser.GetBool(flag));
    EXPECT_FALSE(parser.GetBool(flag));
    EXPECT_FALSE(parser.GetInt(integer));
    EXPECT_EQ(std::tie(integer, natural, real, flag), std::tuple(-5, 7u, 1000.0f, true));
}

TEST(ParserTest, EmptyDelimitedFieldIsNotSteppedOver) {
    FcParser parser;
    parser.SetParseString("  a b ,,c");
    FcString field;
    EXPECT_TRUE(parser.GetString(field, ','));
    EXPECT_EQ(field, "a b ");
    // The rest is now ",c". Its empty first field fails and leaves the text in place, so the next
    // call, with another delimiter, gets all of it.
    EXPECT_FALSE(parser.GetString(field, ','));
    EXPECT_TRUE(parser.GetString(field, ';'));
    EXPECT_EQ(field, ",c");
    EXPECT_FALSE(parser.GetString(field, ';'));
}

TEST(ExtractDelimitedFieldTest, QuotesProtectDelimiters) {
    const struct {
        const char* text;
        const char* field;
        const char* rest;
    } cases[] = {
        {R"(a,"b,c",d)", "a", R"("b,c",d)"},
        {R"(x "b,c" y,d)", "b,c", "d"},
        {R"("b,c")", "b,c", ""},
        {R"("b,c)", "b,c", ""},
        {R"("last")", R"("last")", ""},
        {",a", "", "a"},
        {"", "", ""},
    };
    // Quotes are dropped where they hide a comma, and so is the text around them, but a line
    // without any comma comes back whole, quotes included.
    for (const auto& [text, field, rest] : cases) {
        FcString line = text;
        EXPECT_EQ(FExtractDelimitedField(line, ','), field) << text;
        EXPECT_EQ(line, rest) << text;
    }
}

TEST(GUIDTest, PrintsWithoutLeadingZeros) {
    const FcGUID id{0x1F, 0xABC, 2, {0x0A, 0xB1, 0, 1, 2, 3, 4, 0xFF}};
    // The bytes are not padded either, so 0A B1 prints as AB1, just as AB 01 would.
    EXPECT_EQ(id.String(), "1F-ABC-2-AB1-01234FF");
}

}  // namespace
