#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/resources/manager/Resource.h"

/// A sound, the resource type "sound": the format fields and the sample bytes of a RIFF WAVE file. Nothing is
/// converted, and the fields are not checked against each other.
class FcWaveform : public FiResource {
    ZELK_CLASS(FcWaveform, FiResource)

public:
    static constexpr uint32_t kFormatPCM = 1;

    FcWaveform() = default;
    FcWaveform& operator=(const FcWaveform&) = default;

    /// A failure leaves it without samples.
    bool Load(FiFile* stream) override;
    /// A missing sound is silent.
    void Default() override {}

    uint32_t FormatTag() const { return m_format_tag; }
    uint32_t NumChannels() const { return m_num_channels; }
    float SamplesPerSec() const { return m_samples_per_sec; }
    float AverageBytesPerSec() const { return m_average_bytes_per_sec; }
    uint32_t BlockAlign() const { return m_block_align; }
    uint32_t BitsPerSample() const { return m_bits_per_sample; }

    /// In bytes.
    uint32_t Size() const { return static_cast<uint32_t>(m_data.size()); }
    /// Null while empty.
    const uint8_t* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
    std::span<const uint8_t> Bytes() const { return m_data; }

protected:
    FcWaveform(const FcWaveform&) = default;

private:
    bool ReadFormat(FiFile& stream);

    uint32_t m_format_tag = 0;
    uint32_t m_num_channels = 0;
    float m_samples_per_sec = 0;
    float m_average_bytes_per_sec = 0;
    uint32_t m_block_align = 0;
    uint32_t m_bits_per_sample = 0;
    std::vector<uint8_t> m_data;
};
