/*
 * Keeps a stream's contents in one block of memory, either borrowed from the caller or owned.
 * `m_p_buffer` points at the contents in both cases, while `m_p_owned` is set only when the stream
 * must free them. Writes pass through Reserve, which may move the block. Reads, writes and seeks
 * end in MoveTo, which keeps the end flag in step with the position.
 */
#include "engine/utils/streams/MemoryFile.h"

#include <new>

#include "engine/utils/streams/DiskFile.h"
#include "engine/utils/streams/Errors.h"

namespace {

constexpr uint64_t kKilobyte = 1024;

}  // namespace

bool FcMemoryFile::Open(const void* buffer, uint32_t mode, uint32_t size) {
    const bool has_contents = mode & (kRead | kAppend);
    if (!CheckCanOpen(mode, FileError::kInvalidArgument) ||
        !Require(buffer || !has_contents, FileError::kInvalidArgument))
        return false;

    m_p_buffer = static_cast<const uint8_t*>(buffer);
    m_size = has_contents ? size : 0;
    // Reallocate copies from `m_p_buffer` and `m_size`, so both must be set first. Appending to
    // 100 bytes with the default cache size makes room for 4196.
    if ((mode & kWrite) && !Reallocate(m_size + m_cache_size)) {
        Release();
        return false;
    }
    m_position = mode & kAppend ? m_size : 0;
    MarkOpen(mode, m_size == 0);
    return true;
}

bool FcMemoryFile::Open(std::unique_ptr<uint8_t[]> buffer, uint32_t mode, uint32_t size) {
    if (!Open(buffer.get(), mode, size))
        return false;
    // Ownership moves only if the stream still reads from this block. After a copy for writing, or
    // unpacking by a derived Open, it does not, and the block is freed on return.
    if (m_p_buffer == buffer.get())
        m_p_owned = std::move(buffer);
    return true;
}

bool FcMemoryFile::Open(std::unique_ptr<uint8_t[]> buffer, uint32_t offset, uint32_t mode, uint32_t size) {
    const uint8_t* contents = buffer ? buffer.get() + offset : nullptr;
    if (!Open(contents, mode, size))
        return false;
    if (m_p_buffer == contents)
        m_p_owned = std::move(buffer);
    return true;
}

bool FcMemoryFile::Adopt(std::unique_ptr<uint8_t[]> buffer, uint32_t size) {
    // The qualified name bypasses virtual dispatch, so a derived Open cannot interpret the bytes.
    if (!buffer || !FcMemoryFile::Open(buffer.get(), kRead, size))
        return false;
    m_p_owned = std::move(buffer);
    return true;
}

bool FcMemoryFile::Close() {
    if (!CheckOpen())
        return false;
    Release();
    MarkClosed();
    return true;
}

bool FcMemoryFile::Read(void* buffer, uint32_t count) {
    if (!CheckReadable())
        return false;
    // With 10 bytes, position 8 and a count of 4, 2 bytes are copied and the read then fails as
    // short, at position 10.
    const uint32_t available = std::min(count, m_size - m_position);
    std::copy_n(m_p_buffer + m_position, available, static_cast<uint8_t*>(buffer));
    MoveTo(m_position + available);
    return Require(available == count, FileError::kShortRead);
}

bool FcMemoryFile::Write(const void* buffer, uint32_t count) {
    // The sum is made in 64 bits because in 32 bits position 4294967290 plus 10 would wrap to 4
    // and seem to fit.
    if (!CheckWritable() || !Require(Reserve(uint64_t{m_position} + count), FileError::kShortWrite))
        return false;
    std::copy_n(static_cast<const uint8_t*>(buffer), count, m_p_owned.get() + m_position);
    m_size = std::max(m_size, m_position + count);
    MoveTo(m_position + count);
    return true;
}

bool FcMemoryFile::Seek(int32_t offset, Position origin) {
    const auto target = ResolveSeek(offset, origin);
    if (target)
        MoveTo(target->position);
    return target && target->in_range;
}

bool FcMemoryFile::SetCacheSizes(uint32_t kilobytes) {
    if (!Require(!IsOpen(), FileError::kInvalidState))
        return false;
    m_cache_size = kilobytes * kKilobyte;
    return true;
}

bool FcMemoryFile::OpenSource(FcDiskFile& disk, const FcString& name, uint32_t mode) const {
    return CheckCanOpen(name, mode) && Require(mode & kRead, FileError::kNotReadable) && disk.Open(name, mode);
}

std::unique_ptr<uint8_t[]> FcMemoryFile::Allocate(size_t size) {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

std::unique_ptr<uint8_t[]> FcMemoryFile::ReadWhole(FiFile& file) {
    auto contents = Allocate(file.Size());
    return contents && file.Read(contents.get(), file.Size()) ? std::move(contents) : nullptr;
}

bool FcMemoryFile::Reserve(uint64_t size) {
    if (size <= m_capacity)
        return true;
    // Growing by at least half keeps a long run of small writes from copying the contents over and over.
    const uint64_t step = std::max(m_cache_size, m_capacity / 2);
    // From a capacity of 4096 with the default step, a need for 5000 gives 8192; from 20000, a
    // need for 20001 gives 30000.
    return size <= UINT32_MAX && Reallocate(std::max(size, m_capacity + step));
}

// `capacity` must be at least `m_size`. The old block is freed only after the copy, so a failed
// allocation leaves the contents as they were.
bool FcMemoryFile::Reallocate(uint64_t capacity) {
    auto buffer = Allocate(capacity);
    if (!buffer)
        return false;
    std::copy_n(m_p_buffer, m_size, buffer.get());
    m_p_owned = std::move(buffer);
    m_p_buffer = m_p_owned.get();
    m_capacity = capacity;
    return true;
}

void FcMemoryFile::Release() {
    m_p_owned.reset();
    m_p_buffer = nullptr;
    m_size = 0;
}

void FcMemoryFile::MoveTo(uint32_t position) {
    m_position = position;
    SetEof(m_position >= m_size);
}
