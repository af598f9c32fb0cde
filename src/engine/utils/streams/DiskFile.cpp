/*
 * Implements the stream interface over a platform file object that does the real input and output.
 * Position and size are kept here, so asking for them never touches the disk; reads, writes and
 * seeks bring them up to date through MoveTo, which also sets the end flag. Nothing but Open works
 * until Open has succeeded, and a successful Close makes the object ready for another Open.
 */
#include "engine/utils/streams/DiskFile.h"

#include "engine/utils/native/DiskFileImpl.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/streams/Errors.h"

FcDiskFile::FcDiskFile() = default;
FcDiskFile::~FcDiskFile() = default;

bool FcDiskFile::Open(const FcString& name, uint32_t mode) {
    if (!CheckCanOpen(name, mode))
        return false;
    auto file = FnFileSystemWin32::CreateDiskFileObject();
    if (!Require(file->Open(name, mode), FileError::kOpenFailed))
        return false;

    // The member is replaced only once the file has opened, so a failed Open leaves the stream
    // closed.
    m_p_file = std::move(file);
    m_size = m_p_file->Size();
    m_position = mode & kAppend ? m_p_file->Seek(m_size) : 0;
    MarkOpen(mode, m_size == 0);
    SetFilename(name);
    return true;
}

bool FcDiskFile::Close() {
    // If closing fails, the file object and the open state both stay as they were.
    if (!CheckOpen() || !Require(m_p_file->Close(), FileError::kCloseFailed))
        return false;
    m_p_file.reset();
    MarkClosed();
    return true;
}

bool FcDiskFile::Read(void* buffer, uint32_t count) {
    if (!CheckReadable())
        return false;
    const uint32_t read = m_p_file->Read(buffer, count);
    // Moves by what was really transferred: 3 bytes read out of 8 advance the position by 3, and
    // the call still returns false.
    MoveTo(m_position + read);
    return Require(read == count, FileError::kShortRead);
}

bool FcDiskFile::Write(const void* buffer, uint32_t count) {
    if (!CheckWritable())
        return false;
    const uint32_t written = m_p_file->Write(buffer, count);
    // Overwriting does not grow the file: 20 bytes at position 10 of 100 leave 100, but at
    // position 95 they make it 115.
    m_size = std::max(m_size, m_position + written);
    MoveTo(m_position + written);
    return Require(written == count, FileError::kShortWrite);
}

bool FcDiskFile::Seek(int32_t offset, Position origin) {
    const auto target = ResolveSeek(offset, origin);
    if (!target)
        return false;
    MoveTo(m_p_file->Seek(target->position));
    return Require(m_position == target->position, FileError::kSeekFailed) && target->in_range;
}

void FcDiskFile::MoveTo(uint32_t position) {
    m_position = position;
    SetEof(m_position >= m_size);
}
