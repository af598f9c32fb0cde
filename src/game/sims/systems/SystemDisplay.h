#pragma once

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/text/String.h"

class FcFont;

/// The pieces of the systems' line on the developers' panel: the name, labelled bars and text, each moving the
/// cursor along the line.
namespace nSystemDisplay {

/// A full bar, in pixels.
constexpr float kBarLength = 18;
/// From the start of the line to the first bar.
constexpr float kNameWidth = 250;
constexpr float kLabelWidth = 10;
constexpr float kBarGap = 20;
/// The bar's top and bottom below the line's top.
constexpr float kBarTop = 4;
constexpr float kBarBottom = 9;

inline const FcColour kWhite{1, 1, 1};
inline const FcColour kGreen{0, 1, 0};
inline const FcColour kRed{1, 0, 0};
inline const FcColour kGrey{0.5f, 0.5f, 0.5f};
inline const FcColour kBlue{0, 0, 1};
inline const FcColour kYellow{1, 1, 0};

/// The system's name in white, and the cursor moved to the bars.
void Name(const FcFont* font, FcPoint<float>& cursor, const FcString& name);
/// A label and, when the length is above 0, a bar of that length.
void Bar(const FcFont* font, FcPoint<float>& cursor, const char* label, const FcColour& colour, float length);
/// Text in white at the cursor, which stays where it is.
void Text(const FcFont* font, const FcPoint<float>& cursor, const FcString& text);

}  // namespace nSystemDisplay
