/*
 * Holds the fixed name tables for keys, mouse objects and joystick objects, and hands them out as
 * spans. A name's position is its number, so an entry put in the middle renumbers all those after
 * it. The mapper also builds its text keys from these names in lower case, so a changed spelling
 * changes the key under which a text is looked up.
 */
#include "engine/frame/input/InputNames.h"

#include "engine/frame/input/InputCodes.h"

namespace {

// clang-format off
constexpr const char* kKeyNames[] = {
    "", "Escape", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "Minus", "Equals", "Backspace",
    "Tab", "Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "LeftBracket", "RightBracket", "Return",
    "A", "S", "D", "F", "G", "H", "J", "K", "L", "Semicolon", "Apostrophe", "Backquote",
    "LeftShift", "Backslash", "Z", "X", "C", "V", "B", "N", "M", "Comma", "Dot", "Slash", "RightShift",
    "LeftControl", "LeftAlt", "Space", "RightAlt", "RightControl", "Capslock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "NumLock", "ScrollLock", "Pause",
    "NumPadStar", "NumPad1", "NumPad2", "NumPad3", "NumPad4", "NumPad5",
    "NumPad6", "NumPad7", "NumPad8", "NumPad9", "NumPad0",
    "NumPadPlus", "NumPadMinus", "NumPadSlash", "NumPadDot", "NumPadReturn",
    "Up", "Down", "Left", "Right", "Home", "End", "PageUp", "PageDown",
    "Insert", "Delete", "LeftWin", "RightWin", "AppMenu",
    "F13", "F14", "F15", "NumPadComma",
    "Kana", "Convert", "NoConvert", "Yen", "NumPadEquals", "Circumflex", "At",
    "Colon", "Underline", "Kanji", "Stop", "Ax", "Unlabelled",
};

// Five axes come first, so "MouseButton1" is object 5 and its text key is
// "object_text_mousebutton1".
constexpr const char* kMouseObjectNames[] = {
    "MouseXAxis", "MouseYAxis", "MouseZAxis", "MouseAbsXAxis", "MouseAbsYAxis",
    "MouseButton1", "MouseButton2", "MouseButton3", "MouseButton4",
};

// Ten axes, then four directions for each of four POVs, then the buttons. "JoyPOV2Up" is therefore
// at 10 + 4 = 14, "JoyButton1" at 26 and "JoyButton32" at 57.
constexpr const char* kJoystickObjectNames[] = {
    "JoyXAxis", "JoyYAxis", "JoyZAxis", "JoyUAxis", "JoyVAxis",
    "JoyRXAxis", "JoyRYAxis", "JoyRZAxis", "JoyRUAxis", "JoyRVAxis",
    "JoyPOV1Up", "JoyPOV1Down", "JoyPOV1Left", "JoyPOV1Right",
    "JoyPOV2Up", "JoyPOV2Down", "JoyPOV2Left", "JoyPOV2Right",
    "JoyPOV3Up", "JoyPOV3Down", "JoyPOV3Left", "JoyPOV3Right",
    "JoyPOV4Up", "JoyPOV4Down", "JoyPOV4Left", "JoyPOV4Right",
    "JoyButton1", "JoyButton2", "JoyButton3", "JoyButton4", "JoyButton5", "JoyButton6", "JoyButton7",
    "JoyButton8", "JoyButton9", "JoyButton10", "JoyButton11", "JoyButton12", "JoyButton13", "JoyButton14",
    "JoyButton15", "JoyButton16", "JoyButton17", "JoyButton18", "JoyButton19", "JoyButton20", "JoyButton21",
    "JoyButton22", "JoyButton23", "JoyButton24", "JoyButton25", "JoyButton26", "JoyButton27", "JoyButton28",
    "JoyButton29", "JoyButton30", "JoyButton31", "JoyButton32",
};
// clang-format on

static_assert(std::size(kKeyNames) == kNumNamedKeys);
// The checks compare only the lengths. Two swapped names would still compile, and each would then
// stand for the other's object.
static_assert(std::size(kMouseObjectNames) == kNumMouseObjects);
static_assert(std::size(kJoystickObjectNames) == kNumJoystickObjects);

}  // namespace

// The span views a static table, so it stays valid for the whole run. Indexing it checks no range,
// so a caller has to compare a code with size() first.
std::span<const char* const> FKeyNames() {
    return kKeyNames;
}

std::span<const char* const> FMouseObjectNames() {
    return kMouseObjectNames;
}

std::span<const char* const> FJoystickObjectNames() {
    return kJoystickObjectNames;
}
