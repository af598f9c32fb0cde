#pragma once

#include <cstdint>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Divides its area into an upper and a lower pane, with a margin round them and a bar of the same width between.
class FcSplitterWindow : public FcWindow {
    ZELK_CLASS(FcSplitterWindow, FcWindow)

public:
    /// How an avatar should draw the bar. A game may use further values.
    enum eSplitterStyle : int32_t { kDefaultStyle };

    static constexpr uint32_t DefaultWidth() { return 7; }

    explicit FcSplitterWindow(eSplitterStyle style = kDefaultStyle) : m_style(style) {}
    FcSplitterWindow(FcWindowManager* manager, uint32_t width, eSplitterStyle style);
    /// The copy has no panes until its own SetSplit.
    FcSplitterWindow(const FcSplitterWindow& other);
    FcSplitterWindow& operator=(const FcSplitterWindow& other);
    ~FcSplitterWindow() override;

    std::unique_ptr<FcObject> Clone() const override;

    virtual void Set(FcWindow* parent, FcRect<int> rect, uint32_t split);
    /// Makes two new panes, of which the lower starts at that y of the canvas. Earlier ones stay as plain children.
    void SetSplit(uint32_t split);

    uint32_t Split() const { return m_split; }
    uint32_t Width() const { return m_width; }
    eSplitterStyle SplitterStyle() const { return m_style; }
    FcWindow* TopWindow() const { return FFind<FcWindow>(m_top_pane); }
    FcWindow* BottomWindow() const { return FFind<FcWindow>(m_bottom_pane); }

private:
    /// Returns its identifier.
    uint32_t AddPane(const FcRect<int>& rect);

    uint32_t m_width = DefaultWidth();
    uint32_t m_split = 0;
    eSplitterStyle m_style = kDefaultStyle;
    uint32_t m_top_pane = 0;
    uint32_t m_bottom_pane = 0;
};

/// Draws only the children.
class FcSplitterWindowAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcSplitterWindowAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;
};
