/*
 * Splits a file or a string into items and converts them. ReadItem finds a line or word in the
 * file and stores it in `m_text`; the Get operations then move `m_position` through that text.
 * ReadItem seeks to its own stored offset each time, so other reads on the file do not disturb it.
 * GetBool builds on GetNat, GetNat on GetInt, and GetInt on GetString.
 */
#include "engine/utils/text/Parser.h"

#include "engine/utils/streams/File.h"

namespace {

constexpr size_t kNotFound = std::string_view::npos;

bool HasOnly(std::string_view text, std::string_view characters) {
    return text.find_first_not_of(characters) == kNotFound;
}

/// What follows the character at `index`; nothing when there is no such character.
std::string_view After(std::string_view text, size_t index) {
    return index < text.size() ? text.substr(index + 1) : "";
}

}  // namespace

bool FcParser::IsStringType(std::string_view text, eArgType type) {
    // HasOnly is true of empty text, so that case is refused first.
    if (text.empty())
        return false;
    switch (type) {
        case eArgType::Float: return HasOnly(text, "0123456789+-eEdD.");
        case eArgType::Integer: return HasOnly(text, "0123456789+-");
        case eArgType::String:
        case eArgType::Envelope: return true;
    }
    return false;
}

void FcParser::BindToFile(FiFile* file) {
    m_p_file = file;
    m_line_offset = 0;
    m_word_offset = 0;
}

void FcParser::ResetParser() {
    // Binding the same file again clears both file offsets. The current text is kept and only
    // rewound.
    BindToFile(m_p_file);
    m_position = 0;
    if (m_p_file)
        m_p_file->Seek(0, FiFile::Position::Start);
}

bool FcParser::GetScript() {
    if (!m_p_file || !m_p_file->Seek(0, FiFile::Position::Start))
        return false;
    m_text.assign(m_p_file->Size(), '\0');
    m_position = 0;
    return m_p_file->Read(m_text.data(), m_p_file->Size());
}

bool FcParser::ReadItem(uint32_t& offset, bool (*is_separator)(char)) {
    if (!m_p_file || m_p_file->Size() <= offset)
        return false;
    m_p_file->Seek(static_cast<int32_t>(offset), FiFile::Position::Start);

    std::string item;
    // Leading separators advance the caller's offset even when no item follows. In "\n\nab\ncd"
    // the offset goes from 0 to 2, "ab" is collected, and the next search starts at 5.
    for (char character = 0; !m_p_file->Eof() && m_p_file->Read(&character, 1);) {
        if (!is_separator(character))
            item += character;
        else if (item.empty())
            ++offset;
        else
            break;
    }
    if (item.empty())
        return false;

    const auto end = static_cast<uint32_t>(offset + item.size());
    m_p_file->Seek(static_cast<int32_t>(end), FiFile::Position::Start);
    offset = end + 1;
    m_text = std::move(item);
    m_position = 0;
    return true;
}

void FcParser::SetParseString(const FcString& text) {
    m_text = text.View();
    m_position = 0;
}

void FcParser::SkipWhiteSpace() {
    while (m_position < m_text.size() && IsWhiteSpace(m_text[m_position]))
        ++m_position;
}

bool FcParser::GetString(FcString& out) {
    SkipWhiteSpace();
    const size_t start = m_position;
    while (m_position < m_text.size() && !IsWhiteSpace(m_text[m_position]))
        ++m_position;
    out = FcString(std::string_view(m_text).substr(start, m_position - start));
    return m_position > start;
}

bool FcParser::GetString(FcString& out, char delimiter) {
    SkipWhiteSpace();
    const std::string_view rest = std::string_view(m_text).substr(m_position);
    const std::string_view field = rest.substr(0, rest.find(delimiter));
    out = FcString(field);
    // The extra 1 steps over the delimiter. A last field has none, so the move is limited to the
    // end; a position beyond it would make the next `substr` throw.
    if (!field.empty())
        m_position += std::min(field.size() + 1, rest.size());
    return !field.empty();
}

bool FcParser::GetFloat(float& out) {
    FcString item;
    if (!GetString(item) || !IsStringType(item, eArgType::Float))
        return false;
    out = item.ToFloat();
    return true;
}

bool FcParser::GetInt(int32_t& out) {
    FcString item;
    if (!GetString(item) || !IsStringType(item, eArgType::Integer))
        return false;
    out = item.ToInt();
    return true;
}

bool FcParser::GetNat(uint32_t& out) {
    int32_t value = 0;
    // A number from 2147483648 to 4294967295 comes out of GetInt negative, so it is refused as
    // well.
    if (!GetInt(value) || value < 0)
        return false;
    out = value;
    return true;
}

bool FcParser::GetBool(bool& out) {
    uint32_t value = 0;
    if (!GetNat(value))
        return false;
    out = value != 0;
    return true;
}

FcString FExtractDelimitedField(FcString& text, char delimiter) {
    std::string_view rest = text;
    size_t field_end = rest.find(delimiter);
    size_t separator = field_end;
    // For `"a,b",c` cut at commas, the quote at 0 precedes the comma at 2. The field ends at the
    // closing quote and the separator is sought after it, leaving `c`. An unclosed quote takes all
    // the rest.
    if (const size_t quote = rest.find('"'); separator != kNotFound && quote < separator) {
        rest = After(rest, quote);
        field_end = rest.find('"');
        separator = rest.find(delimiter, field_end);
    }
    // The field is copied out before `text` is assigned, because `rest` views the characters of
    // `text`.
    FcString field(rest.substr(0, field_end));
    text = FcString(After(rest, separator));
    return field;
}
