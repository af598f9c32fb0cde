/*
 * Runs a recipe's steps in order over one buffer, finding each command's function in a table.
 * `length` has to come first, because it sizes the buffer that the other functions loop over. Some
 * functions add to the samples and others change all that is there, so a fade leaves alone any
 * tone added after it. Samples may go beyond -1 to 1 on the way and are clipped once at the end,
 * so a late `gain` can still bring a loud mix into range.
 */
#include "tools/bake/SoundRecipe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

namespace {

using FtStep = FcRecipe::cStep;
using FtSamples = std::vector<float>;

constexpr float kSampleRate = 22050;
constexpr float kLongest = 60;          ///< Seconds.
constexpr float kClickLength = 0.004f;  ///< How long a click takes to die away.

/// A sequence that its seed fixes, from -1 to 1, so that a recipe always gives the same sound.
class cNoise {
public:
    explicit cNoise(uint32_t seed) : m_state(seed * 2654435761u + 1) {}

    float Next() {
        // Unsigned arithmetic wraps around at 32 bits, which the sequence relies on.
        m_state = m_state * 1664525u + 1013904223u;
        // Takes the upper 24 bits, which a float holds exactly and which vary better than the low
        // ones. Dividing gives 0 to just under 2, and so -1 to just under 1.
        return float(m_state >> 8) / float(1u << 23) - 1;
    }

private:
    uint32_t m_state;
};

void Start(FtSamples& samples, FtStep& step) {
    const float seconds = step.Number("seconds");
    // Half a second gives 11025 samples. A second `length` throws away the sound so far, and one
    // shorter than a single sample leaves the buffer empty, so that later steps fail.
    if (seconds > 0 && seconds <= kLongest)
        samples.assign(size_t(seconds * kSampleRate), 0);
    else
        step.Fail("a sound lasts more than 0 and at most 60 seconds");
}

/// One cycle of a wave at a phase from 0 to 1, from -1 to 1.
float Sine(double phase) {
    return float(std::sin(2 * std::numbers::pi * phase));
}
float Square(double phase) {
    return phase < 0.5 ? 1.0f : -1.0f;
}
float Saw(double phase) {
    return float(2 * phase - 1);
}

const std::map<std::string, float (*)(double)> kShapes = {{"sine", Sine}, {"square", Square}, {"saw", Saw}};

void AddTone(FtSamples& samples, FtStep& step) {
    const float from = step.Number("frequency");
    const float to = step.Number("to", from);
    const float amplitude = step.Number("amplitude");
    const auto shape = kShapes.find(step.Text("shape", "sine"));
    if (shape == kShapes.end()) {
        step.Fail("a tone is a sine, a square or a saw");
        return;
    }
    double phase = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / float(samples.size());
        // Adding up small steps keeps the wave unbroken while the frequency glides. At 441 a
        // second each step is 0.02 of a cycle, so a cycle takes 50 samples.
        phase += (from + (to - from) * t) / kSampleRate;
        // Brings the phase back to between 0 and 1, which Square and Saw need; floor does so for
        // negative frequencies too.
        phase -= std::floor(phase);
        samples[i] += amplitude * shape->second(phase);
    }
}

void AddNoise(FtSamples& samples, FtStep& step) {
    const float amplitude = step.Number("amplitude");
    // Two steps without a seed add the very same noise, which doubles it instead of mixing.
    cNoise noise(step.Count("seed", 1u << 20, 1));
    for (float& sample : samples)
        sample += amplitude * noise.Next();
}

void AddCrackle(FtSamples& samples, FtStep& step) {
    // The chance that a click starts at any one sample: a rate of 20 gives about 0.0009.
    const float chance = step.Number("rate") / kSampleRate;
    const float amplitude = step.Number("amplitude");
    cNoise noise(step.Count("seed", 1u << 20, 1));
    float level = 0;
    for (float& sample : samples) {
        // A click that starts during another sets the level back to full instead of adding to it.
        if ((noise.Next() + 1) / 2 < chance)
            level = amplitude;
        sample += level * noise.Next();
        // A click length is about 88 samples, after which some 37% of the level is left.
        level *= 1 - 1 / (kClickLength * kSampleRate);
    }
}

void Fade(FtSamples& samples, FtStep& step) {
    const float in = step.Number("in") * kSampleRate;
    const float out = step.Number("out") * kSampleRate;
    const auto count = float(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        const float at = float(i);
        // With an `in` of 0 this is false for every sample, so nothing is divided by 0; the same
        // goes for `out` below, as `count - at` is at least 1. Ramps that overlap multiply.
        if (at < in)
            samples[i] *= at / in;
        if (count - at < out)
            samples[i] *= (count - at) / out;
    }
}

void Decay(FtSamples& samples, FtStep& step) {
    const float time = step.Number("time");
    if (time <= 0) {
        step.Fail("a decay takes a time above 0");
        return;
    }
    // The level falls to a half every `time` seconds.
    const float factor = std::exp2(-1 / (time * kSampleRate));
    // Used before it is lowered, so the first sample keeps its full level. With a time of 0.5 the
    // level is a half after 11025 samples.
    float level = 1;
    for (float& sample : samples) {
        sample *= level;
        level *= factor;
    }
}

void LowPass(FtSamples& samples, FtStep& step) {
    const float from = step.Number("cutoff");
    const float to = step.Number("to", from);
    // A cut-off below 0 would make `share` negative, and the output would grow instead of
    // following the input.
    if (from <= 0 || to <= 0) {
        step.Fail("a cut-off is above 0");
        return;
    }
    // One pole, whose cut-off glides from `cutoff` to `to` over the sound.
    float out = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / float(samples.size());
        const float cutoff = from + (to - from) * t;
        // For positive cut-offs this stays between 0 and 1, so the filter can't overshoot. A
        // cut-off of 1000 moves the output about a quarter of the way to each sample.
        const float share = 1 - std::exp(-2 * std::numbers::pi_v<float> * cutoff / kSampleRate);
        out += share * (samples[i] - out);
        samples[i] = out;
    }
}

void Gain(FtSamples& samples, FtStep& step) {
    const float gain = step.Number("by");
    for (float& sample : samples)
        sample *= gain;
}

// A new command needs a function of this form and an entry here. Each function reads its own
// arguments, and Errors reports those it leaves unread.
const std::map<std::string, void (*)(FtSamples&, FtStep&)> kMakers = {
    {"length", Start}, {"tone", AddTone}, {"noise", AddNoise},  {"crackle", AddCrackle},
    {"fade", Fade},    {"decay", Decay},  {"lowpass", LowPass}, {"gain", Gain},
};

}  // namespace

std::vector<float> FMakeSound(FcRecipe& recipe) {
    FtSamples samples;
    for (FtStep& step : recipe.Steps()) {
        const auto maker = kMakers.find(step.Command());
        if (maker == kMakers.end())
            step.Fail("unknown command \"" + step.Command() + "\"");
        else if (samples.empty() && step.Command() != "length")
            step.Fail("a sound starts with its length");
        else
            maker->second(samples, step);
    }
    // A sample of 1.3 becomes 1, so peaks are flattened and the rest of the sound keeps its level.
    for (float& sample : samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return samples;
}
