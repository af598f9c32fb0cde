/*
 * Builds a wave file from the inside out: samples become integers, these and the format fields
 * become chunks, and both go into the outer RIFF chunk. Chunk needs finished contents, because the
 * size comes before them.
 */
#include "tools/writers/WaveWriter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr uint16_t kFormatPCM = 1;
constexpr int64_t kByteSilence = 128;  ///< Samples of one byte are unsigned.

FtBytes Chunk(std::string_view id, const FtBytes& contents) {
    FcByteWriter chunk(std::endian::little);
    // The size leaves out the padding: three bytes are written with size 3 and one byte after
    // them.
    return chunk.Text(id).U32(contents.size()).Raw(contents).PadToEven().Bytes();
}

FtBytes Quantise(std::span<const float> samples, uint32_t bits) {
    // The scale is the same both ways, so 16 bits reach from -32767 to 32767, and 8 bits from 1 to
    // 255 around 128.
    const double full_scale = std::ldexp(1, bits - 1) - 1;
    FtBytes bytes;
    for (const float sample : samples) {
        const int64_t level =
            std::llround(std::clamp(sample, -1.0f, 1.0f) * full_scale) + (bits == CHAR_BIT ? kByteSilence : 0);
        for (uint32_t shift = 0; shift < bits; shift += CHAR_BIT)
            bytes.push_back(static_cast<uint8_t>(level >> shift));
    }
    return bytes;
}

}  // namespace

FtBytes FWriteWave(std::span<const float> samples, const FcWaveFormat& format) {
    // Bytes for one sample of every channel: 2 channels of 16 bits give 4.
    const uint16_t frame_size = format.channels * format.bits_per_sample / CHAR_BIT;
    FcByteWriter fields(std::endian::little);
    fields.U16(kFormatPCM).U16(format.channels).U32(format.sample_rate).U32(format.sample_rate * frame_size);
    fields.U16(frame_size).U16(format.bits_per_sample);

    FcByteWriter form;
    form.Text("WAVE").Raw(Chunk("fmt ", fields.Bytes())).Raw(Chunk("data", Quantise(samples, format.bits_per_sample)));
    return Chunk("RIFF", form.Bytes());
}
