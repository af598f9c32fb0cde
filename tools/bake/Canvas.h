#pragma once

#include <concepts>
#include <cstdint>
#include <vector>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Point.h"
#include "tools/writers/ByteWriter.h"

/// A square image that is being painted. A pixel may go beyond white until the image is written. Places on it run
/// from (0, 0) at the top left to (1, 1).
class FcCanvas {
public:
    explicit FcCanvas(int32_t size = 1, const FcColour& colour = {});

    int32_t Size() const { return m_size; }
    /// Pixels beyond an edge wrap round, so that what is painted tiles.
    FcColour& At(int32_t x, int32_t y) { return m_pixels[Wrapped(y) * m_size + Wrapped(x)]; }

    /// Calls `paint` with each pixel and the place of its centre.
    void Paint(std::invocable<FcColour&, FcPoint<float>> auto paint) {
        const float pixel = 1 / float(m_size);
        for (int32_t y = 0; y < m_size; ++y) {
            for (int32_t x = 0; x < m_size; ++x)
                paint(m_pixels[y * m_size + x], {(float(x) + 0.5f) * pixel, (float(y) + 0.5f) * pixel});
        }
    }

    /// The image as a ".ztc" file.
    FtBytes Bytes() const;

private:
    int32_t Wrapped(int32_t coordinate) const { return (coordinate % m_size + m_size) % m_size; }

    int32_t m_size = 0;
    std::vector<FcColour> m_pixels;
};

/// Rises smoothly from 0 at `from` to 1 at `to`, whichever of the two is greater.
float FSmoothStep(float from, float to, float value);

/// Cloud-like values about 0.5, with features one unit across and `octaves` - 1 ever finer layers.
float FNoise(FcVector place, int octaves);
