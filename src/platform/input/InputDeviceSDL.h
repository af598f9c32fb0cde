#pragma once

#include <array>
#include <map>
#include <optional>

#include "engine/frame/input/InputDevice.h"
#include "platform/input/JoystickSDL.h"
#include "platform/input/KeyboardSDL.h"
#include "platform/input/MouseSDL.h"

/// The input device on SDL, "sdlinput.fcInputDeviceSDL". The host pumps and drains SDL's event queue, and this
/// device watches the events go in. Joysticks may come and go at any time; each keeps its number while it is
/// plugged in. While the game shows no pointer and its window has the focus, the mouse is read in relative mode.
class fcInputDeviceSDL : public FiInputDevice {
    ZELK_CLASS(fcInputDeviceSDL, FiInputDevice)

public:
    ~fcInputDeviceSDL() override { fcInputDeviceSDL::Terminate(); }

    /// The window is an SDL_Window, or null.
    bool Initialise(const void* window, bool windowed) override;
    bool Suspend() override;
    bool Restore() override;
    bool Terminate() override;
    bool Update() override;
    void CreateForceFeedback(const FcString& url, FiForceFeedback** effect) override;
    bool HasJoystick() const override;

protected:
    void OnPointerShown() override { m_mouse_source.Capture(false); }

private:
    static int WatchEvent(void* device, SDL_Event* event);
    void OnEvent(const SDL_Event& event);
    void OnWindowEvent(const SDL_WindowEvent& event);

    /// Closes the joysticks that have gone, and opens the new ones.
    void FindJoysticks();
    bool IsOpen(SDL_JoystickID id) const;
    sRumble MixEffects() const;

    SDL_Window* m_p_window = nullptr;
    /// Until the window says otherwise, since not every desktop tells a new window that it has the focus.
    bool m_has_focus = true;
    fcKeyboardSDL m_keyboard_source;
    fcMouseSDL m_mouse_source;
    std::array<std::optional<fcJoystickSDL>, kMaxJoysticks> m_joystick_sources;
    bool m_joysticks_changed = false;
    std::map<FcString, fcRumbleEffect> m_effects;  ///< By url.
};
