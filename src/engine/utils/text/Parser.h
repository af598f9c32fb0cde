#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/utils/text/String.h"

class FiFile;

/// Reads simple text formats in two stages. GetScript, GetLine, GetWord or SetParseString choose the current
/// text; the other Get operations then take it apart, one blank-separated item at a time. An item of the wrong
/// type is consumed, but leaves the output unchanged.
class FcParser {
public:
    enum class eArgType { Float, Integer, String, Envelope };

    static bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\0' || IsEOL(c); }
    static bool IsEOL(char c) { return c == '\n' || c == '\r'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    /// Whether the text has only characters that the type may have, in whatever order. Empty text has no type.
    static bool IsStringType(std::string_view text, eArgType type);

    /// The file is not owned.
    void BindToFile(FiFile* file);
    /// Back to the start of the file and of the current text.
    void ResetParser();

    /// The whole file becomes the current text.
    bool GetScript();
    /// The file's next line that is not empty becomes the current text.
    bool GetLine() { return ReadItem(m_line_offset, IsEOL); }
    /// The file's next word becomes the current text. Words and lines keep separate places in the file.
    bool GetWord() { return ReadItem(m_word_offset, IsWhiteSpace); }
    void SetParseString(const FcString& text);

    bool GetString(FcString& out);
    /// The text up to the delimiter, without leading blanks. An empty field fails, and is not stepped over.
    bool GetString(FcString& out, char delimiter);
    bool GetFloat(float& out);
    bool GetInt(int32_t& out);
    bool GetNat(uint32_t& out);
    bool GetBool(bool& out);

private:
    bool ReadItem(uint32_t& offset, bool (*is_separator)(char));
    void SkipWhiteSpace();

    FiFile* m_p_file = nullptr;
    std::string m_text;
    uint32_t m_line_offset = 0;
    uint32_t m_word_offset = 0;
    size_t m_position = 0;  ///< In the current text.
};

/// Cuts the next field, and its delimiter, off the front of the text. Double quotes round a field protect the
/// delimiters in it and are dropped, but only while the text still holds a delimiter.
FcString FExtractDelimitedField(FcString& text, char delimiter);
