/*
 * Turns one SDL joystick into the engine's numbered state values, and drives its motors. Events
 * and Poll's own reading of SDL both go through SetButton and SetHat into the same latches, which
 * ignore a press they already hold, so nothing counts twice. Axes bypass the latches and are read
 * afresh at each Poll.
 */
#include "platform/input/JoystickSDL.h"

#include "engine/utils/maths/Truncate.h"

namespace {

/// By FeHatDirection.
constexpr uint8_t kHatBits[kNumHatDirections] = {SDL_HAT_UP, SDL_HAT_DOWN, SDL_HAT_LEFT, SDL_HAT_RIGHT};

// Has to outlast a frame: each Update renews the rumble, and a gap of more than a quarter of a
// second lets the motors stop.
constexpr uint32_t kRumbleMilliseconds = 250;

uint16_t MotorLevel(float fraction) {
    return FTruncate<uint16_t>(fraction * UINT16_MAX);
}

}  // namespace

fcJoystickSDL::~fcJoystickSDL() {
    SDL_JoystickClose(m_p_handle);
}

void fcJoystickSDL::OnEvent(const SDL_Event& event) {
    if ((event.type == SDL_JOYBUTTONDOWN || event.type == SDL_JOYBUTTONUP) && event.jbutton.which == ID())
        SetButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN);
    else if (event.type == SDL_JOYHATMOTION && event.jhat.which == ID())
        SetHat(event.jhat.hat, event.jhat.value);
}

void fcJoystickSDL::Poll(std::span<int32_t> state) {
    const int axes = std::min<int>(SDL_JoystickNumAxes(m_p_handle), kNumJoystickAxes);
    // The product comes before the division, which in whole numbers would otherwise leave only -1,
    // 0 or 1.
    for (int axis = 0; axis < axes; ++axis)
        state[axis] = SDL_JoystickGetAxis(m_p_handle, axis) * FiInputDevice::kFullDeflection / SDL_JOYSTICK_AXIS_MAX;

    // Events catch the short presses, and this whatever was already held when the device last started listening.
    for (int hat = 0; hat < SDL_JoystickNumHats(m_p_handle); ++hat)
        SetHat(hat, SDL_JoystickGetHat(m_p_handle, hat));
    for (int button = 0; button < SDL_JoystickNumButtons(m_p_handle); ++button)
        SetButton(button, SDL_JoystickGetButton(m_p_handle, button));

    for (uint32_t object = kJoyFirstHat; object < kNumJoystickObjects; ++object)
        state[object] = FiInputDevice::IsDown(m_buttons[object].Poll());
}

void fcJoystickSDL::Rest() {
    m_buttons = {};
    SetRumble({});
}

void fcJoystickSDL::SetRumble(const sRumble& rumble) {
    if (SDL_JoystickHasRumble(m_p_handle))
        SDL_JoystickRumble(m_p_handle, MotorLevel(rumble.low), MotorLevel(rumble.high), kRumbleMilliseconds);
}

void fcJoystickSDL::SetButton(uint32_t button, bool held) {
    if (button < kNumJoystickButtons)
        m_buttons[kJoyFirstButton + button].Set(held);
}

void fcJoystickSDL::SetHat(uint32_t hat, uint8_t directions) {
    // A diagonal holds two latches at once: up and right arrive together as 1 | 2 = 3. A hat
    // beyond the engine's count is ignored.
    for (uint32_t direction = 0; hat < kNumJoystickHats && direction < kNumHatDirections; ++direction)
        m_buttons[FJoystickHat(hat, direction)].Set(directions & kHatBits[direction]);
}
