/*
 * Holds the items of one line and passes placing, link gathering and drawing on to them. Items
 * come in with their x set; EndLine may shift that x once the line is full, and SetYOffsets gives
 * the baseline later. Characters only reach the shared text cache when rendered, so Render has to
 * flush it at the end.
 */
#include "engine/gui/text/HtmlLine.h"

#include <algorithm>

#include "engine/gui/text/HtmlCharacter.h"
#include "engine/gui/text/HtmlStyle.h"
#include "engine/gui/text/HtmlTextCache.h"
#include "engine/gui/text/TextWindow.h"

namespace {

/// Null for anything else.
fcHtmlCharacter* AsCharacter(fcHtmlEntity* entity) {
    // The cast is unchecked: it relies on only fcHtmlCharacter having this kind.
    const bool is_character = entity && entity->Kind() == fcHtmlEntity::eKind::Character;
    return is_character ? static_cast<fcHtmlCharacter*>(entity) : nullptr;
}

}  // namespace

FcHtmlLine::FcHtmlLine(const FcHtmlLine& other)
    : m_p_window(other.m_p_window),
      m_y_offset(other.m_y_offset),
      m_centre(other.m_centre),
      m_horizontal_rule(other.m_horizontal_rule),
      m_ascent(other.m_ascent),
      m_descent(other.m_descent) {
    // The items are owned by unique pointers, so each is cloned. The clones keep the window of
    // their originals until SetWindow is called.
    for (const auto& entity : other.m_entities)
        Add(entity->Clone());
}

void FcHtmlLine::SetWindow(FcTextWindow* window) {
    m_p_window = window;
    for (const auto& entity : m_entities)
        entity->SetWindow(window);
}

char FcHtmlLine::LastCharacter() const {
    const fcHtmlCharacter* last = AsCharacter(LastHtmlEntity());
    return last ? last->Character() : '\0';
}

void FcHtmlLine::EndRun() {
    // The other kinds of item end the run themselves.
    if (fcHtmlCharacter* last = AsCharacter(LastHtmlEntity()))
        last->EndRunHere();
}

void FcHtmlLine::EndLine(int32_t width) {
    // The shift is added to the present x, so a second call would move the line again. Items of 30
    // and 20 in a width of 100 leave 50 spare and move by 25; a line that is too wide stays where
    // it is.
    if (!m_centre)
        return;
    int32_t spare = width;
    for (const auto& entity : m_entities)
        spare -= entity->Width();
    for (const auto& entity : m_entities)
        entity->SetX(entity->X() + std::max(spare, 0) / 2);
}

void FcHtmlLine::SetYOffsets(int32_t baseline) {
    m_y_offset = baseline;
    for (const auto& entity : m_entities)
        entity->SetY(baseline);
}

void FcHtmlLine::SetLineHeight(int32_t ascent, int32_t descent) {
    m_ascent = ascent;
    m_descent = descent;
}

void FcHtmlLine::SetHotspots(FcList<FcHotspot>& hotspots) const {
    for (const auto& entity : m_entities) {
        const fcHtmlCharacter* character = AsCharacter(entity.get());
        if (!character || character->Link().IsEmpty() || character->Area().IsEmpty())
            continue;
        // The list may already hold hotspots of earlier lines, so a link that wraps goes on in the
        // same hotspot.
        if (hotspots.IsEmpty() || hotspots.Tail().Link() != character->Link())
            hotspots.AddTail(FcHotspot(character->Link()));
        hotspots.Tail().AddLink(character->Area());
    }
}

void FcHtmlLine::Render(const FcRect<int>& clip, int32_t ascent) const {
    if (m_horizontal_rule)
        return RenderRule(clip);
    for (const auto& entity : m_entities)
        entity->Render(clip, ascent);
    // Otherwise the run could take in characters of the next line, and draw them after this one's.
    fcHtmlTextCache::Instance().Flush();
}

void FcHtmlLine::RenderRule(const FcRect<int>& clip) const {
    if (!m_p_window)
        return;
    const FcPoint<int> view = m_p_window->ViewOffset();
    // The rule lies midway between the top and bottom of the line: an ascent and descent of 2 put
    // it on the baseline, 10 and 2 put it 4 above.
    const int32_t y = m_y_offset - (m_ascent - m_descent) / 2 - view.y;
    if (y <= clip.top || y >= clip.bottom)
        return;

    const int32_t left = std::max(-view.x, clip.left);
    const int32_t right = std::min(m_p_window->Canvas().right - view.x, clip.right);
    const FcPoint<int> origin = m_p_window->GetDrawingOffset();
    FDrawHtmlLine(origin.x + left, origin.x + right, origin.y + y);
}
