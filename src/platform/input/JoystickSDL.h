#pragma once

#include <array>
#include <span>

#include <SDL.h>

#include "platform/input/ButtonLatch.h"
#include "platform/input/RumbleEffect.h"

/// An open joystick. Its axes, hats and buttons take the engine's numbers in the order SDL lists them.
class fcJoystickSDL {
public:
    /// Takes over the handle.
    explicit fcJoystickSDL(SDL_Joystick* handle) : m_p_handle(handle) {}
    ~fcJoystickSDL();
    fcJoystickSDL(const fcJoystickSDL&) = delete;
    fcJoystickSDL& operator=(const fcJoystickSDL&) = delete;

    SDL_JoystickID ID() const { return SDL_JoystickInstanceID(m_p_handle); }
    bool IsAttached() const { return SDL_JoystickGetAttached(m_p_handle); }

    void OnEvent(const SDL_Event& event);
    void Poll(std::span<int32_t> state);
    /// Forgets the presses that no poll has seen, and stops the motors.
    void Rest();

    /// Call this every frame: the motors stop by themselves soon after the last call.
    void SetRumble(const sRumble& rumble);

private:
    void SetButton(uint32_t button, bool held);
    void SetHat(uint32_t hat, uint8_t directions);

    SDL_Joystick* m_p_handle = nullptr;
    std::array<fcButtonLatch, kNumJoystickObjects> m_buttons;  ///< By object; those of the axes are unused.
};
