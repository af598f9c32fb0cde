#pragma once

#include <span>

// How scheme files spell keys and the objects of the mouse and the joysticks. Each list is indexed by the numbers of
// InputCodes.h. Key code 0 has an empty name.

std::span<const char* const> FKeyNames();
std::span<const char* const> FMouseObjectNames();
std::span<const char* const> FJoystickObjectNames();
