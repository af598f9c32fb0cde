/*
 * Decodes XWD and BMP images into a brightness level and a colour for each pixel, and counts
 * pixels in the result. Each reader works out where the top row starts and how far apart rows lie,
 * then lets the private constructor copy the pixels, so the picture does not need the file's bytes
 * afterwards. A file shorter than its header promises gives a picture of width 0, which lets a
 * caller keep trying while the file is still being written.
 */
#include "tests/e2e/Picture.h"

#include <algorithm>
#include <cstring>

#include <byteswap.h>

int32_t LittleEndianAt(const std::string& file, size_t offset) {
    int32_t number = 0;
    // A number that would run past the end reads as 0, so a cut-off header needs no check of its
    // own. The copy also copes with offsets that are not multiples of four, such as 10 and 18 in a
    // BMP.
    if (offset + sizeof number <= file.size())
        std::memcpy(&number, file.data() + offset, sizeof number);
    return number;
}

Picture Picture::FromXWD(const std::string& file) {
    enum Field { kHeaderSize = 0, kWidth = 4, kHeight = 5, kBitsPerPixel = 11, kPitch = 12, kColourCount = 19 };
    constexpr int32_t kColourSize = 12;
    // The header is a row of big-endian 32-bit words and Field counts words: kHeight, 5, is at
    // byte 20.
    const auto field = [&](Field index) -> int32_t { return bswap_32(LittleEndianAt(file, 4 * index)); };

    const int32_t pixels = field(kHeaderSize) + field(kColourCount) * kColourSize;
    if (std::ssize(file) < pixels + field(kHeight) * field(kPitch))
        return {};
    return {field(kWidth), field(kHeight), file.data() + pixels, field(kPitch), field(kBitsPerPixel) / 8};
}

Picture Picture::FromBMP(const std::string& file) {
    enum Offset { kPixels = 10, kWidth = 18, kHeight = 22, kBitsPerPixel = 28 };
    const int32_t width = LittleEndianAt(file, kWidth);
    const int32_t height = LittleEndianAt(file, kHeight);
    const int32_t pixel_size = uint16_t(LittleEndianAt(file, kBitsPerPixel)) / 8;
    // BMP rows are padded to four bytes: 5 pixels of 3 bytes take 15, so the pitch is 16.
    const int32_t pitch = (width * pixel_size + 3) / 4 * 4;

    const int32_t end = LittleEndianAt(file, kPixels) + height * pitch;
    if (pitch <= 0 || height <= 0 || std::ssize(file) < end)
        return {};
    // The rows are stored from the bottom up, so the top one is the last in the file and the pitch
    // leads backwards from it.
    return {width, height, file.data() + end - pitch, -pitch, pixel_size};
}

Picture::Picture(int32_t width, int32_t height, const char* top_row, int32_t pitch, int32_t pixel_size)
    : m_width(width), m_height(height), m_levels(width * height), m_colours(width * height) {
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const auto* pixel = reinterpret_cast<const uint8_t*>(top_row + y * pitch + x * pixel_size);
            m_levels[y * width + x] = std::max({pixel[0], pixel[1], pixel[2]});
            m_colours[y * width + x] = {pixel[2], pixel[1], pixel[0]};
        }
    }
}

int32_t Picture::Count(uint8_t level, const FcRect<int32_t>& area) const {
    int32_t count = 0;
    // The area is clipped at the bottom and the right only; its top and left must not be negative.
    for (int32_t y = area.top; y < std::min(area.bottom, m_height); ++y) {
        for (int32_t x = area.left; x < std::min(area.right, m_width); ++x)
            count += Level(x, y) >= level;
    }
    return count;
}

int32_t Picture::Count(const std::function<bool(sColour)>& test, const FcRect<int32_t>& area) const {
    int32_t count = 0;
    for (int32_t y = area.top; y < std::min(area.bottom, m_height); ++y) {
        for (int32_t x = area.left; x < std::min(area.right, m_width); ++x)
            count += test(Colour(x, y));
    }
    return count;
}

int32_t Picture::Difference(const Picture& other) const {
    constexpr int kPlainDifference = 8;
    int32_t count = 0;
    // Compares levels alone: a change of colour that keeps the brightest component does not count.
    for (size_t i = 0; i < std::min(m_levels.size(), other.m_levels.size()); ++i)
        count += std::abs(m_levels[i] - other.m_levels[i]) >= kPlainDifference;
    return count;
}
