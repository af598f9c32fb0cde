/*
 * Turns the bytes of one texture level into 0xAARRGGBB words. FDecodeTexels() picks the path by
 * format: DecodeAll() unpacks single pixels by their channel masks, and DecodeBlocks() expands
 * DXT1 by way of a palette for each block. The bytes are read without a length check, so the
 * caller must supply as many as FTexelBytes() says.
 */
#include "platform/direct3d/opengl/Texels.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

static_assert(std::endian::native == std::endian::little, "Texels are read as native words");

constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kBlockSide = 4;

/// Sixteen DXT1 texels: two 565 colours, then two bits a texel that choose among them and their blends.
struct sBlock {
    uint16_t first;
    uint16_t second;
    uint32_t choices;
};

/// Widens a channel of 4 to 8 bits by repeating its top bits, so that full stays full.
constexpr uint32_t Widen(uint32_t pixel, uint32_t mask) {
    const int bits = std::popcount(mask);
    // Moves the channel to the top of 8 bits. The 5-bit value 10101 becomes 10101000, and the line
    // below fills the gap with its top three bits, giving 10101101.
    const uint32_t value = ((pixel & mask) >> std::countr_zero(mask)) << (8 - bits);
    return value | value >> bits;
}

template <const DDPIXELFORMAT& kFormat>
constexpr uint32_t Decode(uint32_t pixel) {
    // A mask of 0 must not reach Widen(), where it would lead to a shift by 32 bits, which is
    // undefined.
    const uint32_t alpha = kFormat.alpha_mask ? Widen(pixel, kFormat.alpha_mask) << 24 : kOpaque;
    return alpha | Widen(pixel, kFormat.red_mask) << 16 | Widen(pixel, kFormat.green_mask) << 8 |
           Widen(pixel, kFormat.blue_mask);
}

template <const DDPIXELFORMAT& kFormat>
void DecodeAll(const uint8_t* bytes, std::span<uint32_t> texels) {
    for (uint32_t& texel : texels) {
        // A 16-bit pixel fills only the low half, so the rest has to be 0. Bytes 34 12 give
        // 0x1234.
        uint32_t pixel = 0;
        std::memcpy(&pixel, bytes, kFormat.bit_count / 8);
        bytes += kFormat.bit_count / 8;
        texel = Decode<kFormat>(pixel);
    }
}

// Mixes each colour channel by weight, rounding down, and makes alpha full: 255 and 0 in parts 2
// and 1 give 170.
uint32_t Blend(uint32_t a, uint32_t a_parts, uint32_t b, uint32_t b_parts) {
    uint32_t blend = kOpaque;
    for (const int shift : {0, 8, 16})
        blend |= ((a >> shift & 0xFF) * a_parts + (b >> shift & 0xFF) * b_parts) / (a_parts + b_parts) << shift;
    return blend;
}

std::array<uint32_t, 4> Palette(const sBlock& block) {
    const uint32_t first = Decode<kFormat565>(block.first);
    const uint32_t second = Decode<kFormat565>(block.second);
    // The order of the raw 565 words selects the mode. Above, all four entries are opaque; equal
    // or below, the third is the midpoint and the fourth is transparent black.
    if (block.first > block.second)
        return {first, second, Blend(first, 2, second, 1), Blend(first, 1, second, 2)};
    return {first, second, Blend(first, 1, second, 1), 0};
}

void DecodeBlocks(const uint8_t* bytes, uint32_t width, uint32_t height, std::span<uint32_t> texels) {
    for (uint32_t top = 0; top < height; top += kBlockSide) {
        for (uint32_t left = 0; left < width; left += kBlockSide, bytes += sizeof(sBlock)) {
            sBlock block;
            std::memcpy(&block, bytes, sizeof block);
            const auto palette = Palette(block);
            // A block at the edge may reach past the level, and only the texels inside are
            // written. At width 6 the second block gives two columns, yet all its bytes are
            // consumed.
            for (uint32_t y = 0; y < std::min(kBlockSide, height - top); ++y) {
                for (uint32_t x = 0; x < std::min(kBlockSide, width - left); ++x)
                    texels[size_t{top + y} * width + left + x] = palette[block.choices >> 2 * (y * kBlockSide + x) & 3];
            }
        }
    }
}

}  // namespace

size_t FTexelBytes(const DDPIXELFORMAT& format, uint32_t width, uint32_t height) {
    // Rounds up to whole blocks: a side of 5 takes 2, and a side of 1 still takes 1.
    const auto blocks = [](size_t side) { return (side + kBlockSide - 1) / kBlockSide; };
    if (format == kFormatDXT1)
        return blocks(width) * blocks(height) * sizeof(sBlock);
    return size_t{width} * height * (format.bit_count / 8);
}

std::vector<uint32_t> FDecodeTexels(const DDPIXELFORMAT& format, uint32_t width, uint32_t height,
                                    std::span<const uint8_t> bytes) {
    std::vector<uint32_t> texels(size_t{width} * height);
    // The last branch takes every format not named before it, so callers must have checked the
    // format, as fcTextureGL::Create() does.
    if (format == kFormatDXT1)
        DecodeBlocks(bytes.data(), width, height, texels);
    else if (format == kFormat555)
        DecodeAll<kFormat555>(bytes.data(), texels);
    else if (format == kFormat565)
        DecodeAll<kFormat565>(bytes.data(), texels);
    else if (format == kFormatX888)
        DecodeAll<kFormatX888>(bytes.data(), texels);
    else if (format == kFormat4444)
        DecodeAll<kFormat4444>(bytes.data(), texels);
    else
        DecodeAll<kFormat8888>(bytes.data(), texels);
    return texels;
}
