/*
 * Implements an 8-bit string whose character block can be shared between strings. SetAt and the
 * case mapping write in place, after MaybeCopyBeforeWrite has given this string a block of its
 * own; Format, Strip and FromWideChar build a new string and assign it. View carries a length,
 * while Find, case mapping and comparison stop at the first null character.
 */
#include "engine/utils/text/String.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/utils/text/Numbers.h"

namespace {

constexpr int kCaseDistance = 'a' - 'A';

// The codes above 0x7F are Latin-1 capitals whose small letter is 32 higher, such as 0xC9 and
// 0xE9. Codes in the gaps, such as 0xD7, are not converted.
constexpr bool IsUpperCaseLetter(int code) {
    return (code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xCF) || (code >= 0xD1 && code <= 0xD6) ||
           (code >= 0xD9 && code <= 0xDC);
}

int32_t ToIndex(size_t position) {
    return position == std::string_view::npos ? -1 : static_cast<int32_t>(position);
}

}  // namespace

char FToUpperCase(char character) {
    // The candidate capital is tested, not the input: 'a' is 97, and 97 - 32 = 65 is a capital.
    const int upper = static_cast<unsigned char>(character) - kCaseDistance;
    return IsUpperCaseLetter(upper) ? static_cast<char>(upper) : character;
}

char FToLowerCase(char character) {
    const int code = static_cast<unsigned char>(character);
    return IsUpperCaseLetter(code) ? static_cast<char>(code + kCaseDistance) : character;
}

FcString::FcString(const char* text) : FcString(std::string_view(text ? text : "")) {}

FcString::FcString(const char* text, uint32_t count)
    : FcString(std::string_view(text, text ? strnlen(text, count) : 0)) {}

FcString::FcString(std::string_view text) : m_p_buffer(sBuffer::CreateEmpty(static_cast<uint32_t>(text.size()))) {
    std::copy_n(text.data(), Length(), m_p_buffer->characters);
}

const FcString& FcString::EmptyString() {
    static const FcString empty;
    return empty;
}

FcString FcString::FormattedList(const char* format, va_list arguments) {
    // A library in the process may have set a locale with a decimal comma.
    static const locale_t plain_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    // `uselocale` affects only the calling thread, and the previous locale must be put back before
    // returning.
    const locale_t previous = uselocale(plain_locale);
    char text[kMaxFormatLength + 1];
    const bool formatted = std::vsnprintf(text, sizeof text, format, arguments) >= 0;
    uselocale(previous);
    return formatted ? text : "";
}

FcString FcString::Formatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    FcString text = FormattedList(format, arguments);
    va_end(arguments);
    return text;
}

// The text is complete before the assignment, so an argument may point into this string.
void FcString::Format(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    *this = FormattedList(format, arguments);
    va_end(arguments);
}

void FcString::AppendFormat(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    *this += FormattedList(format, arguments);
    va_end(arguments);
}

int32_t FcString::Find(char character) const {
    return ToIndex(std::string_view(CString()).find(character));
}

int32_t FcString::Find(const char* text) const {
    return text ? ToIndex(std::string_view(CString()).find(text)) : -1;
}

int32_t FcString::ReverseFind(char character) const {
    return ToIndex(std::string_view(CString()).rfind(character));
}

bool FcString::MatchWithWildcards(const FcString& pattern) const {
    // Only the latest star ever needs to swallow more, which keeps a hostile pattern from taking for ever.
    const char* wanted = pattern.begin();
    const char* after_star = nullptr;
    const char* swallowed_to = nullptr;
    for (const char* next = begin(); next != end();) {
        const bool in_pattern = wanted != pattern.end();
        if (in_pattern && *wanted == '*') {
            after_star = ++wanted;
            swallowed_to = next;
        } else if (in_pattern && (*wanted == '?' || *wanted == *next)) {
            ++wanted;
            ++next;
        } else if (after_star) {
            // The star swallows one more character and matching restarts after it. For "abcbd"
            // against "a*bd", the b at 1 matches but c does not match d, so matching resumes at 2
            // and then at 3, where it succeeds.
            wanted = after_star;
            next = ++swallowed_to;
        } else {
            return false;
        }
    }
    // What is left of the pattern must match nothing: "ab*" accepts "ab", but "ab?" does not.
    return std::all_of(wanted, pattern.end(), [](char character) { return character == '*'; });
}

FcString FcString::Mid(uint32_t start, uint32_t count) const {
    if (start == 0 && count >= Length())
        return *this;
    // `substr` throws for a start beyond the end, so such a start gives empty text here. It cuts a
    // large count itself: Mid(3, 100) of "hello" is "lo".
    return start < Length() ? FcString(View().substr(start, count)) : FcString();
}

FcString FcString::ToUpperCase() const {
    FcString copy = *this;
    copy.MakeUpperCase();
    return copy;
}

FcString FcString::ToLowerCase() const {
    FcString copy = *this;
    copy.MakeLowerCase();
    return copy;
}

int32_t FcString::ToInt() const {
    std::string_view text = View();
    return FTakeInt(text).value_or(0);
}

float FcString::ToFloat() const {
    std::string_view text = View();
    return FTakeFloat(text).value_or(0.0f);
}

// Cuts the text to leave room for the null: size 4 stores "hel" from "hello". Size 0 writes
// nothing.
void FcString::ToSingleChar(char* destination, uint32_t size) const {
    if (size != 0)
        *std::copy_n(begin(), std::min(Length(), size - 1), destination) = '\0';
}

void FcString::FromWideChar(const char16_t* text) {
    std::string narrow;
    // Works on 16-bit units, so a character stored as a surrogate pair becomes two question marks.
    for (const char16_t character : std::u16string_view(text ? text : u""))
        narrow += character <= UINT8_MAX ? static_cast<char>(character) : '?';
    *this = FcString(narrow);
}

void FcString::SetAt(uint32_t index, char character) {
    if (index < Length())
        MaybeCopyBeforeWrite()[index] = character;
}

void FcString::MakeUpperCase() {
    MapCharacters(FToUpperCase);
}

void FcString::MakeLowerCase() {
    MapCharacters(FToLowerCase);
}

void FcString::Strip(const char* set) {
    if (!set || View().find_first_of(set) == std::string_view::npos)
        return;
    std::string kept(View());
    // `strchr` also finds the terminator of `set`, so without the first test null characters in
    // the text would be erased.
    std::erase_if(kept, [set](char character) { return character && std::strchr(set, character); });
    *this = FcString(kept);
}

FcString FcString::GetToken(const char* delimiters) {
    if (!delimiters)
        return {};
    // Turns "not found" into the length, so text of delimiters alone gives start and stop both at
    // the end, and an empty token.
    const auto clamped = [this](size_t position) {
        return static_cast<uint32_t>(std::min<size_t>(position, Length()));
    };
    const uint32_t start = clamped(View().find_first_not_of(delimiters));
    const uint32_t stop = clamped(View().find_first_of(delimiters, start));
    // Taken before TrimLeft changes the text that the indices refer to. For "ab c" with a space as
    // delimiter they are 0 and 2.
    FcString token = Mid(start, stop - start);
    TrimLeft(stop);
    return token;
}

char* FcString::MaybeCopyBeforeWrite() {
    // Other strings that share the old block keep it unchanged.
    if (m_p_buffer->references > 1)
        *this = FcString(View());
    return m_p_buffer->characters;
}

void FcString::MapCharacters(char (*map)(char)) {
    for (char* character = MaybeCopyBeforeWrite(); *character; ++character)
        *character = map(*character);
}

FcString operator+(const FcString& a, const FcString& b) {
    if (a.IsEmpty() || b.IsEmpty())
        return a.IsEmpty() ? b : a;
    FcString sum;
    sum.m_p_buffer = FcString::sBuffer::CreateEmpty(a.Length() + b.Length());
    std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), sum.m_p_buffer->characters));
    return sum;
}

std::strong_ordering operator<=>(const FcString& a, const FcString& b) {
    return std::strcmp(a.CString(), b.CString()) <=> 0;
}

std::partial_ordering operator<=>(const FcString& a, const char* b) {
    // With null, each of <, <=, > and >= is false.
    return b ? std::partial_ordering(std::strcmp(a.CString(), b) <=> 0) : std::partial_ordering::unordered;
}

std::ostream& operator<<(std::ostream& stream, const FcString& text) {
    return stream << text.View();
}
