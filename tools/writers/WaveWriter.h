#pragma once

#include <cstdint>
#include <span>

#include "tools/writers/ByteWriter.h"

struct FcWaveFormat {
    uint16_t channels = 1;
    uint32_t sample_rate = 22050;
    uint16_t bits_per_sample = 16;  ///< 8, 16, 24 or 32.
};

/// A RIFF WAVE file of PCM samples. They are given from -1 to 1, with the channels interleaved.
FtBytes FWriteWave(std::span<const float> samples, const FcWaveFormat& format = {});
