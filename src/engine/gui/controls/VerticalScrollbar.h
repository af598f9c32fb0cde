#pragma once

#include "engine/gui/controls/Scrollbar.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Scrolls a window up and down. Attached, it lies on the window's right and its buttons have no length.
class FcVerticalScrollbar : public FiScrollbar {
    ZELK_CLASS(FcVerticalScrollbar, FcWindow)

public:
    /// How an avatar should show a button or the bubble.
    enum ePartState : int32_t { kPartIdle, kPartHighlighted, kPartPressed };

    /// `scale` multiplies the length of the buttons.
    explicit FcVerticalScrollbar(FcWindowManager* manager = nullptr, float scale = 1);
    /// Attaches to the window.
    FcVerticalScrollbar(FcWindow* window, float scale);

    std::unique_ptr<FcObject> Clone() const override;

    /// For a free-standing scrollbar, once it has been placed: the bar fills the canvas.
    void SetWindowToScroll(FcWindow* window) override;
    uint32_t ButtonLength() const override { return Scaled(m_bar_width); }

    /// The positive button is the upper one.
    const FcRect<int>& PositiveButtonRect() const { return Bar(kVertical).back_button; }
    const FcRect<int>& NegativeButtonRect() const { return Bar(kVertical).forward_button; }
    const FcRect<int>& ScrollableArea() const { return Bar(kVertical).track; }
    const FcRect<int>& Bubble() const { return Bar(kVertical).bubble; }

    ePartState PositiveButtonState() const { return ButtonState(PositiveButtonRect()); }
    ePartState NegativeButtonState() const { return ButtonState(NegativeButtonRect()); }
    ePartState BubbleState() const;

    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;

private:
    void LayOutBeside(const FcPoint<int>& size) override;
    ePartState ButtonState(const FcRect<int>& button) const;
    bool IsCursorIn(const FcRect<int>& part) const;

    uint32_t m_bar_width = 0;
};

/// Draws nothing, not even the children.
class FcVerticalScrollbarAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcVerticalScrollbarAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
