#pragma once

#include <array>
#include <optional>
#include <span>

#include <SDL.h>

#include "engine/utils/maths/Point.h"
#include "platform/input/ButtonLatch.h"

/// Follows SDL's mouse events.
class fcMouseSDL {
public:
    /// Starts with the pointer where it is now, and every button up. The window may be null.
    explicit fcMouseSDL(SDL_Window* window = nullptr);

    void OnEvent(const SDL_Event& event);
    void Poll(std::span<int32_t> state);

    /// Takes the mouse in relative mode, so that its movement never stops at an edge and no pointer shows, or gives
    /// it back. Meanwhile the pointer stays where it was, and it is shown there again.
    void Capture(bool captured);
    bool IsCaptured() const { return m_captured; }

    /// The movement that one notch of the wheel counts as. This much deflects an axis fully, and a find notices it.
    static inline int32_t m_wheel_notch = 120;

private:
    void OnButton(const SDL_MouseButtonEvent& event);
    FcPoint<int32_t> ToRenderTarget(FcPoint<int32_t> point) const;

    SDL_Window* m_p_window = nullptr;
    bool m_captured = false;
    FcPoint<int32_t> m_position;  ///< In the window; it stands still while the mouse is captured.
    /// Where a button went down since the last poll. The pointer is shown there first, so that a click in a slow
    /// frame lands on what it was aimed at.
    std::optional<FcPoint<int32_t>> m_press_position;
    std::array<int32_t, kNumMouseMotionAxes> m_motion{};
    std::array<fcButtonLatch, kNumMouseObjects - kMouseButton1> m_buttons;
};
