#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers in text. Each function skips white space, reads a number with an optional sign, and moves `text`
// past it; where there is no number it gives nothing and leaves `text` alone. They ignore the locale and read
// decimal only, so "0x10" is 0 and "infection" is not a number.

/// Wraps modulo 2^32, so an unsigned value reads back with the same bits.
std::optional<int32_t> FTakeInt(std::string_view& text);

/// A value too large for the type gives infinity, and one too small 0.
std::optional<float> FTakeFloat(std::string_view& text);
std::optional<double> FTakeDouble(std::string_view& text);

constexpr bool FIsDigit(char character) {
    return character >= '0' && character <= '9';
}

/// A space, tab, line feed, vertical tab, form feed or carriage return.
constexpr bool FIsSpace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}
