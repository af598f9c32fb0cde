#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/Graphics.h"

// Whether text drawn over a picture can be read: the colour at a point once the recorded draws are blended over
// a tint, and the contrast between two colours.

/// An RGB colour as the screen holds it, each channel 0 to 1.
struct sRGB {
    float r = 0, g = 0, b = 0;
};

/// The relative luminance of a colour on an sRGB screen, and the contrast of two, from 1 (none) to 21.
inline float Luminance(const sRGB& c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}
inline float Contrast(const sRGB& a, const sRGB& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline bool Inside(const FiGraphicsDevice::sVertex& a, const FiGraphicsDevice::sVertex& b,
                   const FiGraphicsDevice::sVertex& c, float x, float y) {
    const auto side = [&](const auto& p, const auto& q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
    const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

/// Whether a filled primitive covers the point.
inline bool Covers(const RecordingDevice::sDraw& draw, float x, float y) {
    const auto& v = draw.vertices;
    if (draw.type == FiGraphicsDevice::PT_Triangles) {
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            if (Inside(v[i], v[i + 1], v[i + 2], x, y))
                return true;
        }
    } else if (draw.type == FiGraphicsDevice::PT_TriangleStrip) {
        for (size_t i = 0; i + 2 < v.size(); ++i) {
            if (Inside(v[i], v[i + 1], v[i + 2], x, y))
                return true;
        }
    }
    return false;
}

/// The colour at a pixel once the draws are blended over `behind` in their order, as the device blends them.
/// Textured draws are taken at full ink, or left out with `with_text` false to see what lies between the letters.
inline sRGB Composite(const std::vector<RecordingDevice::sDraw>& draws, sRGB behind, float x, float y, bool with_text) {
    sRGB c = behind;
    for (const RecordingDevice::sDraw& draw : draws) {
        if (!Covers(draw, x, y) || (!with_text && !draw.state.texture.IsEmpty()))
            continue;
        const FiGraphicsDevice::sVertexState& v = draw.vertices.front().state;
        const float a = draw.state.blend == FiGraphicsDevice::B_OnePlusOne ? 1 : v.alpha;
        const float keep = draw.state.blend == FiGraphicsDevice::B_AlphaPlusInvAlpha ? 1 - a
                           : draw.state.blend == FiGraphicsDevice::B_None            ? 0
                                                                                     : 1;
        const float take = draw.state.blend == FiGraphicsDevice::B_None ? 1 : a;
        c = {std::min(v.r * take + c.r * keep, 1.0f), std::min(v.g * take + c.g * keep, 1.0f),
             std::min(v.b * take + c.b * keep, 1.0f)};
    }
    return c;
}
