// FcHTMLSyntax: text and its character entities.

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "engine/resources/text/HTMLSyntax.h"
#include "engine/utils/text/Numbers.h"

namespace {

constexpr int kFirstLatin1Entity = 161;
// The order is the meaning: the name at index i stands for code 161 + i, so "copy", at index 8, is
// 169.
constexpr std::array<const char*, 256 - kFirstLatin1Entity> kLatin1Entities{
    "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",   "laquo",
    "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",  "para",
    "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute",
    "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",   "times",
    "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute", "acirc",
    "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute",
    "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash",
    "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

FcMap<FcString, int> IntialiseSpecialCharMap() {
    FcMap<FcString, int> map{{"quot", '"'}, {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"nbsp", ' '}};
    int code = kFirstLatin1Entity;
    for (const char* name : kLatin1Entities)
        map[name] = code++;
    return map;
}

/// Takes an entity without its '&' and ';'. Nothing for an unknown name.
std::optional<char> GetSpecialChar(std::string_view entity) {
    static const FcMap<FcString, int> m_special_char_map = IntialiseSpecialCharMap();
    if (entity.starts_with('#')) {
        entity.remove_prefix(1);
        // "#65" gives 'A'. A number that cannot be read gives 0, which DecodeEntities leaves out
        // of the text.
        return static_cast<char>(FTakeInt(entity).value_or(0));
    }
    const int* code = m_special_char_map.Find(FcString(entity));
    return code ? std::optional(static_cast<char>(*code)) : std::nullopt;
}

/// Whether the text would be a sound entity if a ';' followed.
bool IsWholeEntity(std::string_view entity) {
    // A bare '#' does not count, nor does a number with anything but digits after it.
    if (entity.starts_with('#'))
        return entity.size() > 1 && std::ranges::all_of(entity.substr(1), FIsDigit);
    return GetSpecialChar(entity).has_value();
}

// Decoded characters are not looked at again, since the text is consumed as it goes: "&amp;lt;"
// becomes "&lt;" and stays so. An '&' with no ';' after it ends the search, and the rest is copied
// as it is. An unknown name becomes a space.
std::string DecodeEntities(std::string_view text) {
    std::string decoded;
    for (size_t start = text.find('&'); start != std::string_view::npos; start = text.find('&')) {
        const size_t end = text.find(';', start);
        if (end == std::string_view::npos)
            break;
        decoded += text.substr(0, start);
        if (const char character = GetSpecialChar(text.substr(start + 1, end - start - 1)).value_or(' '))
            decoded += character;
        text.remove_prefix(end + 1);
    }
    return decoded += text;
}

/// Each run becomes one space. One may stay at either end, to keep the text apart from its neighbours, but a line
/// feed or tab at the very start is only the page's own layout.
FcString TrimWhitespace(std::string_view text) {
    std::string trimmed;
    for (const char character : text) {
        // For "\n  Hi" the line feed is dropped, the first space is kept and the second is
        // dropped, which gives " Hi".
        if (!FcHTMLSyntax::IsWhitespace(character))
            trimmed += character;
        else if (trimmed.empty() ? character == ' ' : trimmed.back() != ' ')
            trimmed += ' ';
    }
    return FcString(trimmed);
}

}  // namespace

// Only at the end of the page may the last entity lack its ';', so "Tom &amp" still reads "Tom &".
// The part before it is decoded on its own, because an earlier stray '&' would otherwise pair with
// the added ';': "a & b &lt" must give "a & b <". White space is collapsed last, over the joined
// result, so that spaces that came from entities are collapsed too.
FcString FcHTMLSyntax::DecodeText(std::string_view text, bool ends_page) {
    const size_t last_entity = text.rfind('&');
    if (ends_page && last_entity != std::string_view::npos && IsWholeEntity(text.substr(last_entity + 1))) {
        const std::string cut_off = std::string(text.substr(last_entity)) + ';';
        return TrimWhitespace(DecodeEntities(text.substr(0, last_entity)) + DecodeEntities(cut_off));
    }
    return TrimWhitespace(DecodeEntities(text));
}
