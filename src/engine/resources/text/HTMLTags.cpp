// FcHTMLSyntax: tags and their parameters.

#include <algorithm>
#include <array>
#include <string>

#include "engine/resources/text/HTMLSyntax.h"

namespace {

using eTagType = FcHTMLParser::eTagType;

/// By eTagType.
constexpr std::array<const char*, static_cast<size_t>(eTagType::Unknown)> kTagNames{
    "html",      "/html",      "head", "/head", "title", "/title", "body",        "/body",        "b",      "/b",
    "i",         "/i",         "font", "/font", "a",     "/a",     "zelk_filter", "/zelk_filter", "center", "/center",
    "hide_act0", "/hide_act0", "p",    "br",    "hr",    "li",     "tab",         "img",
};

eTagType TagTypeFromName(std::string_view name) {
    // The table has exactly as many names as there are types before Unknown, so a name that is not
    // found gives the end index, which is Unknown itself.
    return static_cast<eTagType>(std::find(kTagNames.begin(), kTagNames.end(), name) - kTagNames.begin());
}

FcString TagNameFromType(eTagType type) {
    return type < eTagType::Unknown ? kTagNames[static_cast<size_t>(type)] : "";
}

void GobbleWhitespace(std::string_view& text) {
    while (!text.empty() && FcHTMLSyntax::IsWhitespace(text.front()))
        text.remove_prefix(1);
}

/// Cuts the next word off the text. Double quotes keep white space in a word, and are kept themselves.
std::string_view GetNextWord(std::string_view& text) {
    GobbleWhitespace(text);

    size_t length = 0;
    // The quote state flips after each character is accepted, so a quote that is never closed
    // takes the rest of the text into the word.
    for (bool quoted = false; length < text.size() && (quoted || !FcHTMLSyntax::IsWhitespace(text[length])); ++length)
        quoted ^= text[length] == '"';
    const std::string_view word = text.substr(0, length);
    text.remove_prefix(length);
    return word;
}

/// Makes each '=' outside double quotes a word of its own.
std::string InsertSpacesAroundEquals(std::string_view text) {
    std::string spaced;
    bool quoted = false;
    for (const char character : text) {
        quoted ^= character == '"';
        if (character == '=' && !quoted)
            spaced += " = ";
        else
            spaced += character;
    }
    return spaced;
}

/// A quote at either end costs both ends.
std::string_view Unquote(std::string_view word) {
    // The word must not be empty. The maximum keeps the length from wrapping for a lone quote,
    // which gives an empty value.
    if (word.front() != '"' && word.back() != '"')
        return word;
    return word.substr(1, std::max<size_t>(word.size(), 2) - 2);
}

/// A name without a value counts only when another name follows it.
bool GetParameterValuePairs(std::string_view text, FcMap<FcString, FcString>& parameters) {
    std::string_view name;
    bool expect_value = false;
    for (std::string_view word = GetNextWord(text); !word.empty(); word = GetNextWord(text)) {
        if (word == "=") {
            if (name.empty() || expect_value)
                return false;
            expect_value = true;
        } else if (expect_value) {
            parameters[FcString(name)] = FcString(Unquote(word));
            name = {};
            expect_value = false;
        } else {
            if (!name.empty())
                parameters[FcString(name)] = {};
            name = word;
        }
    }
    return true;
}

}  // namespace

bool FcHTMLSyntax::FillTagStructure(std::string_view text, FsHTMLTag& tag) {
    // Everything is put in lower case before it is split, so tag names match the table in any
    // case, and values lose their capitals too. The type is set before the parameters are read, so
    // it survives a failure there.
    const FcString lower_case = FcString(text).ToLowerCase();
    std::string_view rest = lower_case;
    tag.m_type = TagTypeFromName(GetNextWord(rest));
    return GetParameterValuePairs(InsertSpacesAroundEquals(rest), tag.m_parameters);
}

// The name is in upper case and values have no quotes: a font tag with size 8 gives "<FONT
// size=8>".
FcString FcHTMLSyntax::StringFromTagStructure(const FsHTMLTag& tag) {
    std::string text = "<";
    text += TagNameFromType(tag.m_type).ToUpperCase();
    for (const auto& [name, value] : tag.m_parameters)
        text += "  " + name + "=" + value;
    return FcString(text + '>');
}

eTagType FcHTMLSyntax::GetOppositeTag(eTagType type) {
    const auto value = static_cast<uint32_t>(type);
    // Relies on the order of the enumeration: opening tags up to HideAct0 have even values, each
    // followed by its closing tag. Title is 4 and gives EndTitle, 5, while Paragraph is 22, beyond
    // the bound, and gives Unknown. A new pair must keep to this.
    return type <= eTagType::HideAct0 && value % 2 == 0 ? static_cast<eTagType>(value + 1) : eTagType::Unknown;
}
