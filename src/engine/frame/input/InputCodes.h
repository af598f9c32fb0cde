#pragma once

#include <cstdint>

// The numbers of everything a player can press or move, each counted within its own device.

/// The engine's key codes. They name places on a US keyboard, whatever the layout prints there.
// clang-format off
enum FeKey : uint32_t {
    kKeyNone,
    kKeyEscape, kKey1, kKey2, kKey3, kKey4, kKey5, kKey6, kKey7, kKey8, kKey9, kKey0,
    kKeyMinus, kKeyEquals, kKeyBackspace,
    kKeyTab, kKeyQ, kKeyW, kKeyE, kKeyR, kKeyT, kKeyY, kKeyU, kKeyI, kKeyO, kKeyP,
    kKeyLeftBracket, kKeyRightBracket, kKeyReturn,
    kKeyA, kKeyS, kKeyD, kKeyF, kKeyG, kKeyH, kKeyJ, kKeyK, kKeyL, kKeySemicolon, kKeyApostrophe, kKeyBackquote,
    kKeyLeftShift, kKeyBackslash, kKeyZ, kKeyX, kKeyC, kKeyV, kKeyB, kKeyN, kKeyM,
    kKeyComma, kKeyDot, kKeySlash, kKeyRightShift,
    kKeyLeftControl, kKeyLeftAlt, kKeySpace, kKeyRightAlt, kKeyRightControl, kKeyCapslock,
    kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10, kKeyF11, kKeyF12,
    kKeyPrintScreen, kKeyNumLock, kKeyScrollLock, kKeyPause,
    kKeyNumPadStar, kKeyNumPad1, kKeyNumPad2, kKeyNumPad3, kKeyNumPad4, kKeyNumPad5,
    kKeyNumPad6, kKeyNumPad7, kKeyNumPad8, kKeyNumPad9, kKeyNumPad0,
    kKeyNumPadPlus, kKeyNumPadMinus, kKeyNumPadSlash, kKeyNumPadDot, kKeyNumPadReturn,
    kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyPageUp, kKeyPageDown,
    kKeyInsert, kKeyDelete, kKeyLeftWin, kKeyRightWin, kKeyAppMenu,
    kKeyF13, kKeyF14, kKeyF15, kKeyNumPadComma,
    kKeyKana, kKeyConvert, kKeyNoConvert, kKeyYen, kKeyNumPadEquals, kKeyCircumflex, kKeyAt,
    kKeyColon, kKeyUnderline, kKeyKanji, kKeyStop, kKeyAx, kKeyUnlabelled,
    kNumNamedKeys,
};
// clang-format on

enum FeMouseObject : uint32_t {
    kMouseX,  ///< The first three are the movement since the previous poll; Z is the wheel.
    kMouseY,
    kMouseZ,
    kMouseAbsoluteX,  ///< The pointer's position, in pixels of the render target.
    kMouseAbsoluteY,
    kMouseButton1,  ///< Left.
    kMouseButton2,  ///< Right.
    kMouseButton3,  ///< Middle.
    kMouseButton4,
    kNumMouseObjects,
};

enum FeJoystickObject : uint32_t {
    kJoyX,
    kJoyY,
    kJoyZ,
    kJoyU,
    kJoyV,
    kJoyRX,
    kJoyRY,
    kJoyRZ,
    kJoyRU,
    kJoyRV,
    kJoyFirstHat,          ///< Four hats, each as the four buttons of FeHatDirection.
    kJoyFirstButton = 26,  ///< Thirty-two buttons.
    kNumJoystickObjects = 58,
};

enum FeHatDirection : uint32_t { kHatUp, kHatDown, kHatLeft, kHatRight, kNumHatDirections };

constexpr uint32_t kNumMouseMotionAxes = kMouseAbsoluteX;
constexpr uint32_t kNumJoystickAxes = kJoyFirstHat;
constexpr uint32_t kNumJoystickHats = (kJoyFirstButton - kJoyFirstHat) / uint32_t{kNumHatDirections};
constexpr uint32_t kNumJoystickButtons = kNumJoystickObjects - kJoyFirstButton;

/// The joystick object for one direction of a hat, counted from 0.
constexpr uint32_t FJoystickHat(uint32_t hat, uint32_t direction) {
    return kJoyFirstHat + hat * kNumHatDirections + direction;
}
