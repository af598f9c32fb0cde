// How an FcINIFile is read from text and written to it.

#include <cstdlib>
#include <string>

#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/streams/INIFile.h"
#include "engine/utils/streams/MemoryFile.h"
#include "engine/utils/streams/TextFile.h"
#include "engine/utils/text/Numbers.h"

namespace {

// The line ends are included because a line may still carry its own when it is parsed.
constexpr std::string_view kBlanks = " \t\n\f\r";

void SkipBlanks(std::string_view& text) {
    // Text with nothing but blanks gives npos, which must be cut down to the size: removing more
    // than there is would be undefined.
    text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
}

/// Steps over the character if it comes next.
bool Skip(std::string_view& text, char character) {
    const bool found = text.starts_with(character);
    text.remove_prefix(found ? 1 : 0);
    return found;
}

/// Cuts off the text before the first blank or one of the stops.
std::string_view TakeWord(std::string_view& text, std::string_view stops) {
    // npos is the largest value, so the minimum picks whichever stop was found first, or the whole
    // text when there is none. With the stops "=[", "list[3] = 7" gives "list" and leaves "[3] =
    // 7".
    const std::string_view word = text.substr(0, std::min(text.find_first_of(kBlanks), text.find_first_of(stops)));
    text.remove_prefix(word.size());
    return word;
}

/// Reads what follows the "[" after a key. Nothing for an index out of range.
std::optional<uint32_t> TakeIndex(std::string_view& text) {
    if (Skip(text, ']'))
        return FcINIFile::kAppendIndex;
    // Read wide and saturating, so that a huge index cannot wrap round into range.
    const long long index = std::strtoll(std::string(TakeWord(text, "]")).c_str(), nullptr, 10);
    Skip(text, ']');
    // An index of -1 passes and converts to 0xFFFFFFFF, which is kAppendIndex, so "list[-1]"
    // appends just as "list[]" does. 65535 is the last index accepted. A word that is no number
    // counts as 0.
    if (index < -1 || index > FcINIFile::kMaxIndex)
        return std::nullopt;
    return static_cast<uint32_t>(index);
}

std::string_view ReadValue(std::string_view text) {
    SkipBlanks(text);
    Skip(text, '"');
    // The value runs to the next quote or line end, whether or not it began with a quote; whatever
    // follows a closing quote is dropped.
    const std::string_view value = text.substr(0, text.find_first_of("\"\n"));
    const bool ends_at_quote = text.substr(value.size()).starts_with('"');
    // Blanks before a closing quote belong to the value, others are trimmed: "a " in quotes keeps
    // its space. With only blanks, npos + 1 wraps to 0 and the value is empty.
    return ends_at_quote ? value : value.substr(0, value.find_last_not_of(kBlanks) + 1);
}

bool ParseKeyLine(std::string_view line, FcString& key, FcString& value, uint32_t& index) {
    const std::string_view name = TakeWord(line, "=[");
    SkipBlanks(line);
    // Without a bracket the index is 0, so when a key is repeated in plain form, the last line
    // wins.
    const std::optional<uint32_t> position = Skip(line, '[') ? TakeIndex(line) : 0;
    SkipBlanks(line);
    // Only blanks may stand between the name or index and the equals sign, so "two words = 1" is
    // rejected.
    if (name.empty() || !position || !Skip(line, '='))
        return false;
    key = FcString(name);
    value = FcString(ReadValue(line));
    index = *position;
    return true;
}

/// The number of the line, from 1, in which the text ends. Each of the line ends that FcTextFile reads counts once.
uint32_t LineOfEnd(std::string_view text) {
    uint32_t line = 1;
    for (size_t at = 0; at < text.size(); ++at) {
        const bool carriage_return = text[at] == '\r';
        if (carriage_return || text[at] == '\n')
            ++line;
        if (carriage_return && at + 1 < text.size() && text[at + 1] == '\n')
            ++at;
    }
    return line;
}

}  // namespace

bool FcINIFile::ParseLine(std::string_view line, FcString& section, FcString& key, FcString& value, uint32_t& index) {
    // The outputs are cleared first because callers reuse them between lines and tell a heading
    // from a key by whether the section is empty.
    section = key = value = FcString();
    index = 0;
    // Tested before blanks are skipped, so an indented semicolon does not start a comment.
    if (line.starts_with(';'))
        return false;
    SkipBlanks(line);
    if (line.empty())
        return false;

    if (Skip(line, '[')) {
        section = FcString(TakeWord(line, "]"));
        return !section.IsEmpty();
    }
    // A line without an equals sign becomes a key as a whole, inner spaces included, with an empty
    // value at index 0.
    if (line.find('=') != std::string_view::npos)
        return ParseKeyLine(line, key, value, index);
    key = FcString(line.substr(0, line.find_last_not_of("\r\n") + 1));
    return true;
}

bool FcINIFile::StringToVector(std::string_view text, FcVector& vector) {
    SkipBlanks(text);
    if (!Skip(text, '('))
        return false;
    // Kept outside the loop so that components missing at the end repeat the last one: "(2)" gives
    // 2, 2, 2 and "(1, 0.5)" gives 1, 0.5, 0.5.
    float number = 0;
    for (float* component : {&vector.x, &vector.y, &vector.z}) {
        SkipBlanks(text);
        if (!text.empty()) {
            std::string_view word = TakeWord(text, ",)");
            number = FTakeFloat(word).value_or(0);
            // Steps over the comma, bracket or blank that ended the word, if the text did not end
            // there.
            text.remove_prefix(text.empty() ? 0 : 1);
        }
        *component = number;
    }
    return true;
}

bool FcINIFile::Load(FiFile* file, uint32_t* unread_line) {
    static FcStatisticTimer timer("INI File load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    if (unread_line)
        *unread_line = 0;
    if (!file || file->Eof())
        return true;

    // Must be taken before the read moves the position; fewer bytes than this in the contents mean
    // that the stream gave out early.
    const uint32_t stored_size = file->Remaining();
    const std::string contents = FcTextFile::ReadRemainingText(*file);
    if (unread_line && contents.size() < stored_size)
        *unread_line = LineOfEnd(contents);
    // The lines are parsed from memory, as a disk file would go to the system for every small
    // read.
    FcMemoryFile memory;
    memory.Open(contents.data(), FiFile::kRead, static_cast<uint32_t>(contents.size()));
    FcTextFile text(&memory);

    FcString line, current_section, section, key, value;
    uint32_t index = 0;
    while (!text.Eof() && text.ReadString(line)) {
        if (!ParseLine(line, section, key, value, index))
            continue;
        if (!section.IsEmpty()) {
            current_section = section;
            m_sections[section];  // A section exists even without keys.
        } else if (!current_section.IsEmpty()) {
            // Keys before the first heading are dropped. Indexed access merges: a key already in
            // the document keeps the values that no line overwrites, while "key[]" lines add to
            // them.
            SetText(current_section, key, index, value);
        }
    }
    return true;
}

bool FcINIFile::Save(FiFile* file) const {
    // A stream that is closed or open for reading is refused before anything is written.
    if (!file || !file->IsWriting())
        return false;
    FcTextFile text(file);
    for (const auto& [section, keys] : m_sections) {
        if (!WriteSection(text, section, keys.Keys()))
            return false;
    }
    return true;
}

bool FcINIFile::WriteSection(FcTextFile& text, const FcString& section, std::span<const FcString> keys) const {
    // The section is put together whole and written at once, rather than a string made for every piece of a line.
    std::string lines = "[";
    lines += section.View();
    lines += "]\n";
    const KeyMap* section_keys = m_sections.Find(section);
    for (const FcString& key : keys) {
        // A key that the section lacks adds no line, and an absent section still gets its heading.
        const Values* values = section_keys ? section_keys->Find(key) : nullptr;
        for (uint32_t i = 0; values && i < values->Count(); ++i) {
            lines += key.View();
            // A single value is written without an index, as "key = a"; two become "key[0] = a"
            // and "key[1] = b", which load back into the same places.
            if (values->Count() != 1)
                lines += "[" + std::to_string(i) + "]";
            lines += " = ";
            const FcString& value = (*values)[i];
            // The quotes keep spaces at either end of a value from being trimmed by ReadValue.
            const bool quoted = value.Contains(' ');
            if (quoted)
                lines += '"';
            lines += value.View();
            if (quoted)
                lines += '"';
            lines += '\n';
        }
    }
    lines += '\n';
    return text.WriteString(FcString(std::string_view(lines)));
}
