/*
 * Keeps the state that the concrete streams share and the checks they run before touching their
 * data. A stream calls CheckCanOpen, opens its storage and then calls MarkOpen; later operations
 * test the flags set there, until MarkClosed resets them.
 */
#include "engine/utils/streams/File.h"

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/Errors.h"

void FiFile::MarkOpen(uint32_t mode, bool empty) {
    SetOpen(true);
    SetWriting(mode & kWrite);
    SetReading(mode & kRead);
    SetEof(empty);
}

void FiFile::MarkClosed() {
    SetOpen(false);
    SetWriting(false);
    SetReading(false);
    SetEof(true);
    SetFilename({});
}

bool FiFile::Require(bool condition, uint32_t error) {
    return condition || FDebugFail(error);
}

bool FiFile::CheckOpen() const {
    return Require(m_open, FileError::kNotOpen);
}

bool FiFile::CheckReadable() const {
    return CheckOpen() && Require(m_reading, FileError::kNotReadable);
}

bool FiFile::CheckWritable() const {
    return CheckOpen() && Require(m_writing, FileError::kNotWritable);
}

bool FiFile::CheckCanOpen(uint32_t mode, uint32_t append_error) const {
    const bool read = mode & kRead;
    const bool write = mode & kWrite;
    // The open state is tested first, then the direction: modes with neither or both of kRead and
    // kWrite fail, as 0 and 3 do. Appending without writing, as in 5, gives the caller's own error
    // code.
    return Require(!m_open, FileError::kAlreadyOpen) && Require(read != write, FileError::kInvalidArgument) &&
           Require(write || !(mode & kAppend), append_error);
}

bool FiFile::CheckCanOpen(const FcString& name, uint32_t mode) const {
    // An empty name is let through here while the stream is open, so that the error signalled is
    // kAlreadyOpen.
    return Require(m_open || !name.IsEmpty(), FileError::kInvalidArgument) &&
           CheckCanOpen(mode, FoundationError::kInvalidArgument);
}

std::optional<FiFile::sSeekTarget> FiFile::ResolveSeek(int32_t offset, Position origin) const {
    if (!CheckOpen() || !Require(origin <= Position::End, FileError::kInvalidArgument))
        return std::nullopt;
    // The sum is made in 64 bits so that it cannot wrap. In a stream of 100 bytes, -150 from the
    // end gives -50, which is clamped to 0 and reported as out of range.
    const int64_t base = origin == Position::Current ? Where() : origin == Position::End ? Size() : 0;
    const int64_t target = std::clamp<int64_t>(base + offset, 0, Size());
    return sSeekTarget{static_cast<uint32_t>(target), Require(target == base + offset, FileError::kSeekFailed)};
}
