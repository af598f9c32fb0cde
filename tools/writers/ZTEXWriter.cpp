/*
 * Writes a texture as a header, a table of chunks and the chunk bodies. Each chunk starts again
 * from the full image and halves it level by level, storing either plain pixels or compressed
 * blocks of 4 by 4. The bodies gather in a writer of their own, whose size gives the offset for
 * each table entry.
 */
#include "tools/writers/ZTEXWriter.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr uint32_t kVersion = 1;
// The four letters and five numbers before the table. With two entries of 8 bytes, the first body
// starts at 40.
constexpr uint32_t kHeaderBytes = 24;
constexpr uint32_t kEntryBytes = 8;
constexpr uint32_t kChannels = 3;
constexpr uint32_t kBlockSide = 4;

using FtPixel = std::array<int, kChannels>;
using FtBlock = std::array<FtPixel, kBlockSide * kBlockSide>;

struct sImage {
    /// The edges repeat beyond the image.
    FtPixel At(uint32_t x, uint32_t y) const {
        const size_t at = (size_t{std::min(y, height - 1)} * width + std::min(x, width - 1)) * kChannels;
        return {pixels[at], pixels[at + 1], pixels[at + 2]};
    }

    uint32_t width = 0;
    uint32_t height = 0;
    FtBytes pixels;
};

sImage Halved(const sImage& image) {
    // An odd side rounds down and its last row or column is left out: 5 becomes 2, made from
    // pixels 0 to 3.
    sImage half{image.width / 2, image.height / 2};
    for (uint32_t y = 0; y < 2 * half.height; y += 2) {
        for (uint32_t x = 0; x < 2 * half.width; x += 2) {
            for (uint32_t c = 0; c < kChannels; ++c) {
                const int sum =
                    image.At(x, y)[c] + image.At(x + 1, y)[c] + image.At(x, y + 1)[c] + image.At(x + 1, y + 1)[c];
                // Adding 2 rounds to the nearest: a sum of 7 gives 2, not 1.
                half.pixels.push_back(static_cast<uint8_t>((sum + 2) / 4));
            }
        }
    }
    return half;
}

uint16_t To565(const FtPixel& pixel) {
    // Keeps the upper 5, 6 and 5 bits, so pixels that differ only in the lower bits become equal.
    return static_cast<uint16_t>((pixel[0] >> 3) << 11 | (pixel[1] >> 2) << 5 | pixel[2] >> 3);
}

/// How far `pixel` lies along the way from `from` to `to`, scaled by the square of that distance.
int Along(const FtPixel& from, const FtPixel& to, const FtPixel& pixel) {
    int sum = 0;
    for (uint32_t c = 0; c < kChannels; ++c)
        sum += (pixel[c] - from[c]) * (to[c] - from[c]);
    return sum;
}

/// The two pixels that differ most become the block's colours, and each pixel takes the nearest of four steps between.
void WriteBlock(FcByteWriter& out, const FtBlock& block) {
    FtPixel first = block[0];
    FtPixel second = block[0];
    for (const FtPixel& a : block) {
        for (const FtPixel& b : block) {
            // The greater colour must come first, or the block has three colours and a transparent one.
            if (To565(a) > To565(b) && Along(a, b, b) > Along(first, second, second)) {
                first = a;
                second = b;
            }
        }
    }

    // The format numbers the two end colours 0 and 1 and the steps between them 2 and 3, so steps
    // along the way need translating.
    constexpr uint32_t kChoiceByStep[] = {0, 2, 3, 1};
    // At least 1, as the distance is 0 in a block of one colour and is divided by below.
    const int span = std::max(Along(first, second, second), 1);
    uint32_t choices = 0;
    for (size_t i = 0; i < block.size(); ++i)
        choices |= kChoiceByStep[std::clamp((3 * Along(first, second, block[i]) + span / 2) / span, 0, 3)] << 2 * i;
    out.U16(To565(first)).U16(To565(second)).U32(choices);
}

FtBytes Compressed(const sImage& image) {
    FcByteWriter out(std::endian::little);
    for (uint32_t top = 0; top < image.height; top += kBlockSide) {
        for (uint32_t left = 0; left < image.width; left += kBlockSide) {
            FtBlock block;
            // Blocks at the right and bottom may reach past the image, where At repeats the edge.
            // This also fills levels smaller than a block.
            for (uint32_t i = 0; i < block.size(); ++i)
                block[i] = image.At(left + i % kBlockSide, top + i / kBlockSide);
            WriteBlock(out, block);
        }
    }
    return out.Bytes();
}

void WriteChunk(FcByteWriter& out, FeZTEXChunk kind, sImage level) {
    // A side of 1 halves to 0 and ends the loop, so 4 by 2 gives the levels 4 by 2 and 2 by 1.
    for (; level.width > 0 && level.height > 0; level = Halved(level)) {
        const FtBytes bytes = kind == FeZTEXChunk::DXT1 ? Compressed(level) : level.pixels;
        out.U32(static_cast<uint32_t>(bytes.size())).Raw(bytes);
    }
}

}  // namespace

FtBytes FWriteZTEX(uint32_t width, uint32_t height, std::span<const uint8_t> pixels,
                   std::initializer_list<FeZTEXChunk> chunks) {
    const auto entries = static_cast<uint32_t>(chunks.size());
    FcByteWriter file(std::endian::little);
    file.Text("ZTEX").U32(kVersion).U32(width).U32(height).U32(0).U32(entries);

    FcByteWriter body(std::endian::little);
    for (const FeZTEXChunk kind : chunks) {
        // The offset must be taken before WriteChunk makes the body grow.
        file.U32(static_cast<uint32_t>(kind))
            .U32(kHeaderBytes + entries * kEntryBytes + static_cast<uint32_t>(body.Size()));
        WriteChunk(body, kind, {width, height, FtBytes(pixels.begin(), pixels.end())});
    }
    return file.Raw(body.Bytes()).Bytes();
}
