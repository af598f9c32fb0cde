#include "engine/utils/native/DiskFileImpl.h"

#include <cerrno>
#include <type_traits>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/utils/native/FileSystem.h"
#include "engine/utils/streams/File.h"

namespace {

constexpr mode_t kNewFilePermissions = 0666;

int OpenFlags(uint32_t mode) {
    if (mode & FiFile::kRead)
        return O_CLOEXEC | O_RDONLY;
    return O_CLOEXEC | O_WRONLY | O_CREAT | (mode & FiFile::kWriteThrough ? O_DSYNC : 0);
}

/// Repeats a read or write, which may do only part of the job, and returns the number of bytes it got through. A
/// positioned file is transferred at the kept offset, which moves on by as much; any other at the descriptor's own.
template <class Buffer>
uint32_t Transfer(int descriptor, bool positioned, uint32_t& offset, Buffer* buffer, uint32_t count,
                  ssize_t (*stream)(int, Buffer*, size_t), ssize_t (*at)(int, Buffer*, size_t, off_t)) {
    using Byte = std::conditional_t<std::is_const_v<Buffer>, const uint8_t, uint8_t>;
    auto* bytes = static_cast<Byte*>(buffer);
    uint32_t done = 0;
    while (done < count) {
        const ssize_t result = positioned ? at(descriptor, bytes + done, count - done, off_t{offset} + done)
                                          : stream(descriptor, bytes + done, count - done);
        if (result > 0)
            done += static_cast<uint32_t>(result);
        else if (result == 0 || errno != EINTR)
            break;
    }
    if (positioned)
        offset += done;
    return done;
}

}  // namespace

bool fcDiskFileWin32::Open(const FcString& name, uint32_t mode) {
    Close();
    m_positioned = false;
    m_offset = 0;
    if (!(mode & (FiFile::kRead | FiFile::kWrite)))
        return false;
    m_descriptor = open(FnFileSystemWin32::NativePath(name).c_str(), OpenFlags(mode), kNewFilePermissions);
    if (m_descriptor != kClosed && !Prepare(mode))
        Close();
    return m_descriptor != kClosed;
}

bool fcDiskFileWin32::Prepare(uint32_t mode) {
    struct stat status {};
    if (fstat(m_descriptor, &status) != 0 || S_ISDIR(status.st_mode))
        return false;
    m_positioned = S_ISREG(status.st_mode);
    if (!m_positioned)
        return true;

    // Where the file system has no locks, the file is used without one.
    const bool reading = mode & FiFile::kRead;
    if (flock(m_descriptor, (reading ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    posix_fadvise(m_descriptor, 0, 0, mode & FiFile::kRandomAccess ? POSIX_FADV_RANDOM : POSIX_FADV_SEQUENTIAL);
    // Emptied only now, so that a refused writer does no harm.
    return reading || (mode & FiFile::kAppend) || ftruncate(m_descriptor, 0) == 0;
}

bool fcDiskFileWin32::Close() {
    return m_descriptor != kClosed && close(std::exchange(m_descriptor, kClosed)) == 0;
}

uint32_t fcDiskFileWin32::Read(void* buffer, uint32_t count) {
    return Transfer(m_descriptor, m_positioned, m_offset, buffer, count, ::read, ::pread);
}

uint32_t fcDiskFileWin32::Write(const void* buffer, uint32_t count) {
    return Transfer(m_descriptor, m_positioned, m_offset, buffer, count, ::write, ::pwrite);
}

uint32_t fcDiskFileWin32::Seek(uint32_t position) {
    if (m_positioned && m_descriptor != kClosed)
        return m_offset = position;
    return static_cast<uint32_t>(std::max<off_t>(lseek(m_descriptor, position, SEEK_SET), 0));
}

uint32_t fcDiskFileWin32::Size() const {
    struct stat status {};
    return fstat(m_descriptor, &status) == 0 ? static_cast<uint32_t>(status.st_size) : 0;
}
