#pragma once

#include <memory>

#include "engine/utils/streams/File.h"

class fiDiskFileImpl;

/// A file on disk. Nothing is buffered: to parse a file in small reads, use FcCachedFile.
class FcDiskFile : public FiFile {
public:
    FcDiskFile();
    ~FcDiskFile() override;

    /// The name may use either kind of slash and any letter case.
    virtual bool Open(const FcString& name, uint32_t mode);
    bool Close() override;
    bool Read(void* buffer, uint32_t count) override;
    bool Write(const void* buffer, uint32_t count) override;
    bool Seek(int32_t offset, Position origin) override;
    uint32_t Where() const override { return CheckOpen() ? m_position : 0; }
    uint32_t Size() const override { return CheckOpen() ? m_size : 0; }

private:
    void MoveTo(uint32_t position);

    uint32_t m_size = 0;
    uint32_t m_position = 0;
    std::unique_ptr<fiDiskFileImpl> m_p_file;  ///< Null while closed.
};
