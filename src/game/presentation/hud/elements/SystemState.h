#pragma once

#include <cstdint>

#include "engine/utils/text/String.h"

class iiShipSystem;

// How the corner panels show a ship system that does not work: an icon for why (off for want of power, out of
// action below zero hit points, or simply off line) and a word, both blinking once a second.

namespace SystemState {

/// Where a corner panel puts the parts of a system's row, in pixels: the icon and the words in from the panel's
/// near side, and each part down from the row's top.
struct sRowLayout {
    float icon_x = 16;
    float text_x = 36;  ///< Where a bar starts too.
    float icon_drop = 16;
    float word_drop = 15;  ///< A failure's word is centred on this height.
    float bar_drop = 10;
    float figure_drop = 17;  ///< The figure or word under a bar hangs from this height.
};
constexpr sRowLayout kRow;

constexpr uint32_t kOffline = 31;
constexpr uint32_t kUnderPowered = 63;
constexpr uint32_t kBelowZero = 65;

/// The icon of a system that does not work, by its flags.
uint32_t FailureSprite(const iiShipSystem& system);
/// Failures show in the second half of every second of game time.
bool IsBlinkOn();
/// The icon at (icon x, row top + kRow.icon_drop) and the word at (text x, row top + kRow.word_drop), aligned as
/// given, while the blink is on; a destroyed system says so, any other says it is off line.
void DrawFailure(const iiShipSystem& system, float icon_x, float row_top, float text_x, uint32_t horizontal);
/// The same with the icon and word chosen by the caller.
void DrawFailure(uint32_t sprite, const FcString& text, float icon_x, float row_top, float text_x, uint32_t horizontal);

}  // namespace SystemState
