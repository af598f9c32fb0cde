/*
 * Collects items into lines, then stacks the lines and draws those in view. Each added character
 * or image can raise the ascent and descent that the lines share, so FitToBaseline must come after
 * the last Add and before SetHotspots or Render, which use the items' y. There is a last line from
 * the start, which the Add methods rely on.
 */
#include "engine/gui/text/HtmlParagraph.h"

#include <algorithm>

#include "engine/gui/text/CacheFlush.h"
#include "engine/gui/text/HtmlCharacter.h"
#include "engine/gui/text/HtmlImage.h"
#include "engine/gui/text/HtmlStyle.h"
#include "engine/gui/text/HtmlTextCache.h"
#include "engine/gui/text/TextWindow.h"

FcHtmlParagraph::FcHtmlParagraph(FcTextWindow* window) : m_p_window(window) {
    m_lines.AddTail(FcHtmlLine(window));
}

void FcHtmlParagraph::SetWindow(FcTextWindow* window) {
    m_p_window = window;
    for (FcHtmlLine& line : m_lines)
        line.SetWindow(window);
}

void FcHtmlParagraph::Add(std::unique_ptr<fcHtmlCharacter> character) {
    // The height is read first, because the move leaves the pointer null.
    MakeRoom(character->Ascent(), character->Descent());
    LastLine().Add(std::move(character));
}

void FcHtmlParagraph::Add(std::unique_ptr<fcHtmlImage> image) {
    MakeRoom(image->Ascent(), image->Descent());
    LastLine().Add(std::move(image));
}

// A flush takes no part in the height of the lines.
void FcHtmlParagraph::Add(std::unique_ptr<fcCacheFlush> flush) {
    LastLine().Add(std::move(flush));
}

void FcHtmlParagraph::MakeRoom(int32_t ascent, int32_t descent) {
    m_max_ascent = std::max(m_max_ascent, ascent);
    m_max_descent = std::max(m_max_descent, descent);
}

void FcHtmlParagraph::EndLine() {
    if (m_p_window)
        LastLine().EndLine(m_p_window->Canvas().Width());
    m_lines.AddTail(FcHtmlLine(m_p_window)).SetCentre(m_centre);
}

bool FcHtmlParagraph::Empty() const {
    return std::ranges::all_of(m_lines,
                               [](const FcHtmlLine& line) { return line.Empty() && !line.IsHorizontalRule(); });
}

// The flag is only acted on when a line ends, so lines already ended do not move.
void FcHtmlParagraph::SetCentre(bool centre) {
    m_centre = centre;
    for (FcHtmlLine& line : m_lines)
        line.SetCentre(centre);
}

// From top 0, with an ascent of 10 and a descent of 3, the baselines are 10 and 24. Two such lines
// and a gap of 10 return 38.
int32_t FcHtmlParagraph::FitToBaseline(int32_t top) {
    int32_t y = top;
    for (FcHtmlLine& line : m_lines) {
        // The empty line left by a final EndLine takes no room, but one between others does. A
        // rule has no items either, so it needs a line after it to be placed.
        if (&line == &LastLine() && line.Empty())
            break;
        const int32_t ascent = line.IsHorizontalRule() ? FcHtmlLine::HorizontalRuleAscent() : m_max_ascent;
        const int32_t descent = line.IsHorizontalRule() ? FcHtmlLine::HorizontalRuleDescent() : m_max_descent;
        line.SetLineHeight(ascent, descent);
        line.SetYOffsets(y + ascent);
        y += ascent + descent + kLineSpacing;
    }
    return y + m_gap;
}

void FcHtmlParagraph::SetHotspots(FcList<FcHotspot>& hotspots) const {
    for (const FcHtmlLine& line : m_lines)
        line.SetHotspots(hotspots);
}

void FcHtmlParagraph::Render(const FcRect<int>& clip, const FcPoint<int>& view_offset) const {
    FPrepareForHtmlText();
    // The cache keeps a window's offsets and clip until it is reset, and these change as the view
    // scrolls.
    fcHtmlTextCache::Instance().Reset();

    const FcRect<int> shown = clip + view_offset;
    for (const FcHtmlLine& line : m_lines) {
        // Baselines increase down the list, so no later line can show either.
        if (line.YOffset() - m_max_ascent > shown.bottom)
            break;
        if (line.YOffset() + m_max_descent >= shown.top)
            line.Render(clip, m_max_ascent);
    }
}
