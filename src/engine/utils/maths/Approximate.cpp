#include "engine/utils/maths/Approximate.h"

#include <array>
#include <bit>
#include <cmath>

#include "engine/utils/maths/Truncate.h"

namespace {

// The wave tables hold both ends of a turn, so they have one step fewer than an angle is scaled to.
constexpr uint32_t kWaveEntries = 2048;
constexpr float kEntriesPerRadian = 325.94931f;
constexpr float kRadiansPerStep = 0.0030694604f;

struct sWaveTables {
    std::array<float, kWaveEntries> sine{};
    std::array<float, kWaveEntries> cosine{};
};

const sWaveTables& WaveTables() {
    static const sWaveTables tables = [] {
        sWaveTables waves;
        for (uint32_t i = 0; i < kWaveEntries; ++i) {
            const double angle = i * static_cast<double>(kRadiansPerStep);
            waves.sine[i] = static_cast<float>(std::sin(angle));
            waves.cosine[i] = static_cast<float>(std::cos(angle));
        }
        return waves;
    }();
    return tables;
}

/// The entry for minus the angle, counted back from the end of the turn.
uint32_t MirroredEntry(float radians) {
    const uint32_t entry = FTruncate(static_cast<double>(radians) * kEntriesPerRadian);
    return entry == 0 ? 0 : ~entry % kWaveEntries;
}

// A root's first guess is looked up by the lowest bit of the exponent and the top nine of the mantissa.
constexpr uint32_t kRootEntries = 1024;
constexpr uint32_t kRootIndexShift = 14;
constexpr uint32_t kRootMantissaMask = 0x007FE000;
constexpr uint32_t kExponentMask = 0x7F800000;
constexpr uint32_t kBitsOfHalf = std::bit_cast<uint32_t>(0.5f);
constexpr uint32_t kBitsOfOne = std::bit_cast<uint32_t>(1.0f);

const std::array<uint32_t, kRootEntries>& RootMantissas() {
    static const auto table = [] {
        std::array<uint32_t, kRootEntries> mantissas{};
        for (uint32_t i = 0; i < kRootEntries; ++i) {
            const float value = std::bit_cast<float>(kBitsOfHalf | i << kRootIndexShift);
            mantissas[i] = std::bit_cast<uint32_t>(std::sqrt(value)) & kRootMantissaMask;
        }
        return mantissas;
    }();
    return table;
}

}  // namespace

float FApproxSin(float radians) {
    return 0 - WaveTables().sine[MirroredEntry(radians)];
}

float FApproxCos(float radians) {
    return WaveTables().cosine[MirroredEntry(radians)];
}

float FApproxSqrt(float value) {
    if (value == 0)
        return 0;
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint32_t halved_exponent = (((bits & kExponentMask) + kBitsOfOne) >> 1) & kExponentMask;
    const auto guess =
        std::bit_cast<float>(halved_exponent | RootMantissas()[(bits >> kRootIndexShift) % kRootEntries]);
    return (3 - guess * guess / value) * guess * 0.5f;
}
