/*
 * Checks the string class and the number readers beneath it: shared text, slicing, trimming,
 * tokens, ordering, wildcards, hashing, formatting and conversion. Strings that are copies point
 * to one text until one of them is changed, which the first case observes by comparing addresses.
 * The later cases mostly pin down edges, such as ranges beyond the end, null arguments and output
 * that is too long.
 */
#include <gmock/gmock.h>

#include "engine/utils/text/Numbers.h"
#include "engine/utils/text/String.h"

namespace {

TEST(StringTest, CopiesShareTheirTextUntilOneChanges) {
    const FcString first = "caf\xE9 \xF0\xFD";
    FcString second = first;
    EXPECT_EQ(static_cast<const void*>(second.CString()), first.CString());

    second.MakeUpperCase();
    EXPECT_EQ(first, "caf\xE9 \xF0\xFD");
    EXPECT_EQ(second, "CAF\xC9 \xF0\xFD");

    // The text belongs to this string alone by now, so further changes are made in place and the
    // address must stay the same.
    const void* own_text = second.CString();
    second.MakeLowerCase();
    second.SetAt(0, 'k');
    EXPECT_EQ(second, "kaf\xE9 \xF0\xFD");
    EXPECT_EQ(second.CString(), own_text);
}

TEST(StringTest, EveryLengthSurvivesAPurge) {
    // Builds the lengths 0 to 139, each from the one before, so that the purge runs while a string
    // of every one of them is in use.
    std::vector<FcString> strings{""};
    while (strings.size() < 140)
        strings.push_back(strings.back() + "x");
    FcString::Purge();
    for (size_t length = 0; length < strings.size(); ++length)
        EXPECT_EQ(strings[length].CString(), std::string(length, 'x'));
}

TEST(StringTest, PiecesAreClampedToTheText) {
    FcString text = "abcb";
    EXPECT_EQ(text.Left(2) + "|" + text.Mid(1, 2) + "|" + text.Right(1), "ab|bc|b");
    // Right(10) gives all four characters, Mid(5, 3) starts past the end and gives none, and
    // Mid(3, 9) gives the last b.
    EXPECT_EQ(text.Right(10) + text.Mid(5, 3) + text.Mid(3, 9), "abcbb");
    EXPECT_EQ(FcString("ab", 5), "ab");
    EXPECT_EQ(text.Find('b'), 1);
    EXPECT_EQ(text.ReverseFind('b'), 3);
    EXPECT_EQ(text.Find("cb"), 2);
    EXPECT_EQ(text.Find(nullptr), -1);

    // Three bytes hold two characters and the terminator.
    char narrow[3];
    text.ToSingleChar(narrow, sizeof narrow);
    EXPECT_STREQ(narrow, "ab");

    text.Strip("xb");
    EXPECT_EQ(text, "ac");
    text.TrimRight(3);
    EXPECT_TRUE(text.IsEmpty());
}

TEST(StringTest, TokensLeaveTheirDelimiterBehind) {
    FcString text = "  alpha beta";
    EXPECT_EQ(text.GetToken(" "), "alpha");
    EXPECT_EQ(text, " beta");
    EXPECT_EQ(text.GetToken(" "), "beta");
    EXPECT_EQ(text.GetToken(" "), "");
}

TEST(StringTest, OrdersByUnsignedBytesAndNeverAgainstNull) {
    const char* null = nullptr;
    EXPECT_TRUE(FcString("ABC") < "abc" && "ab" < FcString("abc") && FcString("z") < FcString("\xE9"));
    // Every comparison with null is false, >= included, so one result cannot be derived by
    // negating another.
    EXPECT_FALSE(FcString() == null || FcString("a") < null || FcString("a") >= null);
}

TEST(StringTest, Wildcards) {
    const struct {
        const char* text;
        const char* pattern;
        bool matches;
    } cases[] = {{"abbbc", "a**c", true}, {"ab", "a**c", false}, {"", "*", true},    {"", "x*", false},
                 {"a", "?", true},        {"", "?", false},      {"ab", "?", false}, {"Ab", "a*", false},
                 {"abab", "*ab", true},   {"a.b.c", "*.?", true}};
    for (const auto& [text, pattern, matches] : cases)
        EXPECT_EQ(FcString(text).MatchWithWildcards(pattern), matches) << text << " against " << pattern;
}

TEST(StringTest, HashTakesTurnsOverFourBytes) {
    EXPECT_EQ(FHashItem(FcString()), 0u);
    EXPECT_EQ(FHashItem(FcString("abcd")), 0xDAFFF052u);
    // The fifth byte changes only the top byte of the hash, the same one that a single character
    // sets.
    EXPECT_EQ(FHashItem(FcString("abcde")), 0xB0FFF052u);
    EXPECT_EQ(FHashItem(FcString("\xFF")), 0xD1000000u);
}

TEST(StringTest, FormattedOutputIsCut) {
    FcString text = "n=";
    text.AppendFormat("%d", 12);
    EXPECT_EQ(text, "n=12");
    // The string is formatted from its own text, so the argument must be read before the old text
    // is given up.
    text.Format("%2000s", text.CString());
    EXPECT_EQ(text.Length(), 1023u);
}

TEST(StringTest, NumbersAreDecimalOnly) {
    const struct {
        const char* text;
        int32_t as_int;
        float as_float;
    } cases[] = {{"", 0, 0},
                 {"12x", 12, 12},
                 {" \t-3.5e1", -3, -35},
                 {"+.5", 0, 0.5f},
                 {"0x10", 0, 0},
                 {"infection", 0, 0},
                 {"nan", 0, 0},
                 {"--1", 0, 0},
                 {"1e99", 1, INFINITY},
                 {"1e-99", 1, 0},
                 {"4294967295", -1, 0x1p32f},
                 {"2e", 2, 2}};
    // The integer stops at the first character that is no digit, so "1e99" gives 1, and 4294967295
    // wraps to -1.
    for (const auto& [text, as_int, as_float] : cases) {
        EXPECT_EQ(FcString(text).ToInt(), as_int) << text;
        EXPECT_EQ(FcString(text).ToFloat(), as_float) << text;
    }

    std::string_view rest = "1.5 x";
    EXPECT_EQ(FTakeDouble(rest), 1.5);
    // A failed take leaves the rest as it was.
    EXPECT_EQ(FTakeInt(rest), std::nullopt);
    EXPECT_EQ(rest, " x");
}

}  // namespace
