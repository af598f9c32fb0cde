#include "engine/utils/diagnostics/Printable.h"

#include <algorithm>
#include <string>

namespace {

/// Stands in a line for a character that would act rather than show.
constexpr char kUnprintable = '?';

bool IsControl(unsigned char c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

}  // namespace

FcString FDebugPrintable(const FcString& text) {
    std::string printable(text.View());
    std::ranges::replace_if(printable, IsControl, kUnprintable);
    return FcString(printable);
}
