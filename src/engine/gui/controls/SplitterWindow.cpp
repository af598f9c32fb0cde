#include "engine/gui/controls/SplitterWindow.h"

ZELK_REGISTER(FcSplitterWindow);
ZELK_REGISTER(FcSplitterWindowAvatar);

FcSplitterWindow::FcSplitterWindow(FcWindowManager* manager, uint32_t width, eSplitterStyle style)
    : FcWindow(manager), m_width(width), m_style(style) {}

FcSplitterWindow::FcSplitterWindow(const FcSplitterWindow& other)
    : FcWindow(other), m_width(other.m_width), m_split(other.m_split), m_style(other.m_style) {}

FcSplitterWindow& FcSplitterWindow::operator=(const FcSplitterWindow& other) {
    FcWindow::operator=(other);
    m_width = other.m_width;
    m_split = other.m_split;
    m_style = other.m_style;
    return *this;
}

FcSplitterWindow::~FcSplitterWindow() {
    delete TopWindow();
    delete BottomWindow();
}

std::unique_ptr<FcObject> FcSplitterWindow::Clone() const {
    return std::make_unique<FcSplitterWindow>(*this);
}

void FcSplitterWindow::Set(FcWindow* parent, FcRect<int> rect, uint32_t split) {
    FcWindow::Set(parent, rect);
    SetSplit(split);
}

void FcSplitterWindow::SetSplit(uint32_t split) {
    m_split = split;
    const auto margin = static_cast<int32_t>(m_width);
    const FcRect<int> client(Canvas().left + margin, Canvas().top + margin, Canvas().right - margin,
                             Canvas().bottom - margin);
    SetClientArea(client);

    const int32_t lower_top = static_cast<int32_t>(split) - client.top;
    m_top_pane = AddPane({0, 0, client.Width(), lower_top - margin});
    m_bottom_pane = AddPane({0, lower_top, client.Width(), client.Height()});
}

uint32_t FcSplitterWindow::AddPane(const FcRect<int>& rect) {
    FcWindow* pane = Adopt(std::make_unique<FcWindow>(WindowManager()));
    pane->Set(this, rect);
    return pane->ID();
}
