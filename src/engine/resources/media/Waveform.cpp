/*
 * Loads a RIFF WAVE file by finding its format and data chunks and copying out what they hold.
 * Load searches for each chunk from the start of the file, so their order does not matter, and
 * lets ReadFormat fill the fields. The samples are stored last, so there is data only after a
 * complete load.
 */
#include "engine/resources/media/Waveform.h"

#include <algorithm>
#include <optional>

#include "engine/resources/formats/IFFFile.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"

namespace {

constexpr uint32_t kRIFF = FChunkID("RIFF");
constexpr uint32_t kWaveForm = FChunkID("WAVE");
constexpr uint32_t kFormatChunk = FChunkID("fmt ");
constexpr uint32_t kDataChunk = FChunkID("data");

constexpr uint64_t kChunkHeaderSize = 8;
constexpr uint32_t kFormatSize = 16;

struct sChunk {
    uint32_t position = 0;
    uint32_t size = 0;
};

/// The first chunk of that kind with at least that many bytes. Files that were written to a pipe claim more than
/// they hold, so a chunk is cut to the bytes present.
std::optional<sChunk> FindChunk(FiFile& stream, uint32_t wanted, uint32_t least_size) {
    uint32_t riff = 0, riff_size = 0, form = 0;
    if (!stream.SeekTo(0) || !stream.ReadLittleEndian(riff, riff_size, form) || riff != kRIFF || form != kWaveForm)
        return std::nullopt;

    // The sum is made in 64 bits, so a claimed size near the 32-bit limit cannot wrap.
    const uint64_t end = std::min<uint64_t>(kChunkHeaderSize + riff_size, stream.Size());
    for (uint64_t position = stream.Where(); position + kChunkHeaderSize <= end;) {
        uint32_t id = 0, size = 0;
        if (!stream.SeekTo(position) || !stream.ReadLittleEndian(id, size))
            break;
        const sChunk chunk{stream.Where(), std::min(size, stream.Remaining())};
        if (id == wanted && chunk.size >= least_size)
            return chunk;
        // Chunks are padded to an even length: one of 5 bytes at position 12 puts the next at 12 +
        // 8 + 5 + 1 = 26. The claimed size counts here, not the cut one, so an overlong chunk ends
        // the loop.
        position += kChunkHeaderSize + size + size % 2;
    }
    return std::nullopt;
}

}  // namespace

ZELK_REGISTER(FcWaveform);
ZELK_RESOURCE_TYPE(FcWaveform, "sound", "wav");

bool FcWaveform::Load(FiFile* stream) {
    static FcStatisticTimer timer("Waveform load", FcStatisticRegistry::Instance().LoadTimer());
    m_data.clear();
    if (!stream)
        return false;

    const FcScopedTimer timing(timer);
    // With a least size of 0 the first format chunk decides, even if it is too short, while an
    // empty data chunk is passed over.
    const std::optional<sChunk> format = FindChunk(*stream, kFormatChunk, 0);
    const std::optional<sChunk> data = FindChunk(*stream, kDataChunk, 1);
    if (!format || format->size < kFormatSize || !data)
        return false;

    std::vector<uint8_t> samples(data->size);
    if (!stream->SeekTo(data->position) || !stream->Read(samples.data(), data->size) ||
        !stream->SeekTo(format->position) || !ReadFormat(*stream))
        return false;
    m_data = std::move(samples);
    return true;
}

bool FcWaveform::ReadFormat(FiFile& stream) {
    uint16_t tag = 0, channels = 0, block_align = 0, bits_per_sample = 0;
    uint32_t sample_rate = 0, byte_rate = 0;
    // The six fields take 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes, which is kFormatSize.
    if (!stream.ReadLittleEndian(tag, channels, sample_rate, byte_rate, block_align, bits_per_sample))
        return false;

    m_format_tag = tag;
    m_num_channels = channels;
    m_samples_per_sec = static_cast<float>(sample_rate);
    m_average_bytes_per_sec = static_cast<float>(byte_rate);
    m_block_align = block_align;
    m_bits_per_sample = bits_per_sample;
    return true;
}
