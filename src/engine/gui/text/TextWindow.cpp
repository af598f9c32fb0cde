/*
 * Creates, copies and fills text windows, and draws their paragraphs through the avatar. Setting a
 * window places it before loading the page, because centred lines are measured against the canvas.
 */
#include "engine/gui/text/TextWindow.h"

ZELK_REGISTER(FcTextWindow);
ZELK_REGISTER(FcTextWindowAvatar);

namespace {

constexpr float kScrollAcceleration = 5000;

}  // namespace

FcTextWindow::FcTextWindow(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
    SetPixelAcceleration(kScrollAcceleration);
}

// Paragraphs and hotspots are left out, as is the focus pointer, which would point into the other
// window's list.
FcTextWindow::FcTextWindow(const FcTextWindow& other)
    : FcWindow(other), m_document(other.m_document), m_font_stack(other.m_font_stack) {}

FcTextWindow& FcTextWindow::operator=(const FcTextWindow& other) {
    if (this == &other)
        return *this;
    FcWindow::operator=(other);
    m_parser = other.m_parser;
    m_document = other.m_document;
    m_paragraphs = other.m_paragraphs;
    m_hotspots = other.m_hotspots;
    m_focused_zelk_tag = other.m_focused_zelk_tag;
    m_history = other.m_history;
    m_back_positions = other.m_back_positions;
    m_font_stack = other.m_font_stack;
    m_link_stack = other.m_link_stack;
    m_pen_x = other.m_pen_x;

    // The copied items still refer to the other window, whose offsets they would be drawn with.
    for (FcHtmlParagraph& paragraph : m_paragraphs)
        paragraph.SetWindow(this);
    // The old focus pointed into the list just replaced. The copied hotspots may also carry a
    // selection, which is cleared to match.
    m_p_focused_hotspot = nullptr;
    DeselectAllHotspots();
    return *this;
}

std::unique_ptr<FcObject> FcTextWindow::Clone() const {
    return std::make_unique<FcTextWindow>(*this);
}

bool FcTextWindow::Set(FcWindow* parent, const FcRect<int>& rect, const FcString& html) {
    if (!FcWindow::Set(parent, rect))
        return false;
    SetText(html);
    return true;
}

bool FcTextWindow::SetResource(FcWindow* parent, const FcRect<int>& rect, const FcString& request) {
    if (!FcWindow::Set(parent, rect))
        return false;
    SetTextResource(request);
    return true;
}

void FcTextWindow::SetFont(const FcString& request) {
    FcWindow::SetFont(request);
    // Each character holds its own font entry, so a new font shows only after a new layout, which
    // also returns to the top.
    Initialise();
}

void FcTextWindowAvatar::Draw() {
    DrawChildren();
    const FcTextWindow* window = FCast<FcTextWindow>(Window());
    if (!window || !window->Visible())
        return;
    // Each paragraph resets the text cache, so the current view offset is picked up on every draw.
    for (const FcHtmlParagraph& paragraph : window->Paragraphs())
        paragraph.Render(VisibleRect(), window->ViewOffset());
}
