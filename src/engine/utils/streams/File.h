#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "engine/utils/text/String.h"

/// A number or enumeration that a file can hold as its bytes.
template <class T>
concept FtFileField = (std::is_arithmetic_v<T> || std::is_enum_v<T>)&&!std::is_same_v<T, bool>;

/// A stream of bytes with a position, open either for reading or for writing. Every reader and writer in the
/// engine works on one of these, and does not care whether the bytes are on disk or in memory. A failed
/// operation returns false (or 0) and signals a FileError code; a short read or write keeps the bytes that
/// were transferred. Destroying a stream closes it.
class FiFile {
public:
    /// What the offset of a Seek counts from.
    enum class Position : uint32_t { Current = 0, Start = 1, End = 2 };

    /// The bits of an open mode. Exactly one of the first two must be set.
    static constexpr uint32_t kRead = 1;
    static constexpr uint32_t kWrite = 2;          ///< Creates or truncates.
    static constexpr uint32_t kAppend = 4;         ///< With kWrite: keeps the contents and starts at their end.
    static constexpr uint32_t kWriteThrough = 16;  ///< With kWrite: bypasses the system's write cache.
    static constexpr uint32_t kRandomAccess = 32;  ///< A hint to the system's read cache.

    FiFile(const FiFile&) = delete;
    FiFile& operator=(const FiFile&) = delete;
    virtual ~FiFile() = default;

    virtual bool Close() = 0;
    /// True only when all the bytes were read.
    virtual bool Read(void* buffer, uint32_t count) = 0;
    /// True only when all the bytes were written.
    virtual bool Write(const void* buffer, uint32_t count) = 0;
    /// A target outside the stream fails, but still moves to the nearer end.
    virtual bool Seek(int32_t offset, Position origin) = 0;
    virtual uint32_t Where() const = 0;
    virtual uint32_t Size() const = 0;

    /// Seeks from the start, to a position that may have been summed from a file's own numbers.
    bool SeekTo(uint64_t position) {
        return Seek(static_cast<int32_t>(std::min<uint64_t>(position, INT32_MAX)), Position::Start) &&
               position <= INT32_MAX;
    }

    /// The bytes from the position to the end. Check a count from a file against this before allocating by it.
    uint32_t Remaining() const { return Size() - std::min(Where(), Size()); }

    /// Transfer each field in turn, stopping at the first failure. A field that cannot be read whole keeps its
    /// value.
    bool ReadBigEndian(FtFileField auto&... fields) { return (ReadField(fields, std::endian::big) && ...); }
    bool ReadLittleEndian(FtFileField auto&... fields) { return (ReadField(fields, std::endian::little) && ...); }
    bool WriteBigEndian(FtFileField auto... fields) { return (WriteField(fields, std::endian::big) && ...); }
    bool WriteLittleEndian(FtFileField auto... fields) { return (WriteField(fields, std::endian::little) && ...); }

    bool IsOpen() const { return m_open; }
    /// Also true while closed.
    bool IsReading() const { return !m_writing; }
    bool IsWriting() const { return m_writing; }
    /// True at the end of the stream, before any read has failed, and while closed.
    bool Eof() const { return m_eof; }
    /// Empty except for an open disk file.
    const FcString& Filename() const { return m_filename; }

protected:
    FiFile() = default;

    void SetEof(bool eof) { m_eof = eof; }
    void SetOpen(bool open) { m_open = open; }
    void SetWriting(bool writing) { m_writing = writing; }
    void SetReading(bool reading) { m_reading = reading; }
    void SetFilename(const FcString& filename) { m_filename = filename; }
    void MarkOpen(uint32_t mode, bool empty);
    void MarkClosed();

    /// Each of these signals the matching error when it returns false.
    static bool Require(bool condition, uint32_t error);
    bool CheckOpen() const;
    bool CheckReadable() const;
    bool CheckWritable() const;
    bool CheckCanOpen(uint32_t mode, uint32_t append_error) const;
    bool CheckCanOpen(const FcString& name, uint32_t mode) const;

    struct sSeekTarget {
        uint32_t position = 0;
        bool in_range = false;
    };
    /// Where a Seek leads, clamped to the stream; nothing when it must not move at all. Signals the errors.
    std::optional<sSeekTarget> ResolveSeek(int32_t offset, Position origin) const;

private:
    template <class T>
    bool ReadField(T& field, std::endian order) {
        std::array<uint8_t, sizeof(T)> bytes{};
        if (!Read(bytes.data(), sizeof(T)))
            return false;
        if (order != std::endian::native)
            std::reverse(bytes.begin(), bytes.end());
        field = std::bit_cast<T>(bytes);
        return true;
    }

    template <class T>
    bool WriteField(T field, std::endian order) {
        auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(field);
        if (order != std::endian::native)
            std::reverse(bytes.begin(), bytes.end());
        return Write(bytes.data(), sizeof(T));
    }

    bool m_eof = true;
    bool m_open = false;
    bool m_writing = false;
    bool m_reading = false;
    FcString m_filename;
};
