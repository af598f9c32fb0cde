#pragma once

#include <cstdint>
#include <memory>

struct z_stream_s;

/// Compresses one block of memory into another, in zlib's format. Both blocks must outlive it.
class FcDeflator {
public:
    FcDeflator(uint32_t input_size, uint32_t output_size, const void* input, void* output);
    ~FcDeflator();

    /// Compresses and flushes as much as fits, without ending the compressed stream.
    bool DeflatePartial(bool* space_left);
    /// Compresses the rest and ends the stream; false when that does not fit.
    bool DeflateFull();
    /// The number of compressed bytes so far.
    uint32_t GetTotalOut() const;

private:
    const std::unique_ptr<z_stream_s> m_p_stream;
};
