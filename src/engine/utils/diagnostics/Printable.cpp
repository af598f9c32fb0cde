#include "engine/utils/diagnostics/Printable.h"

#include <algorithm>

namespace {

/// Stands in a line for a character that would act rather than show.
constexpr char kUnprintable = '?';

constexpr unsigned char kFirstShown = 0x20;
constexpr unsigned char kDelete = 0x7F;
/// The first character after the C1 controls: the no-break space.
constexpr unsigned char kFirstShownAbove = 0xA0;

}  // namespace

bool FIsControlCharacter(unsigned char c) {
    return c < kFirstShown || (c >= kDelete && c < kFirstShownAbove);
}

void FDebugMakePrintable(std::span<char> text) {
    std::ranges::replace_if(
        text, [](char c) { return FIsControlCharacter(static_cast<unsigned char>(c)); }, kUnprintable);
}
