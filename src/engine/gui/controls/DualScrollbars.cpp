/*
 * Gives the shared scrollbar code two bars and lays them out along the right and bottom edges of
 * the attached window.
 */
#include "engine/gui/controls/DualScrollbars.h"

ZELK_REGISTER(FcDualScrollbars);
ZELK_REGISTER(FcDualScrollbarsAvatar);

FcDualScrollbars::FcDualScrollbars(FcWindow* window, float scale)
    : FiScrollbar(window ? window->WindowManager() : nullptr, scale, {kVertical, kHorizontal}) {
    AttachToWindow(window);
}

std::unique_ptr<FcObject> FcDualScrollbars::Clone() const {
    return std::make_unique<FcDualScrollbars>(*this);
}

void FcDualScrollbars::LayOutBeside(const FcPoint<int>& size) {
    // Both bars stop a button's length short of the corner that they share.
    const FcPoint<int> corner = size + FcPoint<int>(kAttachedBarThickness, kAttachedBarThickness);
    const auto button = static_cast<int32_t>(ButtonLength());
    // Were the bars 10 thick and the buttons 15 long, a 200 by 100 window would have its corner at
    // 210, 110, the vertical bar ending at 95 and the horizontal one at 195.
    LayOutBar(kVertical, {size.x, 0, corner.x, corner.y - button}, kTrackGap);
    LayOutBar(kHorizontal, {0, size.y, corner.x - button, corner.y}, kTrackGap);
}
