/*
 * Packs colours into words, converts them to and from hue, saturation and value, and reads them
 * off a keyed ramp. GetHSV and SetHSV share one layout of the hue circle, so a change to the
 * sectors in one must be matched in the other.
 */
#include "engine/utils/maths/Colour.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Truncate.h"

namespace {

// The hue circle has six sectors, from red through yellow, green, cyan, blue and magenta.
constexpr float kRadiansPerSector = kPi / 3;
constexpr double kSectorsPerRadian = 0.95492965f;

uint32_t Level(float component) {
    // The fraction is dropped, not rounded: 0.5 gives 127, and 255 needs a full 1.
    return static_cast<uint32_t>(FTruncate(component * 255));
}

}  // namespace

uint32_t FcColour::Pack(float red, float green, float blue, float alpha) {
    return (Level(alpha) << 24) + (Level(red) << 16) + (Level(green) << 8) + Level(blue);
}

FcVector FcColour::GetHSV() const {
    const float value = std::max({r, g, b});
    const float spread = value - std::min({r, g, b});
    // Both are divisors below, so black and greys leave here.
    if (value == 0 || spread == 0)
        return {kNoHue, 0, value};

    // Magenta-red (1, 0, 0.5) gives sector -0.5, which the next lines turn into -pi/6 and then 11
    // pi/6.
    const float sector = r == value ? (g - b) / spread : g == value ? 2 + (b - r) / spread : 4 + (r - g) / spread;
    const float hue = sector * kRadiansPerSector;
    return {hue < 0 ? hue + kTwoPi : hue, spread / value, value};
}

void FcColour::SetHSV(const FcVector& hsv) {
    const auto [hue, saturation, value] = hsv;
    if (saturation == 0) {
        if (hue == kNoHue)
            *this = {value, value, value};
        return;
    }
    // Written as a negation so that a NaN hue is turned away too.
    if (!(hue >= 0 && hue <= kTwoPi))
        return;

    // A full turn would land in sector 6, which the switch lacks.
    const double position = hue == kTwoPi ? 0 : hue * kSectorsPerRadian;
    const int32_t sector = FTruncate(position);
    const auto fraction = static_cast<float>(position - sector);
    const float least = value * (1 - saturation);
    const float falling = value * (1 - saturation * fraction);
    // Hue pi/2 at full saturation and value is position 1.5: sector 1, falling 0.5, colour (0.5,
    // 1, 0).
    const float rising = value * (1 - saturation * (1 - fraction));
    switch (sector) {
        case 0: *this = {value, rising, least}; break;
        case 1: *this = {falling, value, least}; break;
        case 2: *this = {least, value, rising}; break;
        case 3: *this = {least, falling, value}; break;
        case 4: *this = {rising, least, value}; break;
        case 5: *this = {value, least, falling}; break;
    }
}

FcColour FcColour::TableLERP(std::span<const FcColour> colours, std::span<const float> keys, float t) {
    const size_t count = std::min(colours.size(), keys.size());
    for (size_t i = 1; i < count; ++i) {
        if (t <= keys[i]) {
            const float width = keys[i] - keys[i - 1];
            // With ascending keys, a zero width can only be met at the first pair, since later
            // pairs are reached with t above their lower key.
            return width == 0 ? colours[i] : LERP(colours[i - 1], colours[i], (t - keys[i - 1]) / width);
        }
    }
    return count == 0 ? Black() : colours[count - 1];
}
