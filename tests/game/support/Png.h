/*
 * Builds a whole PNG in memory and writes it out in one go. WritePng turns the pixels into rows,
 * wraps them as a zlib stream of stored blocks, and hands header, data and end marker to PngChunk,
 * which frames each with its length and CRC.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// Pictures for a person to look at: an RGB image as a PNG file, its image data stored without compression.

inline uint32_t PngCrc(const uint8_t* bytes, size_t count, uint32_t crc = 0xFFFFFFFF) {
    // Returns the register without the final inversion, which PngChunk applies with its XOR. Bits
    // go lowest first, hence the reflected polynomial.
    for (size_t i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return crc;
}

inline void PngPutWord(std::vector<uint8_t>& out, uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(word >> shift));
}

inline void PngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PngPutWord(png, uint32_t(data.size()));
    // The CRC covers the type and the data but not the length, so those two are gathered first.
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    PngPutWord(png, PngCrc(body.data(), body.size()) ^ 0xFFFFFFFF);
}

/// An RGB picture as a PNG whose image data is stored without compression.
inline void WritePng(const std::string& path, const std::vector<uint32_t>& pixels, uint32_t width, uint32_t height) {
    std::vector<uint8_t> raw;
    for (uint32_t y = 0; y < height; ++y) {
        // Every row starts with its filter type, 0 for unfiltered.
        raw.push_back(0);
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t p = pixels[y * width + x];
            raw.insert(raw.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    }
    std::vector<uint8_t> z = {0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block's length has 16 bits: 70000 bytes make blocks of 65535 and 4465, the second
    // with the final flag set.
    for (size_t at = 0; at < raw.size(); at += 65535) {
        const auto count = uint16_t(std::min<size_t>(65535, raw.size() - at));
        z.push_back(at + count == raw.size() ? 1 : 0);
        z.insert(z.end(), {uint8_t(count), uint8_t(count >> 8), uint8_t(~count), uint8_t(~count >> 8)});
        z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + count));
    }
    PngPutWord(z, (b << 16) | a);

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PngPutWord(header, width);
    PngPutWord(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});
    PngChunk(png, "IHDR", header);
    PngChunk(png, "IDAT", z);
    PngChunk(png, "IEND", {});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), long(png.size()));
}
