#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include <SDL.h>

#include "platform/input/ButtonLatch.h"

/// Follows SDL's key events, and shows them by the engine's key codes.
class fcKeyboardSDL {
public:
    /// The Latin-1 characters that an event types. Characters beyond Latin-1 are dropped.
    static std::string TypedText(const SDL_Event& event);

    void OnEvent(const SDL_Event& event);
    void Poll(std::span<int32_t> state);

private:
    /// The keys that the input mapper reads as modifiers; a press's word has a bit for each, in this order.
    static constexpr std::array<FeKey, 6> kModifierKeys = {kKeyLeftShift,    kKeyRightShift, kKeyLeftControl,
                                                           kKeyRightControl, kKeyLeftAlt,    kKeyRightAlt};

    uint32_t HeldModifiers() const;

    std::array<fcButtonLatch, kNumNamedKeys> m_keys;
};
