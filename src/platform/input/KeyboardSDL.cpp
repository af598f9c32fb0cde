/*
 * Turns SDL's key events into two separate things: typed characters, and the up or down state of
 * keys. TypedText keeps no state and works on what a key means in the user's layout, while OnEvent
 * goes by the key's place on the keyboard and records it in a latch. Poll then empties the latches
 * into the engine's state once a frame, and puts back the modifiers that belonged to each press it
 * shows.
 */
#include "platform/input/KeyboardSDL.h"

namespace {

// Pairs a physical position with an engine key, whatever the layout prints there: the key right of
// Tab is SDL_SCANCODE_Q, and so kKeyQ, even on a French keyboard where it types an A.
struct sKeyPlace {
    SDL_Scancode scancode;
    FeKey key;
};

// clang-format off
constexpr sKeyPlace kKeyPlaces[] = {
    {SDL_SCANCODE_ESCAPE, kKeyEscape}, {SDL_SCANCODE_1, kKey1}, {SDL_SCANCODE_2, kKey2}, {SDL_SCANCODE_3, kKey3},
    {SDL_SCANCODE_4, kKey4}, {SDL_SCANCODE_5, kKey5}, {SDL_SCANCODE_6, kKey6}, {SDL_SCANCODE_7, kKey7},
    {SDL_SCANCODE_8, kKey8}, {SDL_SCANCODE_9, kKey9}, {SDL_SCANCODE_0, kKey0}, {SDL_SCANCODE_A, kKeyA},
    {SDL_SCANCODE_B, kKeyB}, {SDL_SCANCODE_C, kKeyC}, {SDL_SCANCODE_D, kKeyD}, {SDL_SCANCODE_E, kKeyE},
    {SDL_SCANCODE_F, kKeyF}, {SDL_SCANCODE_G, kKeyG}, {SDL_SCANCODE_H, kKeyH}, {SDL_SCANCODE_I, kKeyI},
    {SDL_SCANCODE_J, kKeyJ}, {SDL_SCANCODE_K, kKeyK}, {SDL_SCANCODE_L, kKeyL}, {SDL_SCANCODE_M, kKeyM},
    {SDL_SCANCODE_N, kKeyN}, {SDL_SCANCODE_O, kKeyO}, {SDL_SCANCODE_P, kKeyP}, {SDL_SCANCODE_Q, kKeyQ},
    {SDL_SCANCODE_R, kKeyR}, {SDL_SCANCODE_S, kKeyS}, {SDL_SCANCODE_T, kKeyT}, {SDL_SCANCODE_U, kKeyU},
    {SDL_SCANCODE_V, kKeyV}, {SDL_SCANCODE_W, kKeyW}, {SDL_SCANCODE_X, kKeyX}, {SDL_SCANCODE_Y, kKeyY},
    {SDL_SCANCODE_Z, kKeyZ}, {SDL_SCANCODE_F1, kKeyF1}, {SDL_SCANCODE_F2, kKeyF2}, {SDL_SCANCODE_F3, kKeyF3},
    {SDL_SCANCODE_F4, kKeyF4}, {SDL_SCANCODE_F5, kKeyF5}, {SDL_SCANCODE_F6, kKeyF6}, {SDL_SCANCODE_F7, kKeyF7},
    {SDL_SCANCODE_F8, kKeyF8}, {SDL_SCANCODE_F9, kKeyF9}, {SDL_SCANCODE_F10, kKeyF10}, {SDL_SCANCODE_F11, kKeyF11},
    {SDL_SCANCODE_F12, kKeyF12}, {SDL_SCANCODE_F13, kKeyF13}, {SDL_SCANCODE_F14, kKeyF14}, {SDL_SCANCODE_F15, kKeyF15},
    {SDL_SCANCODE_KP_0, kKeyNumPad0}, {SDL_SCANCODE_KP_1, kKeyNumPad1}, {SDL_SCANCODE_KP_2, kKeyNumPad2},
    {SDL_SCANCODE_KP_3, kKeyNumPad3}, {SDL_SCANCODE_KP_4, kKeyNumPad4}, {SDL_SCANCODE_KP_5, kKeyNumPad5},
    {SDL_SCANCODE_KP_6, kKeyNumPad6}, {SDL_SCANCODE_KP_7, kKeyNumPad7}, {SDL_SCANCODE_KP_8, kKeyNumPad8},
    {SDL_SCANCODE_KP_9, kKeyNumPad9}, {SDL_SCANCODE_MINUS, kKeyMinus}, {SDL_SCANCODE_EQUALS, kKeyEquals},
    {SDL_SCANCODE_BACKSPACE, kKeyBackspace}, {SDL_SCANCODE_TAB, kKeyTab}, {SDL_SCANCODE_LEFTBRACKET, kKeyLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, kKeyRightBracket}, {SDL_SCANCODE_RETURN, kKeyReturn},
    {SDL_SCANCODE_SEMICOLON, kKeySemicolon}, {SDL_SCANCODE_APOSTROPHE, kKeyApostrophe},
    {SDL_SCANCODE_BACKSLASH, kKeyBackslash}, {SDL_SCANCODE_COMMA, kKeyComma}, {SDL_SCANCODE_SLASH, kKeySlash},
    {SDL_SCANCODE_SPACE, kKeySpace}, {SDL_SCANCODE_CAPSLOCK, kKeyCapslock},
    {SDL_SCANCODE_PRINTSCREEN, kKeyPrintScreen}, {SDL_SCANCODE_SCROLLLOCK, kKeyScrollLock},
    {SDL_SCANCODE_PAUSE, kKeyPause}, {SDL_SCANCODE_UP, kKeyUp}, {SDL_SCANCODE_DOWN, kKeyDown},
    {SDL_SCANCODE_LEFT, kKeyLeft}, {SDL_SCANCODE_RIGHT, kKeyRight}, {SDL_SCANCODE_HOME, kKeyHome},
    {SDL_SCANCODE_END, kKeyEnd}, {SDL_SCANCODE_PAGEUP, kKeyPageUp}, {SDL_SCANCODE_PAGEDOWN, kKeyPageDown},
    {SDL_SCANCODE_INSERT, kKeyInsert}, {SDL_SCANCODE_DELETE, kKeyDelete}, {SDL_SCANCODE_STOP, kKeyStop},
    {SDL_SCANCODE_GRAVE, kKeyBackquote}, {SDL_SCANCODE_PERIOD, kKeyDot}, {SDL_SCANCODE_LSHIFT, kKeyLeftShift},
    {SDL_SCANCODE_RSHIFT, kKeyRightShift}, {SDL_SCANCODE_LCTRL, kKeyLeftControl},
    {SDL_SCANCODE_RCTRL, kKeyRightControl}, {SDL_SCANCODE_LALT, kKeyLeftAlt}, {SDL_SCANCODE_RALT, kKeyRightAlt},
    {SDL_SCANCODE_LGUI, kKeyLeftWin}, {SDL_SCANCODE_RGUI, kKeyRightWin}, {SDL_SCANCODE_APPLICATION, kKeyAppMenu},
    {SDL_SCANCODE_NUMLOCKCLEAR, kKeyNumLock}, {SDL_SCANCODE_KP_MULTIPLY, kKeyNumPadStar},
    {SDL_SCANCODE_KP_PLUS, kKeyNumPadPlus}, {SDL_SCANCODE_KP_MINUS, kKeyNumPadMinus},
    {SDL_SCANCODE_KP_DIVIDE, kKeyNumPadSlash}, {SDL_SCANCODE_KP_PERIOD, kKeyNumPadDot},
    {SDL_SCANCODE_KP_ENTER, kKeyNumPadReturn}, {SDL_SCANCODE_KP_COMMA, kKeyNumPadComma},
    {SDL_SCANCODE_KP_EQUALS, kKeyNumPadEquals}, {SDL_SCANCODE_INTERNATIONAL1, kKeyUnderline},
    {SDL_SCANCODE_INTERNATIONAL2, kKeyKana}, {SDL_SCANCODE_INTERNATIONAL3, kKeyYen},
    {SDL_SCANCODE_INTERNATIONAL4, kKeyConvert}, {SDL_SCANCODE_INTERNATIONAL5, kKeyNoConvert},
    {SDL_SCANCODE_LANG5, kKeyKanji}, {SDL_SCANCODE_NONUSBACKSLASH, kKeyUnlabelled},
};
// clang-format on

/// The keys that edit text, for which SDL sends no text of its own.
std::string EditingCharacter(SDL_Keycode key) {
    // Both Return keys type the same carriage return, though the key table keeps them apart.
    switch (key) {
        case SDLK_BACKSPACE: return "\b";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "\r";
        case SDLK_ESCAPE: return "\x1b";
        default: return {};
    }
}

// Works byte by byte: ASCII is copied, and a two-byte character is folded into one. For é, 0xC3
// 0xA9, the lead shifted by six is 0x30C0, the payload adds 0x29, and the cast to char keeps the
// low byte, 0xE9. Longer sequences match neither case, so each of their bytes is skipped.
std::string Latin1FromUTF8(std::string_view text) {
    // The upper half of Latin-1 takes two bytes, 1100001x 10xxxxxx.
    constexpr uint8_t kLeadMask = 0xFE;
    constexpr uint8_t kLead = 0xC2;
    constexpr uint8_t kPayloadBits = 6;
    constexpr uint8_t kPayloadMask = 0x3F;

    std::string latin1;
    for (size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, which would make the bytes above 127 negative and let them
        // pass for ASCII.
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte <= INT8_MAX)
            latin1 += text[i];
        else if ((byte & kLeadMask) == kLead && i + 1 < text.size())
            latin1 += static_cast<char>(byte << kPayloadBits | (text[++i] & kPayloadMask));
    }
    return latin1;
}

}  // namespace

std::string fcKeyboardSDL::TypedText(const SDL_Event& event) {
    switch (event.type) {
        // SDL repeats this event while a key is held, so a held Backspace goes on deleting,
        // whereas the latch ignores the repeats.
        case SDL_KEYDOWN: return EditingCharacter(event.key.keysym.sym);
        case SDL_TEXTINPUT: return Latin1FromUTF8(event.text.text);
        default: return {};
    }
}

// Bit n stands for kModifierKeys[n], so left Control alone gives 1 << 2 = 4. This reads the state
// as of the latest event, not what the last poll showed.
uint32_t fcKeyboardSDL::HeldModifiers() const {
    uint32_t held = 0;
    for (size_t n = 0; n < kModifierKeys.size(); ++n)
        held |= m_keys[kModifierKeys[n]].IsHeld() ? 1u << n : 0u;
    return held;
}

void fcKeyboardSDL::OnEvent(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return;
    // Keys that the table lacks are ignored.
    const auto* place = std::ranges::find(kKeyPlaces, event.key.keysym.scancode, &sKeyPlace::scancode);
    if (place != std::end(kKeyPlaces))
        m_keys[place->key].Set(event.type == SDL_KEYDOWN, HeldModifiers());
}

// Each latch is polled exactly once, because a poll uses up the press it shows. The state needs
// room for kNumNamedKeys values.
void fcKeyboardSDL::Poll(std::span<int32_t> state) {
    std::ranges::transform(m_keys, state.begin(), &fcButtonLatch::Poll);
    // A key tapped between two polls shows with the modifiers that were held when it went down, even when they
    // are up again by the poll: else a quick Ctrl+key would read as the key alone.
    uint32_t with_presses = 0;
    // Latches that showed no new press give 0 here, so only the presses of this poll count.
    for (const fcButtonLatch& key : m_keys)
        with_presses |= key.PolledWord();
    // Say Control was seen down earlier, then C is tapped and both are released before the poll.
    // Control's latch gives up, but C's word is 4, so Control is shown as held for this one poll.
    // A modifier that already reads as down keeps its value, so its own fresh press is not lost.
    for (size_t n = 0; n < kModifierKeys.size(); ++n) {
        int32_t& value = state[kModifierKeys[n]];
        if ((with_presses & 1u << n) && !FiInputDevice::IsDown(value))
            value = FiInputDevice::kHeld;
    }
}
