#pragma once

#include <string>
#include <string_view>

#include "engine/utils/streams/File.h"

/// Reads and writes 8-bit text on a stream that it does not own. Lines are written ending in a carriage return and a
/// line feed; in memory they end in a line feed alone. Read, a line may end in either, or in a carriage return
/// alone. It never reads ahead, so other readers can take turns with it on the stream. Without a stream every
/// operation gives false or 0.
class FcTextFile {
public:
    static constexpr uint32_t kMaxLineLength = 4095;

    explicit FcTextFile(FiFile* file = nullptr) : m_p_file(file) {}
    virtual ~FcTextFile() = default;

    void BindToFile(FiFile* file) { m_p_file = file; }
    FiFile* BoundFile() const { return m_p_file; }

    /// A carriage return, with or without a line feed after it, reads as one line feed.
    virtual bool ReadChar(char& character);
    /// Reads a line with its line feed; a longer line than kMaxLineLength comes in pieces. Any of the three line
    /// ends reads as one line feed. At the end it gives empty text and true; a read that fails gives false.
    virtual bool ReadString(FcString& line);
    virtual bool WriteChar(char character);
    virtual bool WriteString(const FcString& text);
    /// Output beyond FcString::kMaxFormatLength is cut off.
    [[gnu::format(printf, 2, 3)]] virtual bool WriteFormatted(const char* format, ...);

    /// The text with a carriage return before each line feed.
    static std::string WithStoredLineEnds(std::string_view text);
    /// As much of the rest of the stream as can be read, as it is stored.
    static std::string ReadRemainingText(FiFile& file);

    bool Eof() const { return m_p_file && m_p_file->Eof(); }
    bool IsOpen() const { return m_p_file && m_p_file->IsOpen(); }
    bool IsWriting() const { return m_p_file && m_p_file->IsWriting(); }
    bool IsReading() const { return m_p_file && m_p_file->IsReading(); }

    bool Read(void* buffer, uint32_t count) { return m_p_file && m_p_file->Read(buffer, count); }
    bool Write(const void* buffer, uint32_t count) { return m_p_file && m_p_file->Write(buffer, count); }
    bool Seek(int32_t offset, FiFile::Position origin) { return m_p_file && m_p_file->Seek(offset, origin); }
    uint32_t Where() const { return m_p_file ? m_p_file->Where() : 0; }
    uint32_t Size() const { return m_p_file ? m_p_file->Size() : 0; }

private:
    FiFile* m_p_file = nullptr;
};
