/*
 * Encodes RGB pixels as an ILBM image. Each row is split into 24 bit planes, and each plane's row
 * is compressed on its own, so no run crosses from one to the next.
 */
#include "tools/writers/ILBMWriter.h"

#include <algorithm>

namespace {

constexpr size_t kBytesPerPixel = 3;
constexpr uint8_t kPlanes = 24;
constexpr uint8_t kNoMask = 0;
constexpr uint8_t kByteRun1 = 1;
constexpr size_t kLongestRun = 128;

/// One bit of each pixel of a row, in whole 16-bit words.
FtBytes PlaneRow(std::span<const uint8_t> row, size_t plane) {
    const size_t width = row.size() / kBytesPerPixel;
    // Rounded up to whole words: 17 pixels take 4 bytes. The unused bits stay 0.
    FtBytes bits((width + 15) / 16 * 2);
    for (size_t x = 0; x < width; ++x) {
        // Planes go from red's lowest bit, plane 0, to blue's highest, plane 23. The leftmost
        // pixel lands in a byte's top bit.
        if (row[x * kBytesPerPixel + plane / 8] >> plane % 8 & 1)
            bits[x / 8] |= 0x80 >> x % 8;
    }
    return bits;
}

void WriteRuns(FcByteWriter& writer, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const std::span<const uint8_t> window = bytes.first(std::min(bytes.size(), kLongestRun));
        // Counts the bytes before the first equal pair, or the whole window if there is none. Zero
        // means the window opens with a repeat, which is then at least 2 long.
        size_t length = std::adjacent_find(window.begin(), window.end()) - window.begin();
        if (length > 0) {
            writer.U8(static_cast<uint8_t>(length - 1)).Raw(window.first(length));
        } else {
            length = std::ranges::find_if(window, [&](uint8_t byte) { return byte != window[0]; }) - window.begin();
            // A repeat's count is stored as a negative byte. The bytes 1, 2, 2, 2 become 0, 1 and
            // then 254, 2.
            writer.U8(static_cast<uint8_t>(1 - length)).U8(window[0]);
        }
        bytes = bytes.subspan(length);
    }
}

}  // namespace

FtBytes FWriteILBM(uint16_t width, uint16_t height, std::span<const uint8_t> pixels) {
    FcByteWriter writer;
    writer.BeginForm("ILBM").BeginChunk("BMHD");
    writer.U16(width).U16(height).U16(0).U16(0);         // The size and the origin.
    writer.U8(kPlanes).U8(kNoMask).U8(kByteRun1).U8(0);  // The last is padding.
    writer.U16(0).U8(1).U8(1).U16(width).U16(height);    // The transparent colour, a pixel's shape and the page.
    writer.EndChunk().BeginChunk("BODY");

    const size_t row_size = width * kBytesPerPixel;
    for (size_t y = 0; y < height; ++y) {
        for (size_t plane = 0; plane < kPlanes; ++plane)
            WriteRuns(writer, PlaneRow(pixels.subspan(y * row_size, row_size), plane));
    }
    return writer.EndChunk().EndChunk().Bytes();
}

FtBytes FWritePlainILBM(uint16_t width, uint16_t height, uint8_t red, uint8_t green, uint8_t blue) {
    FcByteWriter pixels;
    // Widened first, since the product of two 16-bit values can overflow an int.
    for (size_t count = size_t{width} * height; count > 0; --count)
        pixels.U8(red).U8(green).U8(blue);
    return FWriteILBM(width, height, pixels.Bytes());
}
