#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Rect.h"

class FcFont;
class FcTextWindow;
class fcHtmlCharacter;

/// Gathers neighbouring characters of one font and colour into a run, which is drawn with a single call. Only the
/// first character's place counts: the others follow it by the font's own advances. All windows share one cache.
class fcHtmlTextCache {
public:
    static fcHtmlTextCache& Instance();

    /// Forgets the run, and the window that it was in.
    void Reset();
    /// Draws the run first if the character cannot join it. The character must have a window and a font.
    void Add(const fcHtmlCharacter& character, const FcRect<int>& clip);
    /// Draws the run, if there is one, and empties it.
    void Flush();

private:
    static constexpr uint32_t kLongestRun = 255;

    const FcTextWindow* m_p_window = nullptr;
    FcPoint<int> m_canvas_to_screen;
    FcRect<float> m_clip;  ///< On the screen, as is the start.
    FcPoint<float> m_start;
    const FcFont* m_p_font = nullptr;
    FcColour m_colour;
    std::array<char, kLongestRun> m_characters{};
    uint32_t m_length = 0;
};
