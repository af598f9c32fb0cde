#include "engine/gui/controls/VerticalScrollbar.h"

ZELK_REGISTER(FcVerticalScrollbar);
ZELK_REGISTER(FcVerticalScrollbarAvatar);

FcVerticalScrollbar::FcVerticalScrollbar(FcWindowManager* manager, float scale)
    : FiScrollbar(manager, scale, {kVertical}) {}

FcVerticalScrollbar::FcVerticalScrollbar(FcWindow* window, float scale)
    : FcVerticalScrollbar(window ? window->WindowManager() : nullptr, scale) {
    AttachToWindow(window);
}

std::unique_ptr<FcObject> FcVerticalScrollbar::Clone() const {
    return std::make_unique<FcVerticalScrollbar>(*this);
}

void FcVerticalScrollbar::LayOutBeside(const FcPoint<int>& size) {
    LayOutBar(kVertical, {size.x, 0, size.x + kAttachedBarThickness, size.y}, 0);
}

void FcVerticalScrollbar::SetWindowToScroll(FcWindow* window) {
    FiScrollbar::SetWindowToScroll(window);
    if (!window)
        return;
    m_bar_width = static_cast<uint32_t>(Canvas().Width());
    if (Canvas().Height() < 2 * int64_t{ButtonLength()})
        LayOutButtonsOnly(kVertical, Canvas());
    else
        LayOutBar(kVertical, Canvas(), 0);
}

bool FcVerticalScrollbar::OnLeftMouseDown() {
    SetSelected(true);
    return FiScrollbar::OnLeftMouseDown();
}

bool FcVerticalScrollbar::OnLeftMouseUp() {
    SetSelected(false);
    return FiScrollbar::OnLeftMouseUp();
}

FcVerticalScrollbar::ePartState FcVerticalScrollbar::ButtonState(const FcRect<int>& button) const {
    if (IsDragging() || !IsCursorIn(button))
        return kPartIdle;
    if (Selected())
        return kPartPressed;
    return Focused() ? kPartHighlighted : kPartIdle;
}

FcVerticalScrollbar::ePartState FcVerticalScrollbar::BubbleState() const {
    if (IsDragging())
        return kPartPressed;
    return Focused() && IsCursorIn(Bubble()) ? kPartHighlighted : kPartIdle;
}

bool FcVerticalScrollbar::IsCursorIn(const FcRect<int>& part) const {
    const std::optional<FcPoint<int>> point = CursorOnBars();
    return point && part.Contains(*point);
}
