#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

class iiShipSystem;

// How the corner panels show a ship system that does not work: an icon for why (off for want of power, out of
// action below zero hit points, or simply off line) and a word, both blinking once a second.

namespace SystemState {

constexpr uint32_t kOffline = 31;
constexpr uint32_t kUnderPowered = 63;
constexpr uint32_t kBelowZero = 65;

/// The icon of a system that does not work, by its flags.
uint32_t FailureSprite(const iiShipSystem& system);
/// Failures show in the second half of every second of game time.
bool IsBlinkOn();
/// The icon at (icon x, row top + 16) and the word at (text x, row top + 15), aligned as given, while the blink
/// is on; a destroyed system says so, any other says it is off line.
void DrawFailure(const iiShipSystem& system, float icon_x, float row_top, float text_x, uint32_t horizontal);
/// The same with the icon and word chosen by the caller.
void DrawFailure(uint32_t sprite, const FcString& text, float icon_x, float row_top, float text_x, uint32_t horizontal);

}  // namespace SystemState
