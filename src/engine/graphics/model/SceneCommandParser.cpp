/*
 * Splits a tag inside a name into a lower-case command and typed properties. The helpers share one
 * string_view and cut what they have read from its front, so each starts where the last one
 * stopped. Parse finds the tag and its command, then calls ParseProperty until it meets the
 * closing '>'.
 */
#include "engine/graphics/model/SceneCommandParser.h"

#include "engine/utils/text/Parser.h"

namespace {

constexpr std::string_view kIntCharacters = "+-0123456789";
constexpr std::string_view kFloatCharacters = "+-0123456789.eE";
constexpr std::string_view kVectorCharacters = "+-0123456789.,eE ";

/// Cuts off what comes before the first of `stops`, or everything.
FcString TakeUntil(std::string_view& text, std::string_view stops) {
    // If no stop is found, the count is npos and the whole text is taken.
    const std::string_view taken = text.substr(0, text.find_first_of(stops));
    text.remove_prefix(taken.size());
    return FcString(taken);
}

/// Steps over the next character if it is one of `set`.
bool Accept(std::string_view& text, std::string_view set) {
    const bool found = text.substr(0, 1).find_first_of(set) == 0;
    text.remove_prefix(found ? 1 : 0);
    return found;
}

void SkipSpaces(std::string_view& text) {
    while (Accept(text, " ")) {
    }
}

FcString TakeEnclosed(std::string_view& text, std::string_view closers) {
    const FcString value = TakeUntil(text, closers);
    Accept(text, closers);
    return value;
}

// The '>' among the closers keeps an unclosed quote or bracket from running past the end of the
// tag.
FcString TakeValueText(std::string_view& text) {
    if (Accept(text, "\""))
        return TakeEnclosed(text, "\">");
    if (Accept(text, "("))
        return TakeEnclosed(text, ")>");
    return TakeUntil(text, " >");
}

bool ConsistsOf(std::string_view text, std::string_view characters) {
    return text.find_first_not_of(characters) == std::string_view::npos;
}

FcVector ToVector(FcString text) {
    FcVector vector;
    for (float* component : {&vector.x, &vector.y, &vector.z})
        *component = FExtractDelimitedField(text, ',').ToFloat();
    return vector;
}

// Each character set contains the one before, so the narrowest must be tried first: "250" would
// pass all three tests, "1.5" the last two.
FcValue ToValue(const FcString& text) {
    if (ConsistsOf(text, kIntCharacters))
        return text.ToInt();
    if (ConsistsOf(text, kFloatCharacters))
        return text.ToFloat();
    if (ConsistsOf(text, kVectorCharacters))
        return ToVector(text);
    return text;
}

}  // namespace

bool FcSceneCommandParser::Parse(const FcString& text) {
    m_command.MakeEmpty();
    m_properties.RemoveAll();

    std::string_view rest = text;
    // Without a '<' this uses up the whole text, so the command stays empty, the loop is skipped
    // and the result is true.
    TakeEnclosed(rest, "<");
    SkipSpaces(rest);
    if (rest.starts_with('>'))
        return false;

    m_command = TakeUntil(rest, " >").ToLowerCase();
    while (!rest.empty() && !rest.starts_with('>')) {
        if (!ParseProperty(rest))
            return false;
    }
    return true;
}

bool FcSceneCommandParser::ParseProperty(std::string_view& text) {
    SkipSpaces(text);
    const FcString name = TakeUntil(text, "= ").ToLowerCase();
    SkipSpaces(text);
    if (!Accept(text, "="))
        return false;

    SkipSpaces(text);
    const FcString value = TakeValueText(text);
    SkipSpaces(text);
    // Text that ends here has no closing '>' after the value.
    if (value.IsEmpty() || text.empty())
        return false;

    // A repeated name replaces the earlier value.
    m_properties[name] = ToValue(value);
    return true;
}
