#pragma once

#include "engine/utils/streams/MemoryFile.h"

/// A disk file that is read whole when it is opened, so that a parser's many small reads are memory copies.
class FcCachedFile : public FcMemoryFile {
public:
    using FcMemoryFile::Open;

    /// Only for reading.
    virtual bool Open(const FcString& name, uint32_t mode);
};
