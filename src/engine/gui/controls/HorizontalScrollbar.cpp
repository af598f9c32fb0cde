#include "engine/gui/controls/HorizontalScrollbar.h"

ZELK_REGISTER(FcHorizontalScrollbar);
ZELK_REGISTER(FcHorizontalScrollbarAvatar);

FcHorizontalScrollbar::FcHorizontalScrollbar(FcWindowManager* manager, float scale)
    : FiScrollbar(manager, scale, {kHorizontal}) {}

FcHorizontalScrollbar::FcHorizontalScrollbar(FcWindow* window, float scale)
    : FcHorizontalScrollbar(window ? window->WindowManager() : nullptr, scale) {
    AttachToWindow(window);
}

std::unique_ptr<FcObject> FcHorizontalScrollbar::Clone() const {
    return std::make_unique<FcHorizontalScrollbar>(*this);
}

void FcHorizontalScrollbar::LayOutBeside(const FcPoint<int>& size) {
    LayOutBar(kHorizontal, {0, size.y, size.x, size.y + kAttachedBarThickness}, kTrackGap);
}

void FcHorizontalScrollbar::SetWindowToScroll(FcWindow* window) {
    FiScrollbar::SetWindowToScroll(window);
    if (!window)
        return;
    if (Canvas().Width() < 2 * Canvas().Height())
        LayOutButtonsOnly(kHorizontal, Canvas());
    else
        LayOutBar(kHorizontal, Canvas(), kTrackGap);
}
