#pragma once

#include <memory>
#include <span>

#include "engine/utils/streams/File.h"

class FcDiskFile;

/// A stream over a block of memory. For reading it uses the caller's block in place; for writing it has a
/// block of its own, which grows as needed.
class FcMemoryFile : public FiFile {
public:
    /// With kRead the buffer must outlive the stream; with kAppend it is copied; with kWrite alone it is not
    /// used and may be null.
    virtual bool Open(const void* buffer, uint32_t mode, uint32_t size);
    /// The same, but the stream frees the buffer when it has no more use for it.
    bool Open(std::unique_ptr<uint8_t[]> buffer, uint32_t mode, uint32_t size);
    /// The same again, for contents that start `offset` bytes into the buffer: a reader can then fetch a record
    /// and its header in one read, and hand on the record without copying it.
    bool Open(std::unique_ptr<uint8_t[]> buffer, uint32_t offset, uint32_t mode, uint32_t size);
    bool Open(std::nullptr_t, uint32_t mode, uint32_t size) { return Open(static_cast<void*>(nullptr), mode, size); }

    bool Close() override;
    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, Position origin) override;
    uint32_t Where() const override { return CheckOpen() ? m_position : 0; }
    uint32_t Size() const override { return CheckOpen() ? m_size : 0; }

    /// Sets the least step by which a written buffer grows. Only while closed.
    virtual bool SetCacheSizes(uint32_t kilobytes);

    /// Null while closed. Valid until the next write.
    const uint8_t* Buffer() const { return m_p_buffer; }
    /// The whole contents; empty while closed. Valid until the next write.
    std::span<const uint8_t> Bytes() const { return {m_p_buffer, m_size}; }

protected:
    /// Opens `disk` on the file that this stream is about to load, which is only possible for reading.
    bool OpenSource(FcDiskFile& disk, const FcString& name, uint32_t mode) const;
    /// Null when there is not enough memory.
    static std::unique_ptr<uint8_t[]> Allocate(size_t size);
    /// The whole of a stream that stands at its start, or null.
    static std::unique_ptr<uint8_t[]> ReadWhole(FiFile& file);
    /// Opens for reading on the bytes as they are, whatever a derived class makes of Open. Null fails.
    bool Adopt(std::unique_ptr<uint8_t[]> buffer, uint32_t size);

private:
    static constexpr uint32_t kDefaultCacheSize = 4096;

    bool Reserve(uint64_t size);
    bool Reallocate(uint64_t capacity);
    void Release();
    void MoveTo(uint32_t position);

    const uint8_t* m_p_buffer = nullptr;
    std::unique_ptr<uint8_t[]> m_p_owned;  ///< The buffer, when it is the stream's own.
    uint32_t m_size = 0;
    uint32_t m_position = 0;
    uint64_t m_capacity = 0;
    uint64_t m_cache_size = kDefaultCacheSize;
};
