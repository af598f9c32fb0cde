#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"

class FcArchive;
class FcTextFile;
class FiFile;

/// The document behind the configuration, templates and input schemes: named sections of named keys, each key
/// holding a list of values. Values are kept as text and converted on each query. Names are case-sensitive.
///
///     ; A comment, only at the very start of a line
///     [section]
///     key = a value
///     colour = (1, 0.5, 0)
///     list[] = "appended"
///     list[3] = 7
class FcINIFile {
public:
    using Values = FcArray<FcString>;
    using KeyMap = FcMap<FcString, Values>;
    using SectionMap = FcMap<FcString, KeyMap>;

    /// The index of a `key[]` line.
    static constexpr uint32_t kAppendIndex = 0xFFFFFFFF;
    /// A line with a higher index is ignored.
    static constexpr uint32_t kMaxIndex = 65535;

    FcINIFile() = default;
    /// Empty when the stream is null.
    explicit FcINIFile(FiFile* file) { Load(file); }

    /// Merges the rest of the stream into the document, skipping malformed lines. Always true. A stream that fails
    /// part of the way leaves what came before it; `unread_line`, when given, is then the number of the first line
    /// that could not be read, counted from 1, and 0 when everything was read.
    bool Load(FiFile* file, uint32_t* unread_line = nullptr);
    bool Save(FiFile* file) const;
    /// Loading replaces the whole document.
    void Serialise(FcArchive& archive);

    const SectionMap& Sections() const { return m_sections; }
    bool ContainsSection(const FcString& section) const;
    bool ContainsKey(const FcString& section, const FcString& key) const;
    /// The key exists and its first value is not empty.
    bool DefinesKey(const FcString& section, const FcString& key) const;
    uint32_t CountNumber(const FcString& section, const FcString& key) const;
    /// All the values of a key. Valid until the document changes.
    const Values& StringKeys(const FcString& section, const FcString& key) const;

    /// The key's first value, or the fallback when there is none. Text that is no number gives 0 (so the word
    /// "true" is false); text that is no vector gives the fallback.
    FcString String(const FcString& section, const FcString& key, const FcString& fallback = {}) const;
    int32_t Integer(const FcString& section, const FcString& key, int32_t fallback = 0) const;
    bool Boolean(const FcString& section, const FcString& key, bool fallback = false) const;
    float Float(const FcString& section, const FcString& key, float fallback = 0) const;
    FcVector Vector(const FcString& section, const FcString& key, const FcVector& fallback = {}) const;
    FcColour Colour(const FcString& section, const FcString& key, const FcColour& fallback = {}) const;

    /// The same for value number n, from 0.
    FcString NumberedString(const FcString& section, const FcString& key, uint32_t n,
                            const FcString& fallback = {}) const;
    int32_t NumberedInteger(const FcString& section, const FcString& key, uint32_t n, int32_t fallback = 0) const;
    bool NumberedBoolean(const FcString& section, const FcString& key, uint32_t n, bool fallback = false) const;
    float NumberedFloat(const FcString& section, const FcString& key, uint32_t n, float fallback = 0) const;
    FcVector NumberedVector(const FcString& section, const FcString& key, uint32_t n,
                            const FcVector& fallback = {}) const;
    FcColour NumberedColour(const FcString& section, const FcString& key, uint32_t n,
                            const FcColour& fallback = {}) const;

    /// Makes this the key's only value: text, an int32_t, a bool, a float, a vector or a colour.
    template <class T>
    void SetValue(const FcString& section, const FcString& key, const T& value) {
        SetTexts(section, key, {ToText(value)});
    }
    /// Sets value number n, filling any gap before it with empty values.
    template <class T>
    void SetValue(const FcString& section, const FcString& key, uint32_t n, const T& value) {
        SetText(section, key, n, ToText(value));
    }
    /// Replaces all the key's values.
    template <class T>
    void SetValue(const FcString& section, const FcString& key, const FcArray<T>& values) {
        Values texts;
        for (const T& value : values)
            texts.Add(ToText(value));
        SetTexts(section, key, std::move(texts));
    }

    void Remove(const FcString& section, const FcString& key);
    /// The later values move down by one.
    void RemoveNumbered(const FcString& section, const FcString& key, uint32_t n);
    void RemoveSection(const FcString& section);

    /// False for a line to ignore. Otherwise it sets either the section, or the key, value and index.
    static bool ParseLine(std::string_view line, FcString& section, FcString& key, FcString& value, uint32_t& index);
    /// Reads "(x, y, z)". A missing component repeats the one before it.
    static bool StringToVector(std::string_view text, FcVector& vector);

protected:
    /// Writes a section's heading, a line for each value of the given keys, and an empty line.
    bool WriteSection(FcTextFile& text, const FcString& section, std::span<const FcString> keys) const;

private:
    static FcString ToText(const FcString& value) { return value; }
    static FcString ToText(const char* value) { return value; }
    static FcString ToText(int32_t value);
    static FcString ToText(bool value) { return ToText(int32_t{value}); }
    static FcString ToText(float value);
    static FcString ToText(const FcVector& value);
    static FcString ToText(const FcColour& value);

    const Values* FindValues(const FcString& section, const FcString& key) const;
    const FcString* FindText(const FcString& section, const FcString& key, uint32_t n) const;
    void SetText(const FcString& section, const FcString& key, uint32_t n, const FcString& text);
    void SetTexts(const FcString& section, const FcString& key, Values texts);

    SectionMap m_sections;
};
