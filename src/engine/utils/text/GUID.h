#pragma once

#include <array>
#include <cstdint>

class FcString;

/// A 128-bit identifier.
struct FcGUID {
    uint32_t data1 = 0;
    uint16_t data2 = 0;
    uint16_t data3 = 0;
    std::array<uint8_t, 8> data4{};

    /// In hexadecimal, each field and byte without leading zeros.
    FcString String() const;

    bool operator==(const FcGUID&) const = default;
};
