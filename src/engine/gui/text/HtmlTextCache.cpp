/*
 * Gathers characters into a run and draws it when the font or colour changes, the buffer is full
 * or a caller flushes.
 */
#include "engine/gui/text/HtmlTextCache.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/text/HtmlCharacter.h"
#include "engine/gui/text/TextWindow.h"

fcHtmlTextCache& fcHtmlTextCache::Instance() {
    static fcHtmlTextCache cache;
    return cache;
}

void fcHtmlTextCache::Reset() {
    m_p_window = nullptr;
    m_p_font = nullptr;
    m_length = 0;
}

void fcHtmlTextCache::Add(const fcHtmlCharacter& character, const FcRect<int>& clip) {
    // The offsets and clip are worked out only when the window changes, so a scrolled view or a
    // new clip needs a Reset first.
    if (m_p_window != character.Window()) {
        m_p_window = character.Window();
        const FcPoint<int> drawing_offset = m_p_window->GetDrawingOffset();
        m_canvas_to_screen = drawing_offset - m_p_window->ViewOffset();
        m_clip = FToFloat(clip + drawing_offset);
    }
    // The old run goes out before the font and colour are replaced, since Flush draws with the
    // stored ones. A full buffer is emptied here, which keeps the index below in range.
    if (m_p_font != character.Font() || m_colour != character.Colour() || m_length == kLongestRun) {
        Flush();
        m_p_font = character.Font();
        m_colour = character.Colour();
    }
    if (m_length == 0)
        m_start = FToFloat(FcPoint<int>(character.X(), character.Y() - character.Ascent()) + m_canvas_to_screen);
    m_characters[m_length++] = character.Character();
}

void fcHtmlTextCache::Flush() {
    if (m_length == 0)
        return;
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetColour(m_colour);
    graphics.DrawText(m_start, FcString(m_characters.data(), m_length), m_p_font, m_clip);
    m_length = 0;
}
