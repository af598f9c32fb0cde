/*
 * Adds up mouse motion and latches buttons between polls, and reports the pointer in the render
 * target's coordinates. OnEvent collects, and Poll hands over and resets what was collected. While
 * captured, m_position stands still and only the relative motion goes on.
 */
#include "platform/input/MouseSDL.h"

#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

/// In the engine's order.
constexpr std::array<uint8_t, 4> kButtons = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE, SDL_BUTTON_X1};

/// A dragged pointer may be outside the window, and is kept at the edge.
int32_t Rescale(int32_t coordinate, int32_t window_size, int64_t target_size) {
    // A size of zero would mean dividing by zero, so the coordinate is passed through. Otherwise
    // 900 in a window of 800, for a target of 400, is clamped to 799 and gives 799 * 400 / 800 =
    // 399, the last pixel.
    if (window_size <= 0 || target_size <= 0)
        return coordinate;
    return static_cast<int32_t>(std::clamp(coordinate, 0, window_size - 1) * target_size / window_size);
}

}  // namespace

fcMouseSDL::fcMouseSDL(SDL_Window* window) : m_p_window(window) {
    if (window)
        SDL_GetMouseState(&m_position.x, &m_position.y);
}

void fcMouseSDL::OnEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            if (!m_captured)
                m_position = {event.motion.x, event.motion.y};
            m_motion[kMouseX] += event.motion.xrel;
            m_motion[kMouseY] += event.motion.yrel;
            break;
        case SDL_MOUSEWHEEL: m_motion[kMouseZ] += event.wheel.y * m_wheel_notch; break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: OnButton(event.button); break;
        default: break;
    }
}

void fcMouseSDL::OnButton(const SDL_MouseButtonEvent& event) {
    // The place in the table is the engine's number: SDL's right button is 3, but becomes index 1
    // here.
    const auto* button = std::ranges::find(kButtons, event.button);
    if (button == kButtons.end())
        return;
    const bool pressed = event.type == SDL_MOUSEBUTTONDOWN;
    m_buttons[button - kButtons.begin()].Set(pressed);
    if (!m_captured)
        m_position = {event.x, event.y};
    // Keeps the place of the first press since the last poll, so that a quick click lands where it
    // was made even if the pointer has moved on.
    if (pressed && !m_press_position)
        m_press_position = m_position;
}

void fcMouseSDL::Capture(bool captured) {
    if (captured == m_captured)
        return;
    m_captured = captured;
    if (!m_p_window)
        return;
    // Where SDL cannot read the mouse relatively, the pointer still stands still for the engine.
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) != 0 && captured)
        FDebugTraceEngine(kTraceWarning, "The mouse cannot be read in relative mode: %s\n", SDL_GetError());
    // The position was frozen during the capture, so the pointer comes back where it disappeared.
    if (!captured)
        SDL_WarpMouseInWindow(m_p_window, m_position.x, m_position.y);
}

void fcMouseSDL::Poll(std::span<int32_t> state) {
    std::ranges::copy(std::exchange(m_motion, {}), state.begin());

    // The press position serves one poll only; the next reports the current position again.
    const FcPoint<int32_t> pointer = ToRenderTarget(std::exchange(m_press_position, {}).value_or(m_position));
    state[kMouseAbsoluteX] = pointer.x;
    state[kMouseAbsoluteY] = pointer.y;

    for (uint32_t button = 0; button < m_buttons.size(); ++button)
        state[kMouseButton1 + button] = FiInputDevice::IsDown(m_buttons[button].Poll());
}

// The graphics device stretches its render target over the whole window.
FcPoint<int32_t> fcMouseSDL::ToRenderTarget(FcPoint<int32_t> point) const {
    const FiGraphicsDevice* graphics = FiGraphicsDevice::Instance();
    // Until there is a render target to scale to, window coordinates are reported.
    if (!m_p_window || !graphics || !graphics->IsInitialised())
        return point;
    FcPoint<int32_t> window_size;
    SDL_GetWindowSize(m_p_window, &window_size.x, &window_size.y);
    return {Rescale(point.x, window_size.x, graphics->Width()), Rescale(point.y, window_size.y, graphics->Height())};
}
