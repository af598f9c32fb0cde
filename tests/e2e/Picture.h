#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/utils/maths/Rect.h"

/// What was on the screen: the colour of each pixel, and its level, the brightest of its components.
class Picture {
public:
    struct sColour {
        uint8_t red = 0;
        uint8_t green = 0;
        uint8_t blue = 0;
    };

    /// Both give an empty picture for a file that is not complete.
    static Picture FromXWD(const std::string& file);
    static Picture FromBMP(const std::string& file);

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    uint8_t Level(int32_t x, int32_t y) const { return m_levels[y * m_width + x]; }
    sColour Colour(int32_t x, int32_t y) const { return m_colours[y * m_width + x]; }

    /// The number of pixels, in the whole picture or in a part of it, that are at least that bright.
    int32_t Count(uint8_t level) const { return Count(level, {0, 0, m_width, m_height}); }
    int32_t Count(uint8_t level, const FcRect<int32_t>& area) const;
    /// The number of pixels of a part of the picture whose colour passes the test.
    int32_t Count(const std::function<bool(sColour)>& test, const FcRect<int32_t>& area) const;
    /// The number of pixels that plainly differ from those of a picture of the same size.
    int32_t Difference(const Picture& other) const;

private:
    Picture() = default;
    /// From rows that begin with their blue, green and red bytes. `pitch` is negative when they run upwards.
    Picture(int32_t width, int32_t height, const char* top_row, int32_t pitch, int32_t pixel_size);

    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_levels;
    std::vector<sColour> m_colours;
};

/// The 32-bit number at that place in a file.
int32_t LittleEndianAt(const std::string& file, size_t offset);
