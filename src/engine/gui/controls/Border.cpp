/*
 * Slips a border between a window and its parent: the border takes over the window's parent and
 * its offset, moved back by the margin, and the window becomes the border's child at offset zero.
 */
#include "engine/gui/controls/Border.h"

#include "engine/gui/Errors.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcBorder);
ZELK_REGISTER(FcBorderAvatar);

FcBorder::FcBorder(FcWindow* window, uint32_t width) : FcWindow(window ? window->WindowManager() : nullptr) {
    AttachToWindow(window, width);
}

std::unique_ptr<FcObject> FcBorder::Clone() const {
    return std::make_unique<FcBorder>(*this);
}

bool FcBorder::AttachToWindow(FcWindow* window, uint32_t width) {
    SetParent(nullptr);
    m_width = width;
    if (!window) {
        ClearGeometry();
        return true;
    }

    const FcPoint<int> margin(static_cast<int32_t>(width), static_cast<int32_t>(width));
    const FcRect<int> inside = window->ViewAreaAtOrigin() + margin;
    // For a view area of 100 by 50 and width 7, the client area runs from (7, 7) to (107, 57) and
    // the border's view area from (0, 0) to (114, 64).
    SetViewArea({{}, inside.BottomRight() + margin});
    SetClientArea(inside);

    // Read before the window is handed over, because SetParent(this) replaces it.
    FcWindow* parent = window->ParentWindow();
    const bool placed = !parent || (SetParent(parent) && SetOffsetIntoParent(window->OffsetIntoParent() - margin));
    if (!placed || !window->SetParent(this))
        return FDebugFail(GUIError::kCannotAttachBorder);
    return window->SetOffsetIntoParent({});
}
