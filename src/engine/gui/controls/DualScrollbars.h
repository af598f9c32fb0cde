#pragma once

#include "engine/gui/controls/Scrollbar.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Scrolls a window both ways, with one bar on its right and one below it. It works only attached.
class FcDualScrollbars : public FiScrollbar {
    ZELK_CLASS(FcDualScrollbars, FcWindow)

public:
    /// Attaches to the window. `scale` multiplies the length of the buttons.
    explicit FcDualScrollbars(FcWindow* window = nullptr, float scale = 1);

    std::unique_ptr<FcObject> Clone() const override;

    const FcRect<int>& UpButtonRect() const { return Bar(kVertical).back_button; }
    const FcRect<int>& DownButtonRect() const { return Bar(kVertical).forward_button; }
    const FcRect<int>& VerticalScrollableArea() const { return Bar(kVertical).track; }
    const FcRect<int>& VerticalBubble() const { return Bar(kVertical).bubble; }

    const FcRect<int>& LeftButtonRect() const { return Bar(kHorizontal).back_button; }
    const FcRect<int>& RightButtonRect() const { return Bar(kHorizontal).forward_button; }
    const FcRect<int>& HorizontalScrollableArea() const { return Bar(kHorizontal).track; }
    const FcRect<int>& HorizontalBubble() const { return Bar(kHorizontal).bubble; }

private:
    void LayOutBeside(const FcPoint<int>& size) override;
};

/// Draws nothing, not even the children.
class FcDualScrollbarsAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcDualScrollbarsAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
