#include "platform/sound/BufferAL.h"

#include <climits>
#include <numeric>
#include <vector>

#include "engine/resources/media/Waveform.h"
#include "engine/utils/maths/Truncate.h"

namespace {

constexpr uint32_t kStereo = 2;
constexpr uint32_t kMaxSampleBytes = 4;
constexpr float kMaxSampleRate = 384000;
/// Samples of one byte are unsigned, and wider ones signed.
constexpr int kByteSilence = 128;

bool IsPlayable(const FcWaveform& waveform) {
    const uint32_t bits = waveform.BitsPerSample();
    return waveform.FormatTag() == FcWaveform::kFormatPCM &&
           (waveform.NumChannels() == 1 || waveform.NumChannels() == kStereo) &&
           (bits > 0 && bits % CHAR_BIT == 0 && bits / CHAR_BIT <= kMaxSampleBytes) &&
           (waveform.SamplesPerSec() >= 1 && waveform.SamplesPerSec() <= kMaxSampleRate);
}

int16_t ToSixteenBits(std::span<const uint8_t> sample) {
    if (sample.size() == 1)
        return static_cast<int16_t>((sample[0] - kByteSilence) << CHAR_BIT);
    const auto top = sample.last<2>();
    return static_cast<int16_t>(top[0] | top[1] << CHAR_BIT);
}

/// Whole frames only.
std::vector<int16_t> ReadSamples(const FcWaveform& waveform) {
    const size_t width = waveform.BitsPerSample() / CHAR_BIT;
    const size_t frames = waveform.Size() / (width * waveform.NumChannels());
    std::vector<int16_t> samples(frames * waveform.NumChannels());
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = ToSixteenBits(waveform.Bytes().subspan(i * width, width));
    return samples;
}

std::vector<int16_t> MixDown(const std::vector<int16_t>& stereo) {
    std::vector<int16_t> mono(stereo.size() / kStereo);
    for (size_t i = 0; i < mono.size(); ++i)
        mono[i] = std::midpoint(stereo[kStereo * i], stereo[kStereo * i + 1]);
    return mono;
}

}  // namespace

std::shared_ptr<fcBufferAL> fcBufferAL::Create(const FcWaveform& waveform, bool mono) {
    if (!IsPlayable(waveform))
        return nullptr;
    std::vector<int16_t> samples = ReadSamples(waveform);
    if (samples.empty())
        return nullptr;
    const size_t frames = samples.size() / waveform.NumChannels();
    if (mono && waveform.NumChannels() == kStereo)
        samples = MixDown(samples);

    alGetError();
    auto buffer = std::make_shared<fcBufferAL>();
    buffer->m_length = static_cast<float>(frames) / waveform.SamplesPerSec();
    alBufferData(buffer->m_name, samples.size() == frames ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                 static_cast<ALsizei>(std::span(samples).size_bytes()), FTruncate(waveform.SamplesPerSec()));
    return alGetError() == AL_NO_ERROR ? buffer : nullptr;
}
