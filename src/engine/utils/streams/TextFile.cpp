#include "engine/utils/streams/TextFile.h"

#include <algorithm>

#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/Errors.h"

bool FcTextFile::ReadChar(char& character) {
    if (!m_p_file)
        return false;
    if (!Read(&character, 1))
        return Eof() ? false : FDebugFail(FileError::kBadText);
    if (character != '\r')
        return true;

    character = '\n';
    if (Eof())
        return true;
    char next = 0;
    if (!Read(&next, 1))
        return FDebugFail(FileError::kBadText);
    if (next != '\n')
        Seek(-1, FiFile::Position::Current);
    return true;
}

// The engine writes carriage return and line feed, but other programs here end lines with a line feed alone and
// some with a carriage return alone, so any of the three ends a line, and they may be mixed in one file.
bool FcTextFile::ReadString(FcString& line) {
    if (!m_p_file)
        return false;
    std::string text;
    while (!Eof() && text.size() < kMaxLineLength) {
        char character = 0;
        if (!FcTextFile::ReadChar(character))
            return false;
        text += character;
        if (character == '\n')
            break;
    }
    line = text.c_str();
    return true;
}

bool FcTextFile::WriteChar(char character) {
    return character == '\n' ? Write("\r\n", 2) : Write(&character, 1);
}

bool FcTextFile::WriteString(const FcString& text) {
    // In one write, since a disk file has no buffer.
    const std::string stored = WithStoredLineEnds(text);
    return m_p_file && (stored.empty() || Write(stored.data(), static_cast<uint32_t>(stored.size())));
}

bool FcTextFile::WriteFormatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const FcString text = FcString::FormattedList(format, arguments);
    va_end(arguments);
    return WriteString(text);
}

std::string FcTextFile::WithStoredLineEnds(std::string_view text) {
    // Copied a line at a time into room made once, rather than a character at a time.
    std::string stored;
    stored.reserve(text.size() + static_cast<size_t>(std::ranges::count(text, '\n')));
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        stored.append(text.substr(start, end - start));
        if (end < text.size())
            stored += "\r\n";
        start = end + 1;
    }
    return stored;
}

std::string FcTextFile::ReadRemainingText(FiFile& file) {
    const uint32_t start = file.Where();
    std::string text(file.Remaining(), '\0');
    file.Read(text.data(), static_cast<uint32_t>(text.size()));
    text.resize(file.Where() - start);
    return text;
}
