#pragma once

#include "engine/gui/controls/Scrollbar.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Scrolls a window left and right. Attached, it lies below the window.
class FcHorizontalScrollbar : public FiScrollbar {
    ZELK_CLASS(FcHorizontalScrollbar, FcWindow)

public:
    /// `scale` multiplies the length of the buttons.
    explicit FcHorizontalScrollbar(FcWindowManager* manager = nullptr, float scale = 1);
    /// Attaches to the window.
    FcHorizontalScrollbar(FcWindow* window, float scale);

    std::unique_ptr<FcObject> Clone() const override;

    /// For a free-standing scrollbar, once it has been placed: the bar fills the canvas.
    void SetWindowToScroll(FcWindow* window) override;

    /// The positive button is the one on the right.
    const FcRect<int>& PositiveButtonRect() const { return Bar(kHorizontal).forward_button; }
    const FcRect<int>& NegativeButtonRect() const { return Bar(kHorizontal).back_button; }
    const FcRect<int>& ScrollableArea() const { return Bar(kHorizontal).track; }
    const FcRect<int>& Bubble() const { return Bar(kHorizontal).bubble; }

private:
    void LayOutBeside(const FcPoint<int>& size) override;
    /// Like a vertical bar, this tests its positive button first.
    bool TestsForwardButtonFirst() const override { return true; }
};

/// Draws nothing, not even the children.
class FcHorizontalScrollbarAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcHorizontalScrollbarAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
