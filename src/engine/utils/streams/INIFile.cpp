/*
 * Answers queries on the document and edits it; a value is text in a map of sections, each a map
 * of keys to lists. The plain getters ask for value 0 of the numbered ones, which all find their
 * text through FindText and convert it on the spot. Setters turn values into text with ToText and
 * store it through SetText or SetTexts. Queries never create a section or key, whereas the setters
 * create whatever is absent.
 */
#include "engine/utils/streams/INIFile.h"

#include <charconv>

#include "engine/utils/archive/ContainerArchive.h"

namespace {

/// Room for any number written here, sign and exponent included.
constexpr uint32_t kNumberLength = 32;
/// The significant digits of "%g".
constexpr int kGeneralDigits = 6;

// The texts of "%d" and "%g", with no format to parse and no locale to consult: a setting is saved many at a time.
uint32_t NumberText(char* text, int32_t value) {
    // std::to_chars writes no terminating zero, so callers must use the returned length.
    return static_cast<uint32_t>(std::to_chars(text, text + kNumberLength, value).ptr - text);
}

uint32_t NumberText(char* text, float value) {
    // As "%g" takes it: widened, which is exact, and rounded to its significant digits.
    const auto written = std::to_chars(text, text + kNumberLength, static_cast<double>(value),
                                       std::chars_format::general, kGeneralDigits);
    // For example, 0.1f widens to 0.100000001..., which six digits turn back into "0.1", while
    // 1000000 becomes "1e+06".
    return static_cast<uint32_t>(written.ptr - text);
}

}  // namespace

void FcINIFile::Serialise(FcArchive& archive) {
    archive << m_sections;
}

bool FcINIFile::ContainsSection(const FcString& section) const {
    return m_sections.Find(section) != nullptr;
}

bool FcINIFile::ContainsKey(const FcString& section, const FcString& key) const {
    return FindValues(section, key) != nullptr;
}

// A key written as "key =" is contained but not defined, since its only value is empty. An absent
// key gives the empty fallback, and so the same answer.
bool FcINIFile::DefinesKey(const FcString& section, const FcString& key) const {
    return !String(section, key).IsEmpty();
}

uint32_t FcINIFile::CountNumber(const FcString& section, const FcString& key) const {
    return StringKeys(section, key).Count();
}

const FcINIFile::Values& FcINIFile::StringKeys(const FcString& section, const FcString& key) const {
    // One shared empty list stands in for any absent key, so the returned reference is valid even
    // then.
    static const Values none;
    const Values* values = FindValues(section, key);
    return values ? *values : none;
}

FcString FcINIFile::String(const FcString& section, const FcString& key, const FcString& fallback) const {
    return NumberedString(section, key, 0, fallback);
}

int32_t FcINIFile::Integer(const FcString& section, const FcString& key, int32_t fallback) const {
    return NumberedInteger(section, key, 0, fallback);
}

bool FcINIFile::Boolean(const FcString& section, const FcString& key, bool fallback) const {
    return NumberedBoolean(section, key, 0, fallback);
}

float FcINIFile::Float(const FcString& section, const FcString& key, float fallback) const {
    return NumberedFloat(section, key, 0, fallback);
}

FcVector FcINIFile::Vector(const FcString& section, const FcString& key, const FcVector& fallback) const {
    return NumberedVector(section, key, 0, fallback);
}

FcColour FcINIFile::Colour(const FcString& section, const FcString& key, const FcColour& fallback) const {
    return NumberedColour(section, key, 0, fallback);
}

FcString FcINIFile::NumberedString(const FcString& section, const FcString& key, uint32_t n,
                                   const FcString& fallback) const {
    const FcString* text = FindText(section, key, n);
    // The fallback replaces only an absent value; one that is present but empty is returned as it
    // is.
    return text ? *text : fallback;
}

int32_t FcINIFile::NumberedInteger(const FcString& section, const FcString& key, uint32_t n, int32_t fallback) const {
    const FcString* text = FindText(section, key, n);
    return text ? text->ToInt() : fallback;
}

bool FcINIFile::NumberedBoolean(const FcString& section, const FcString& key, uint32_t n, bool fallback) const {
    // The fallback passes through as 0 or 1, and any number other than 0 counts as true, so "2" is
    // true.
    return NumberedInteger(section, key, n, fallback) != 0;
}

float FcINIFile::NumberedFloat(const FcString& section, const FcString& key, uint32_t n, float fallback) const {
    const FcString* text = FindText(section, key, n);
    return text ? text->ToFloat() : fallback;
}

FcVector FcINIFile::NumberedVector(const FcString& section, const FcString& key, uint32_t n,
                                   const FcVector& fallback) const {
    const FcString* text = FindText(section, key, n);
    FcVector vector;
    // Both an absent value and text without an opening bracket lead to the fallback, taken whole
    // and never mixed with parsed components.
    return text && StringToVector(*text, vector) ? vector : fallback;
}

FcColour FcINIFile::NumberedColour(const FcString& section, const FcString& key, uint32_t n,
                                   const FcColour& fallback) const {
    // A colour is stored as a vector, red first, so the fallback makes the trip as a vector too:
    // "(1, 0.5, 0)" gives r 1, g 0.5 and b 0.
    const FcVector vector = NumberedVector(section, key, n, {fallback.r, fallback.g, fallback.b});
    return {vector.x, vector.y, vector.z};
}

void FcINIFile::Remove(const FcString& section, const FcString& key) {
    // Find is used because indexing would create the section. The section remains even when its
    // last key goes.
    if (KeyMap* keys = m_sections.Find(section))
        keys->Remove(key);
}

void FcINIFile::RemoveNumbered(const FcString& section, const FcString& key, uint32_t n) {
    // The check keeps n in range and ensures that indexing the maps adds nothing. Removing number
    // 1 of three values turns number 2 into number 1. Removing the last one leaves the key with an
    // empty list, so ContainsKey still finds it although WriteSection writes no line for it.
    if (FindText(section, key, n))
        m_sections[section][key].RemoveOrdered(n);
}

void FcINIFile::RemoveSection(const FcString& section) {
    m_sections.Remove(section);
}

FcString FcINIFile::ToText(int32_t value) {
    char text[kNumberLength];
    return FcString(std::string_view(text, NumberText(text, value)));
}

FcString FcINIFile::ToText(float value) {
    char text[kNumberLength];
    return FcString(std::string_view(text, NumberText(text, value)));
}

FcString FcINIFile::ToText(const FcVector& value) {
    // Three numbers at their longest, plus two brackets and two commas. The text has no spaces, as
    // in "(1,0.5,0)", so WriteSection does not quote it.
    char text[3 * kNumberLength + 4];
    char* end = text;
    *end++ = '(';
    end += NumberText(end, value.x);
    *end++ = ',';
    end += NumberText(end, value.y);
    *end++ = ',';
    end += NumberText(end, value.z);
    *end++ = ')';
    return FcString(std::string_view(text, end));
}

FcString FcINIFile::ToText(const FcColour& value) {
    return ToText(FcVector(value.r, value.g, value.b));
}

const FcINIFile::Values* FcINIFile::FindValues(const FcString& section, const FcString& key) const {
    const KeyMap* keys = m_sections.Find(section);
    return keys ? keys->Find(key) : nullptr;
}

// Null when the section, the key or value number n is absent. The pointer leads into the document,
// so it must not be kept across a change.
const FcString* FcINIFile::FindText(const FcString& section, const FcString& key, uint32_t n) const {
    const Values* values = FindValues(section, key);
    return values && n < values->Count() ? &(*values)[n] : nullptr;
}

void FcINIFile::SetText(const FcString& section, const FcString& key, uint32_t n, const FcString& text) {
    Values& values = m_sections[section][key];
    // Appending to a list of two values writes to index 2. An index past the end relies on the
    // array growing to hold it, with empty values in the gap.
    values[n == kAppendIndex ? values.Count() : n] = text;
}

void FcINIFile::SetTexts(const FcString& section, const FcString& key, Values texts) {
    // Replaces the whole list, so values with higher numbers from before do not survive.
    m_sections[section][key] = std::move(texts);
}
