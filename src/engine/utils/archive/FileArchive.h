#pragma once

#include "engine/utils/archive/Archive.h"

class FiFile;

/// The archive of saved games and other stored data: big-endian, on a stream that the caller opens and closes.
/// It never reads ahead, so other readers can take turns with it on the stream. Without a stream every transfer
/// fails.
class FcFileArchive : public FcArchive {
public:
    FcFileArchive(FiFile* file, eMode mode) : FcArchive(mode, true), m_p_file(file) {}

    FiFile* File() const { return m_p_file; }
    /// True without a stream; otherwise always false while storing.
    bool IsEof() const;

protected:
    void SerialiseBytes(void* memory, uint32_t size) override;
    bool HasBytesLeft(uint64_t count) override;

private:
    FiFile* m_p_file = nullptr;
};
