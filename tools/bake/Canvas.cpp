/*
 * Holds the pixels of a square image as unclamped colours until Bytes() turns them into 8-bit
 * levels, and supplies the smooth step and the layered noise that painters shape their colours
 * with.
 */
#include "tools/bake/Canvas.h"

#include <cmath>

#include "engine/utils/maths/Truncate.h"
#include "tools/writers/ZTEXWriter.h"

namespace {

/// A fixed, random-looking value from 0 to 1 for each point of a grid.
float GridValue(uint32_t x, uint32_t y, uint32_t z) {
    // The products are meant to wrap at 32 bits. The top 16 bits become the result, so 0xFFFF
    // gives exactly 1.
    uint32_t hash = x * 0x9E3779B1 ^ y * 0x85EBCA77 ^ z * 0xC2B2AE3D;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6D;
    hash = (hash ^ hash >> 13) * 0x297A2D39;
    return float(hash >> 16) / 0xFFFF;
}

float BlendedGridValue(const FcVector& place) {
    // Rounding down keeps `within` from 0 to 1 for negative places too: -0.25 lies in cell -1, at
    // 0.75.
    const FcVector cell(std::floor(place.x), std::floor(place.y), std::floor(place.z));
    const uint32_t x = FTruncate(cell.x), y = FTruncate(cell.y), z = FTruncate(cell.z);
    const FcVector within = place - cell;
    const FcVector t(FSmoothStep(0, 1, within.x), FSmoothStep(0, 1, within.y), FSmoothStep(0, 1, within.z));

    const auto row = [&](uint32_t j, uint32_t k) { return FLerp(GridValue(x, j, k), GridValue(x + 1, j, k), t.x); };
    const auto layer = [&](uint32_t k) { return FLerp(row(y, k), row(y + 1, k), t.y); };
    return FLerp(layer(z), layer(z + 1), t.z);
}

}  // namespace

FcCanvas::FcCanvas(int32_t size, const FcColour& colour) : m_size(size), m_pixels(size * size, colour) {}

FtBytes FcCanvas::Bytes() const {
    std::vector<uint8_t> levels;
    for (const FcColour& pixel : m_pixels) {
        for (const float level : {pixel.r, pixel.g, pixel.b})
            levels.push_back(uint8_t(std::lround(FClamped(level, 0, 1) * 255)));
    }
    return FWriteZTEX(m_size, m_size, levels);
}

float FSmoothStep(float from, float to, float value) {
    // `from` and `to` must differ. When `from` is the greater, both differences change sign: from
    // 0.1 to 0, the value 0.025 gives t = 0.75 and a result of about 0.84.
    const float t = FClamped((value - from) / (to - from), 0, 1);
    return t * t * (3 - 2 * t);
}

float FNoise(FcVector place, int octaves) {
    constexpr float kWeightPerOctave = 0.6f;
    float sum = 0;
    float total_weight = 0;
    float weight = 1;
    // Three octaves weigh 1, 0.6 and 0.36, and dividing by their sum of 1.96 keeps the result from
    // 0 to 1. There must be at least one octave.
    for (int octave = 0; octave < octaves; ++octave) {
        sum += BlendedGridValue(place) * weight;
        total_weight += weight;
        weight *= kWeightPerOctave;
        // Each layer is turned as well as halved, so that the grids do not line up.
        place = {1.6f * place.x - 1.2f * place.y, 1.2f * place.x + 1.6f * place.y, 2 * place.z + 7};
    }
    return sum / total_weight;
}
