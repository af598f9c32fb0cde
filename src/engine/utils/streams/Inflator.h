#pragma once

#include <cstdint>
#include <memory>

struct z_stream_s;

/// Expands a block in zlib's format, at once or piece by piece. The block must outlive it.
class FcInflator {
public:
    FcInflator(uint32_t input_size, const void* input);
    ~FcInflator();

    /// Expands the next piece, as much as fits.
    bool InflatePartial(uint32_t output_size, void* output, bool* space_left);
    /// Expands the rest; false when it does not fit, or is damaged or cut off.
    bool InflateFull(uint32_t output_size, void* output);

private:
    int Inflate(uint32_t output_size, void* output, int flush);

    const std::unique_ptr<z_stream_s> m_p_stream;
};
