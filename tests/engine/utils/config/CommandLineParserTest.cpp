/*
 * Registers four typed parameters with a parser, feeds it a single string or an argument array,
 * and checks the variables it fills. The fixture's variables start with values other than the
 * defaults, so registration must set them.
 */
#include <gmock/gmock.h>

#include "engine/utils/config/CommandLineParser.h"

namespace {

class CommandLineParserTest : public testing::Test {
protected:
    CommandLineParserTest() {
        m_parser.AddStringParam("Session_Name", "SN", &m_name, "unnamed");
        m_parser.AddIntegerParam("port", "p", &m_port, 80);
        m_parser.AddBooleanParam("verbose", "v", &m_verbose, false);
        m_parser.AddStringListParam("map", "m", &m_maps);
    }

    FcCommandLineParser m_parser;
    FcString m_name;
    int32_t m_port = 0;
    bool m_verbose = true;
    FcList<FcString> m_maps{"stale"};
};

TEST_F(CommandLineParserTest, ReadsTextValues) {
    // Names ignore case and the last value wins. One dash goes with the short name and two with
    // the long one, so the last case sets nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"--SESSION_NAME Mine", "Mine"},
        {R"(-sn "My  Game" -p 1)", "My  Game"},
        {R"(-sn "abc")", "abc"},
        {R"(-sn " padded")", " padded"},
        {R"(-sn "never closed)", "never closed"},
        {"-sn first stray --unknown -sn last", "last"},
        {"-sn", "unnamed"},
        {"-session_name x --sn y sn z", "unnamed"},
    };
    for (const auto& [line, name] : cases) {
        // Reset so that a case that sets nothing cannot show the value of the case before.
        m_name = "unnamed";
        m_parser.Parse(line);
        EXPECT_EQ(m_name, name) << line;
    }
}

TEST_F(CommandLineParserTest, VariablesStartAtTheirDefaultsAndTakeValuesByType) {
    EXPECT_EQ(m_port, 80);
    EXPECT_FALSE(m_verbose);

    // An empty value leaves the name at its default, and -12 is taken as the port's value in spite
    // of its dash.
    const char* const arguments[] = {"loader", "-m", "Red Moon", "-sn", "", "-v", "--port", "-12", "--map", "belt"};
    m_parser.Parse(std::size(arguments), arguments);

    EXPECT_EQ(m_name, "unnamed");
    EXPECT_TRUE(m_verbose);
    EXPECT_EQ(m_port, -12);
    EXPECT_THAT(m_maps, testing::ElementsAre("Red Moon", "belt"));
}

}  // namespace
