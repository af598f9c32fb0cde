#pragma once

#include <cstdint>

class FcString;

/// The operating system's side of a disk file. It signals no errors, and while closed gives false or 0.
class fiDiskFileImpl {
public:
    virtual ~fiDiskFileImpl() = default;

    /// The mode is made of FiFile's mode bits.
    virtual bool Open(const FcString& name, uint32_t mode) = 0;
    virtual bool Close() = 0;
    /// These two return the number of bytes transferred.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    virtual uint32_t Write(const void* buffer, uint32_t count) = 0;
    /// Returns the new position.
    virtual uint32_t Seek(uint32_t position) = 0;
    virtual uint32_t Size() const = 0;
};

/// A disk file on a file descriptor. Readers share a file with each other; a writer shares it with nobody.
///
/// A regular file is read and written at a position that the object keeps rather than the descriptor's, so that
/// a seek costs no call to the system: a reader that seeks before each read, as archives do, makes half the calls.
class fcDiskFileWin32 final : public fiDiskFileImpl {
public:
    fcDiskFileWin32() = default;
    fcDiskFileWin32(const fcDiskFileWin32&) = delete;
    fcDiskFileWin32& operator=(const fcDiskFileWin32&) = delete;
    ~fcDiskFileWin32() override { Close(); }

    bool Open(const FcString& name, uint32_t mode) override;
    bool Close() override;
    uint32_t Read(void* buffer, uint32_t count) override;
    uint32_t Write(const void* buffer, uint32_t count) override;
    uint32_t Seek(uint32_t position) override;
    uint32_t Size() const override;

private:
    static constexpr int kClosed = -1;

    bool Prepare(uint32_t mode);

    int m_descriptor = kClosed;
    bool m_positioned = false;  ///< A regular file, transferred at m_offset.
    uint32_t m_offset = 0;
};
