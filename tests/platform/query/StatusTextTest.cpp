/*
 * Checks the text format shared by queries and answers, from reading and writing pairs to
 * splitting a long answer into datagrams and putting it together again. The challenge hash and the
 * parsing of endpoints, on which the other query code leans, are tested here too. Nothing is sent:
 * all the input is text made in place.
 */
#include <gmock/gmock.h>

#include "platform/query/Challenge.h"
#include "platform/query/StatusText.h"
#include "platform/query/UdpSocket.h"

namespace {

using namespace std::string_literals;

TEST(StatusTextTest, ReadsWhatItCanOfAnyText) {
    // The first of two equal names wins, and a number is read up to its first non-digit, so "12
    // ships" gives 12. The value 4294967296 is one more than 32 bits hold and reads as 0. The s
    // suffix keeps the zero byte, at which reading stops.
    const FcStatusPairs pairs(R"(\name\first\empty\\name\second\count\12 ships\negative\-1\huge\4294967296\open)" +
                              "\0\\hidden\\1"s);
    EXPECT_EQ(pairs.Text("name"), "first");
    EXPECT_EQ(pairs.Find("empty"), "");
    EXPECT_EQ(pairs.Find("open"), "");
    EXPECT_EQ(pairs.Find("hidden"), std::nullopt);
    EXPECT_EQ(pairs.Number("count"), 12u);
    for (const char* key : {"name", "negative", "huge", "missing"})
        EXPECT_EQ(pairs.Number(key), 0u) << key;
    EXPECT_TRUE(FcStatusPairs(R"(name\value)").IsEmpty());
}

TEST(StatusTextTest, LongAnswerBreaksBetweenPairsAndComesTogetherInAnyOrder) {
    FcStatusWriter text;
    for (int player = 0; player < 40; ++player)
        text.Add("player_" + std::to_string(player), std::string(90, 'x'));
    // The pairs come to about 9000 bytes, but five datagrams of 1400 hold at most 7000, so this
    // value must arrive cut short.
    text.Add("essay", std::string(5000, 'y'));

    // The largest query number has the most digits and so leaves the least room for pairs.
    const std::vector<std::string> datagrams = FSplitAnswer(FcStatusPairs(text.Text()), UINT32_MAX);
    ASSERT_EQ(datagrams.size(), 5u);
    EXPECT_THAT(datagrams, testing::Each(testing::SizeIs(testing::Le(1400u))));

    FcAnswerAssembler assembler;
    // Part 1 comes twice and must count once, or five additions would pass for five parts.
    for (const size_t index : {4, 1, 1, 3, 0})
        EXPECT_FALSE(assembler.Add(datagrams[index]));
    const std::optional<FcStatusPairs> answer = assembler.Add(datagrams[2]);
    ASSERT_TRUE(answer);
    for (int player = 0; player < 40; ++player)
        EXPECT_EQ(answer->Text("player_" + std::to_string(player)).size(), 90u);
    EXPECT_THAT(std::string(answer->Text("essay")), testing::StartsWith("yyyy"));
}

TEST(StatusTextTest, AssemblerMixesNoAnswersAndTakesNoWildNumbers) {
    FcAnswerAssembler assembler;
    // The second datagram starts answer 2 and drops what was kept of answer 1. The others lack a
    // query number or have a part number that is missing, zero or huge, and must leave answer 2 as
    // it was.
    for (const char* datagram : {R"(\a\old\queryid\1.1)", R"(\b\new\final\\queryid\2.2)", R"(\final\)",
                                 R"(\final\\queryid\2.0)", R"(\final\\queryid\2.4000000000)", R"(\final\\queryid\2)"})
        EXPECT_FALSE(assembler.Add(datagram)) << datagram;
    const std::optional<FcStatusPairs> answer = assembler.Add(R"(\a\new\queryid\2.1)");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->Text("a"), "new");
}

TEST(ChallengeTest, MatchesThePublishedSipHashVectors) {
    const std::string counting = "\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"s;
    EXPECT_EQ(FAnswerChallenge(counting, ""), "726fdb47dd0e0e31");
    EXPECT_EQ(FAnswerChallenge(counting, counting.substr(0, 15)), "a129ca6149be45e5");
    // Characters of the key beyond the sixteenth still change the result.
    EXPECT_NE(FAnswerChallenge(counting + "more", ""), FAnswerChallenge(counting, ""));
}

TEST(EndpointTest, ParsesDottedAddressesOnly) {
    EXPECT_EQ(FcEndpoint::Parse("127.1.2.3", 80), (FcEndpoint{0x7F010203, 80}));
    EXPECT_EQ(FcEndpoint::Parse("127.1.2.3:65535", 80)->Text(), "127.1.2.3:65535");
    for (const char* text : {"", ":80", "localhost", "127.0.0.256", "127.0.0.1:", "127.0.0.1:65536", "127.0.0.1:8x"})
        EXPECT_FALSE(FcEndpoint::Parse(text, 80)) << text;
}

}  // namespace
