#pragma once

#include <cstdint>
#include <optional>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// A value that moves in steps between two limits, shown by a thumb on a horizontal track. The player drags the
/// thumb, presses on the track to step towards the pointer, or uses the left and right commands.
///
/// With a single position the thumb stays at the left end. Without a positive step, nothing moves the value.
class FcSliderControl : public FcWindow {
    ZELK_CLASS(FcSliderControl, FcWindow)

public:
    /// The track leaves this much of the canvas free at each end.
    static constexpr int32_t m_scrollable_canvas_offset = 3;
    static constexpr float m_minimum_thumb_width = 5;

    explicit FcSliderControl(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    /// The limits may come in either order. The upper one is rounded to a whole number of steps from the lower.
    bool Set(FcWindow* parent, const FcRect<int>& rect, float limit_a, float limit_b, float step);

    float Value() const { return m_value; }
    /// Stores the value as it is, even between steps or beyond the limits.
    void SetValue(float value) { m_value = value; }

    bool OnControlFocusLeft() override;
    bool OnControlFocusRight() override;
    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;
    bool OnLeftMouseDownHeld() override;

    // For avatars. Positions are the x of the thumb's centre on the canvas.

    FcRect<int> Thumb() const;
    FcRect<int> ScrollableCanvas() const;
    /// The number of positions, both limits included.
    uint32_t NumSteps() const;
    /// The position that the value is on, from 0.
    uint32_t StepNumber() const;
    float ThumbLength() const;
    float InitialGap() const { return ThumbLength() * 0.5f; }
    float PositionOfNthStep(uint32_t step) const;
    float CurrentPosition() const { return PositionOfNthStep(StepNumber()); }

private:
    /// How things stood when the thumb was grabbed.
    struct sDrag {
        int32_t cursor_x = 0;
        float value = 0;
    };

    bool CanMove() const { return NumSteps() > 1; }
    /// How far the thumb can travel, in pixels.
    float FreeLength() const;
    float Clamped(float value) const;
    std::optional<FcPoint<int>> CursorOnTrack() const;
    void StepTowards(int32_t x);
    void Drag();

    std::optional<sDrag> m_drag;
    float m_minimum = 0;
    float m_maximum = 1;
    float m_step = 0.1f;
    float m_value = 0;
};

/// Draws a blue track and a red thumb, then the children.
class FcSliderControlAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcSliderControlAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override;
};
