#pragma once

#include <cstdint>
#include <optional>

#include "engine/gui/windows/Window.h"

/// What the three kinds of scrollbar share. A scrollbar moves another window's view over its canvas, with one bar or
/// two. A bar has a button at each end, and between them a track with a bubble that shows where the view is.
///
/// An attached scrollbar takes the window's place in the tree, holds it as its child and lays its bars beside it. A
/// free-standing one is placed like any window and is all bar. The class registry does not know this base.
class FiScrollbar : public FcWindow {
public:
    enum eAxis : uint32_t { kVertical, kHorizontal };

    static constexpr int32_t kAttachedBarThickness = 10;

    /// The length of a button before scaling, on all but a vertical scrollbar.
    static constexpr uint32_t ScrollbarDecoratorWidth() { return 9; }

    /// The window must have a parent. Null empties the scrollbar's areas.
    bool AttachToWindow(FcWindow* window);
    virtual void SetWindowToScroll(FcWindow* window);
    /// Null once that window has been deleted.
    FcWindow* WindowToScroll() const;
    virtual uint32_t ButtonLength() const { return Scaled(ScrollbarDecoratorWidth()); }

    void Update() override;
    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;
    bool OnLeftMouseDownHeld() override;

protected:
    /// The rectangles are on the scrollbar's canvas.
    struct sBar {
        eAxis axis = kVertical;
        FcRect<int> back_button;  ///< Scrolls up or left.
        FcRect<int> forward_button;
        FcRect<int> track;
        FcRect<int> bubble;
    };

    /// The space between a button and the track, on all but a vertical scrollbar.
    static constexpr int32_t kTrackGap = 7;

    FiScrollbar(FcWindowManager* manager, float scale, std::initializer_list<eAxis> axes);

    /// Lays the bars out beside a window of that size.
    virtual void LayOutBeside(const FcPoint<int>& size) = 0;
    /// Where the two buttons of a bar meet, a press goes to the one tested first.
    virtual bool TestsForwardButtonFirst() const { return false; }
    /// Divides an area into two buttons of ButtonLength, and a track that keeps `gap` away from both.
    void LayOutBar(eAxis axis, const FcRect<int>& area, int32_t gap);
    /// For an area too short for that: two buttons of half its length, and no track.
    void LayOutButtonsOnly(eAxis axis, const FcRect<int>& area);
    void UpdateBubble();

    const sBar& Bar(eAxis axis) const;
    bool IsDragging() const { return m_drag.has_value(); }
    uint32_t Scaled(uint32_t length) const;
    /// The cursor on the canvas, unless it is over some other window.
    std::optional<FcPoint<int>> CursorOnBars() const;

private:
    struct sDrag {
        eAxis axis = kVertical;
        FcPoint<int> cursor;  ///< At the last step.
    };

    /// The scrolled window as it was when the bubbles were last placed.
    struct sShownView {
        bool operator==(const sShownView&) const = default;

        FcRect<int> canvas;
        FcRect<int> view_area;
    };

    sBar& EditBar(eAxis axis);

    /// These two return whether the point was on a button or a bubble.
    bool PressButton(FcWindow& window, const FcPoint<int>& point);
    bool GrabBubble(const FcPoint<int>& point);
    void PressTrack(FcWindow& window, const FcPoint<int>& point);
    void Drag(FcWindow& window);

    FcArray<sBar> m_bars;
    std::optional<sDrag> m_drag;
    std::optional<sShownView> m_shown_view;
    uint32_t m_window_to_scroll = 0;
    float m_scale = 1;
};
