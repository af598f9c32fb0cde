/*
 * Gathers keyboard, mouse and joystick input from SDL between frames and gives the engine one
 * state for each Update. WatchEvent passes events to OnEvent, which feeds the sources, and Update
 * polls those sources into m_keyboard, m_mouse and m_joystick. Initialise ends in Restore and
 * Terminate begins with Suspend, so starting and stopping share the code for going in and out of
 * use. While m_suspended is set, input events are dropped and Update gives false.
 */
#include "platform/input/InputDeviceSDL.h"

#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(fcInputDeviceSDL, StaticProperty("wheel_notch", &fcMouseSDL::m_wheel_notch));

bool fcInputDeviceSDL::Initialise(const void* window, bool windowed) {
    Terminate();
    Super::Initialise(window, windowed);
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        FDebugTraceEngine(kTraceFailure, "Cannot start SDL's input: %s\n", SDL_GetError());
        return false;
    }

    m_p_window = static_cast<SDL_Window*>(const_cast<void*>(window));
    if (m_p_window) {
        SDL_StartTextInput();
        SDL_ShowCursor(SDL_DISABLE);  // The engine draws its own.
    }
    FindJoysticks();
    SDL_AddEventWatch(WatchEvent, this);
    // Set before Restore, which does nothing without it.
    m_initialised = true;
    return Restore();
}

bool fcInputDeviceSDL::Terminate() {
    if (!m_initialised)
        return false;
    // Done while the joysticks are still open, so that their motors can be stopped.
    Suspend();
    m_initialised = false;

    // The watch goes before the joysticks close, and they close before the subsystem that serves
    // their handles quits.
    SDL_DelEventWatch(WatchEvent, this);
    for (auto& joystick : m_joystick_sources)
        joystick.reset();
    if (m_p_window)
        SDL_ShowCursor(SDL_ENABLE);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    return true;
}

// Releases go unseen from here on, so everything is let go of now.
bool fcInputDeviceSDL::Suspend() {
    m_suspended = true;
    m_mouse_source.Capture(false);
    m_keyboard = {};
    m_joystick = {};
    // Motion and buttons fall to zero, but the pointer stays where it was. This relies on the two
    // absolute coordinates being the fourth and fifth values.
    m_mouse = {0, 0, 0, m_mouse[kMouseAbsoluteX], m_mouse[kMouseAbsoluteY]};
    for (auto& joystick : m_joystick_sources) {
        if (joystick)
            joystick->Rest();
    }
    return m_initialised;
}

bool fcInputDeviceSDL::Restore() {
    // Only the first call after a Suspend renews the sources, so a repeated Restore loses no
    // presses. The new mouse source starts uncaptured, which agrees with SDL because Suspend has
    // released the capture.
    if (m_initialised && std::exchange(m_suspended, false)) {
        m_keyboard_source = {};
        m_mouse_source = fcMouseSDL(m_p_window);
    }
    return m_initialised;
}

bool fcInputDeviceSDL::Update() {
    if (m_suspended)
        return false;

    m_mouse_source.Capture(m_p_window && m_has_focus && !IsPointerShown());
    m_keyboard_source.Poll(m_keyboard);
    m_mouse_source.Poll(m_mouse);
    AccumulateMouseMotion();

    if (std::exchange(m_joysticks_changed, false))
        FindJoysticks();
    m_joystick = {};
    const sRumble rumble = MixEffects();
    for (uint32_t stick = 0; stick < kMaxJoysticks; ++stick) {
        if (auto& joystick = m_joystick_sources[stick]) {
            joystick->Poll(m_joystick[stick]);
            joystick->SetRumble(rumble);
        }
    }
    return true;
}

// Effects are shared by url and owned by the device. A map never moves its entries, so the pointer
// stays valid as long as the device lives.
void fcInputDeviceSDL::CreateForceFeedback(const FcString& url, FiForceFeedback** effect) {
    *effect = url.IsEmpty() ? nullptr : &m_effects.try_emplace(url, url).first->second;
}

bool fcInputDeviceSDL::HasJoystick() const {
    return std::ranges::any_of(m_joystick_sources, [](const auto& joystick) { return joystick.has_value(); });
}

int fcInputDeviceSDL::WatchEvent(void* device, SDL_Event* event) {
    // Input and window events come from the pump, on the game's thread. Other kinds may come from any thread.
    if (event->type == SDL_WINDOWEVENT || (event->type >= SDL_KEYDOWN && event->type <= SDL_JOYDEVICEREMOVED))
        static_cast<fcInputDeviceSDL*>(device)->OnEvent(*event);
    return 0;
}

// The mouse is given back at once when the window goes out of use, for the player is going elsewhere with it.
void fcInputDeviceSDL::OnWindowEvent(const SDL_WindowEvent& event) {
    if (!m_p_window || event.windowID != SDL_GetWindowID(m_p_window))
        return;
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            m_has_focus = false;
            m_mouse_source.Capture(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_has_focus = true; break;
        default: break;
    }
}

void fcInputDeviceSDL::OnEvent(const SDL_Event& event) {
    if (event.type == SDL_WINDOWEVENT)
        return OnWindowEvent(event.window);
    // Noted even while suspended, so that the first Update afterwards looks for what was plugged
    // in or out meanwhile.
    m_joysticks_changed |= event.type == SDL_JOYDEVICEADDED || event.type == SDL_JOYDEVICEREMOVED;
    if (m_suspended)
        return;

    for (const char character : fcKeyboardSDL::TypedText(event))
        PutKey(character);
    m_keyboard_source.OnEvent(event);
    m_mouse_source.OnEvent(event);
    for (auto& joystick : m_joystick_sources) {
        if (joystick)
            joystick->OnEvent(event);
    }
}

// Departed joysticks are closed first to free their slots, and the others never shift: when number
// 0 of two goes, number 1 stays 1 and the next arrival becomes 0.
void fcInputDeviceSDL::FindJoysticks() {
    for (auto& joystick : m_joystick_sources) {
        if (joystick && !joystick->IsAttached())
            joystick.reset();
    }
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        const auto vacancy = std::ranges::find_if(m_joystick_sources, [](const auto& joystick) { return !joystick; });
        if (vacancy == m_joystick_sources.end() || IsOpen(SDL_JoystickGetDeviceInstanceID(index)))
            continue;
        if (SDL_Joystick* handle = SDL_JoystickOpen(index))
            vacancy->emplace(handle);
    }
}

bool fcInputDeviceSDL::IsOpen(SDL_JoystickID id) const {
    return std::ranges::any_of(m_joystick_sources,
                               [=](const auto& joystick) { return joystick && joystick->ID() == id; });
}

sRumble fcInputDeviceSDL::MixEffects() const {
    sRumble mix;
    for (const auto& [url, effect] : m_effects) {
        // Strengths add up: two effects with a low of 0.25 each give 0.5.
        const sRumble rumble = effect.Rumble();
        mix = {mix.low + rumble.low, mix.high + rumble.high};
    }
    return mix;
}
