#pragma once

#include <compare>
#include <cstdarg>
#include <cstdint>
#include <iosfwd>
#include <string_view>
#include <utility>

/// Counts its instances in the "String count" statistic, when that developer option is on.
class FcStringCounter {
protected:
    FcStringCounter();
    ~FcStringCounter();
};

/// The engine's text: Latin-1, terminated, and as cheap to copy as a pointer. Copies share one counted buffer
/// until one of them changes, and the buffers of short strings come from pools. Wherever a `const char*` is
/// taken, null counts as empty, except that it equals no string.
class FcString {
public:
    /// Formatted output is cut after this many characters.
    static constexpr uint32_t kMaxFormatLength = 1023;

    constexpr FcString() = default;
    FcString(const char* text);
    /// At most `count` characters, stopping early at a terminator.
    FcString(const char* text, uint32_t count);
    explicit FcString(std::string_view text);
    explicit FcString(char character) : FcString(std::string_view(&character, 1)) {}

    FcString(const FcString& other) : m_p_buffer(other.m_p_buffer) { ++m_p_buffer->references; }
    FcString(FcString&& other) noexcept : m_p_buffer(std::exchange(other.m_p_buffer, &m_empty_buffer)) {}
    FcString& operator=(FcString other) noexcept {
        std::swap(m_p_buffer, other.m_p_buffer);
        return *this;
    }
    ~FcString() {
        if (--m_p_buffer->references == 0)
            sBuffer::Destroy(m_p_buffer);
    }

    static const FcString& EmptyString();
    /// A new string with printf-style output.
    [[gnu::format(printf, 1, 2)]] static FcString Formatted(const char* format, ...);
    [[gnu::format(printf, 1, 0)]] static FcString FormattedList(const char* format, va_list arguments);

    /// Never null.
    const char* CString() const { return m_p_buffer->characters; }
    explicit operator const char*() const { return CString(); }
    std::string_view View() const { return {CString(), Length()}; }
    operator std::string_view() const { return View(); }
    const char* begin() const { return CString(); }
    const char* end() const { return CString() + Length(); }

    uint32_t Length() const { return m_p_buffer->length; }
    bool IsEmpty() const { return Length() == 0; }
    /// The index is not checked; Length() gives the terminator.
    char GetAt(uint32_t index) const { return CString()[index]; }
    char operator[](uint32_t index) const { return GetAt(index); }

    /// These give an index, or -1.
    int32_t Find(char character) const;
    int32_t Find(const char* text) const;
    int32_t Find(const FcString& text) const { return Find(text.CString()); }
    int32_t ReverseFind(char character) const;

    bool Contains(char character) const { return Find(character) >= 0; }
    bool Contains(const char* text) const { return Find(text) >= 0; }
    bool Contains(const FcString& text) const { return Find(text) >= 0; }
    bool StartsWith(std::string_view text) const { return View().starts_with(text); }
    bool EndsWith(std::string_view text) const { return View().ends_with(text); }
    /// In the pattern, '?' stands for one character and '*' for any number. Case counts.
    bool MatchWithWildcards(const FcString& pattern) const;

    /// Counts and positions beyond the end are clamped.
    FcString Left(uint32_t count) const { return Mid(0, count); }
    FcString Right(uint32_t count) const { return Mid(count < Length() ? Length() - count : 0); }
    FcString Mid(uint32_t start, uint32_t count = UINT32_MAX) const;

    FcString ToUpperCase() const;
    FcString ToLowerCase() const;
    /// The decimal number that the text starts with, or 0.
    int32_t ToInt() const;
    float ToFloat() const;
    /// Copies as much as fits into `size` bytes, with a terminator.
    void ToSingleChar(char* destination, uint32_t size) const;

    void FromSingleChar(const char* text) { *this = text; }
    /// A character beyond Latin-1 becomes '?'.
    void FromWideChar(const char16_t* text);
    [[gnu::format(printf, 2, 3)]] void Format(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] void AppendFormat(const char* format, ...);

    void MakeEmpty() { *this = {}; }
    void SetAt(uint32_t index, char character);
    void MakeUpperCase();
    void MakeLowerCase();
    /// These remove `count` characters, whatever they are, from one end.
    void TrimLeft(uint32_t count) { *this = Mid(count); }
    void TrimRight(uint32_t count) { *this = Left(count < Length() ? Length() - count : 0); }
    /// Removes every character that is in `set`.
    void Strip(const char* set);
    /// Skips leading delimiters, then cuts off and returns the text up to the next one, which stays.
    FcString GetToken(const char* delimiters);

    /// Appending copies the whole text; gather a long one in a `std::string` first.
    FcString& operator+=(const FcString& text) { return *this = *this + text; }
    FcString& operator+=(char character) { return *this += FcString(character); }

    /// Gives back the memory of the character pools that are not in use.
    static void Purge();

    friend FcString operator+(const FcString& a, const FcString& b);

    friend bool operator==(const FcString& a, const FcString& b) {
        return a.m_p_buffer == b.m_p_buffer || a.View() == b.View();
    }
    friend bool operator==(const FcString& a, const char* b) { return b && a.View() == b; }
    friend std::strong_ordering operator<=>(const FcString& a, const FcString& b);
    friend std::partial_ordering operator<=>(const FcString& a, const char* b);

private:
    struct sBuffer {
        /// A buffer with one reference, whose terminator is set and whose characters are not.
        static sBuffer* CreateEmpty(uint32_t length);
        static void Destroy(sBuffer* buffer);

        char* characters = nullptr;
        uint32_t length = 0;
        uint32_t references = 0;
    };
    struct sPooledBuffer;

    /// The characters, for writing.
    char* MaybeCopyBeforeWrite();
    void MapCharacters(char (*map)(char));

    /// Shared by every empty string and never destroyed, so its count need not be kept exactly.
    static sBuffer m_empty_buffer;

    sBuffer* m_p_buffer = &m_empty_buffer;
};

FcString operator+(const FcString& a, const FcString& b);
std::ostream& operator<<(std::ostream& stream, const FcString& text);

/// Case mapping for ASCII and the accented Latin-1 letters.
char FToUpperCase(char character);
char FToLowerCase(char character);

/// The hash of string-keyed maps and sets. Their order reaches files and packets, so it must not change.
uint32_t FHashItem(const char* text);
inline uint32_t FHashItem(const FcString& text) {
    return FHashItem(text.CString());
}

/// Whether two texts are equal; null equals only null.
bool FSameItems(const char* a, const char* b);
