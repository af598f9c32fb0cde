#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/writers/ByteWriter.h"

/// The contents of a star system's ".map" file: a big-endian count, the little-endian 360-byte records, and the
/// big-endian link table of the Lagrange points. Payload bytes are set by their offset in the record, as the
/// game reads them.
struct FcSystemWriter {
    struct sBody {
        uint8_t kind = 0;
        std::string name;
        std::array<double, 3> position{};
        std::array<float, 4> orientation{1, 0, 0, 0};  ///< w, x, y, z.
        uint16_t parent = 0;
        /// By offset within the record, from 308 on.
        std::map<uint32_t, uint8_t> u8;
        std::map<uint32_t, uint32_t> u32;
        std::map<uint32_t, float> f32;
    };

    FtBytes Bytes() const;

    std::vector<sBody> bodies;
    std::map<uint32_t, std::string> links;  ///< Link texts by record number.
};
