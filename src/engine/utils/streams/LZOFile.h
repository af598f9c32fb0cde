#pragma once

#include "engine/utils/streams/MemoryFile.h"

/// A read-only memory stream whose contents are stored compressed. An ".lzo" file is the uncompressed size,
/// as a little-endian 32-bit word, followed by one LZO1X block.
class FcLZOFile : public FcMemoryFile {
public:
    FcLZOFile() = default;
    /// Opens on a copy of the source's bytes, which are not compressed, ready for Compress.
    explicit FcLZOFile(const FcMemoryFile& source);

    using FcMemoryFile::Open;

    /// Unpacks a disk file. Only for reading.
    virtual bool Open(const FcString& name, uint32_t mode);
    /// Unpacks a stream that stands at its start.
    bool Open(FiFile* file);
    /// Unpacks the contents of an ".lzo" file. The stream opens for reading whatever the mode.
    bool Open(const void* buffer, uint32_t mode, uint32_t size) override;

    /// Writes the contents as an ".lzo" file. Contents that do not shrink fail, and write no file.
    bool Compress(const FcString& name) const;
};
