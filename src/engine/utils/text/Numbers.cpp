/*
 * Reads signed numbers from the front of a text view. SplitSign removes blanks and the sign, the
 * digits are converted without them, and the sign is applied last. The caller's view is assigned
 * only after success, so a failed read can be followed by another attempt on the same text.
 */
#include "engine/utils/text/Numbers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <string>

namespace {

struct sSignedText {
    bool negative = false;
    std::string_view digits;  ///< Everything after the sign.
};

sSignedText SplitSign(std::string_view text) {
    while (!text.empty() && FIsSpace(text.front()))
        text.remove_prefix(1);
    const bool negative = text.starts_with('-');
    return {negative, text.substr(negative || text.starts_with('+') ? 1 : 0)};
}

/// `from_chars` does not say which way a number was out of range.
template <typename Real>
Real SaturatedValue(std::string_view number) {
    static const locale_t plain_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    const std::string terminated(number);
    if constexpr (std::is_same_v<Real, float>)
        return strtof_l(terminated.c_str(), nullptr, plain_locale);
    else
        return strtod_l(terminated.c_str(), nullptr, plain_locale);
}

template <typename Real>
std::optional<Real> TakeReal(std::string_view& text) {
    const auto [negative, digits] = SplitSign(text);
    // `from_chars` would itself accept a minus sign, "inf" and "nan", so "--1" and "nan" are
    // stopped here.
    if (digits.empty() || !(FIsDigit(digits.front()) || digits.front() == '.'))
        return std::nullopt;

    Real value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::invalid_argument)
        return std::nullopt;

    const size_t length = stop - digits.data();
    // `from_chars` leaves `value` unmodified in this case but still marks where the number ends:
    // 1e999 becomes infinity.
    if (error == std::errc::result_out_of_range)
        value = SaturatedValue<Real>(digits.substr(0, length));
    text = digits.substr(length);
    return negative ? -value : value;
}

}  // namespace

std::optional<int32_t> FTakeInt(std::string_view& text) {
    auto [negative, digits] = SplitSign(text);
    if (digits.empty() || !FIsDigit(digits.front()))
        return std::nullopt;

    uint32_t value = 0;
    for (; !digits.empty() && FIsDigit(digits.front()); digits.remove_prefix(1))
        value = value * 10 + (digits.front() - '0');
    text = digits;
    // Unsigned arithmetic wraps where signed overflow would be undefined: "4294967295" gives -1,
    // and "-5" is 0 - 5 = 4294967291, the bits of -5.
    return static_cast<int32_t>(negative ? 0 - value : value);
}

std::optional<float> FTakeFloat(std::string_view& text) {
    return TakeReal<float>(text);
}

std::optional<double> FTakeDouble(std::string_view& text) {
    return TakeReal<double>(text);
}
