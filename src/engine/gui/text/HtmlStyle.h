#pragma once

#include <cstdint>

#include "engine/utils/maths/Colour.h"

/// The amber of plain text, underlines and rules.
constexpr FcColour kHtmlBaseColour(1, 0.749f, 0);

/// Sets the graphics engine up for a page's text and lines: additive, and without depth.
void FPrepareForHtmlText();

/// Draws an underline or a rule, in screen pixels.
void FDrawHtmlLine(int32_t left, int32_t right, int32_t y);
