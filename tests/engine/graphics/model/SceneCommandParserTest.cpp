/*
 * Parses commands embedded in scene object names, such as "<fade time=2>", into a command word and
 * typed properties. One test covers the types, one the reuse of a parser and texts without
 * properties, and one the malformed texts.
 */
#include <gtest/gtest.h>

#include "engine/graphics/model/SceneCommandParser.h"
#include "tests/support/Maths.h"

namespace {

TEST(SceneCommandParserTest, SplitsANameIntoACommandAndTypedProperties) {
    FcSceneCommandParser parser;
    // Names ignore case and the last value wins, so "Range = 1 range=250" leaves one property of
    // 250. Text outside the brackets is skipped.
    ASSERT_TRUE(parser.Parse(R"(Beacon < LIGHT Range = 1 range=250 colour=(1.0, 0.5, 0.25) at=1,2 gain=1e3 )"
                             R"(Name="Main Light" digits="12" axis=-x > ignored=1)"));

    const auto& properties = parser.Properties();
    EXPECT_EQ(parser.Command(), "light");
    EXPECT_EQ(properties.Count(), 7u);
    EXPECT_EQ(properties.Get("range").Type(), FeType::Int);
    EXPECT_EQ(properties.Get("range").Int(), 250);
    // Quotes do not force a string: "12" is still an integer.
    EXPECT_EQ(properties.Get("digits").Type(), FeType::Int);
    EXPECT_EQ(properties.Get("gain").Type(), FeType::Float);
    EXPECT_EQ(properties.Get("gain").Float(), 1000);
    EXPECT_EQ(properties.Get("colour").Vector(), FcVector(1, 0.5f, 0.25f));
    EXPECT_EQ(properties.Get("at").Vector(), FcVector(1, 2, 0));
    EXPECT_EQ(properties.Get("name").String(), "Main Light");
    EXPECT_EQ(properties.Get("axis").String(), "-x");
}

TEST(SceneCommandParserTest, AcceptsTextsWithoutPropertiesAndForgetsTheLastParse) {
    // A text without a command is no error, and the closing bracket may be missing as long as no
    // property follows.
    const std::pair<const char*, const char*> cases[] = {{"<fade>", "fade"}, {"<Fade", "fade"}, {"Hull", ""}, {"", ""}};
    for (const auto& [text, command] : cases) {
        FcSceneCommandParser parser;
        // Leaves a command and a property behind, so that anything not cleared by the next parse
        // shows.
        parser.Parse("<old key=1>");
        EXPECT_TRUE(parser.Parse(text)) << text;
        EXPECT_EQ(parser.Command(), command) << text;
        EXPECT_TRUE(parser.Properties().IsEmpty()) << text;
    }
}

TEST(SceneCommandParserTest, RejectsMalformedCommands) {
    // A space after the command calls for a property, so "<x >" fails although "<fade>" passes. An
    // empty quoted value fails as well.
    for (const char* text : {"<>", "<  >", "<x >", "<fade time>", "<fade time=>", "<fade time=2", "<fade time=\"\">",
                             "<fade name=\"open>", "<fade at=(1, 2"})
        EXPECT_FALSE(FcSceneCommandParser().Parse(text)) << text;
}

}  // namespace
