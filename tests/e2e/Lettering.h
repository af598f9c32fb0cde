#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/utils/maths/Rect.h"
#include "tests/e2e/Picture.h"

/// The pixels that a text should have in one of the sample fonts. Text that is blurred, mirrored or drawn from the
/// wrong part of the font's page does not match them.
class Lettering {
public:
    /// `font` is a name in "content/fonts". `extra_kern` is the pixels that the drawing adds between characters, as
    /// the HUD does for its fonts. Text of a fixed pitch, as the HUD's smallest, gives every character the advance
    /// of the `pitch` letter and the extra kern.
    Lettering(const std::string& font, const std::string& text, int32_t extra_kern = 0, char pitch = 0);

    /// Whether there is a place where all the ink is clearly brighter than all the gaps in it.
    bool IsIn(const Picture& picture) const { return Find(picture).has_value(); }
    /// The first such place, reading from the top, whose left and top edges lie in the area: its left is where the
    /// text's pen starts, its top the highest row compared, and its right just past the last column compared. None
    /// where the text is not there.
    std::optional<FcRect<int32_t>> Find(const Picture& picture) const;
    std::optional<FcRect<int32_t>> Find(const Picture& picture, const FcRect<int32_t>& area) const;

    /// The dots of ink, which tells a fuller glyph from one that matches inside it.
    size_t Ink() const;

private:
    struct Dot {
        int32_t x = 0;
        int32_t y = 0;
        bool is_ink = false;
    };

    bool IsAt(const Picture& picture, int32_t left, int32_t top) const;

    std::vector<Dot> m_dots;
};
