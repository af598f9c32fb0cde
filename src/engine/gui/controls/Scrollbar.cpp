#include "engine/gui/controls/Scrollbar.h"

#include <algorithm>

#include "engine/gui/Errors.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr int32_t kButtonStep = 5;
constexpr int32_t kShortestBubble = 5;

/// A stretch along one axis.
struct sSpan {
    int32_t Length() const { return end - start; }

    int32_t start = 0;
    int32_t end = 0;
};

int32_t Along(FiScrollbar::eAxis axis, const FcPoint<int>& point) {
    return axis == FiScrollbar::kVertical ? point.y : point.x;
}

sSpan Along(FiScrollbar::eAxis axis, const FcRect<int>& rect) {
    return {Along(axis, rect.TopLeft()), Along(axis, rect.BottomRight())};
}

/// The rectangle with its edges on that axis replaced.
FcRect<int> Slice(FiScrollbar::eAxis axis, const FcRect<int>& rect, const sSpan& span) {
    if (axis == FiScrollbar::kVertical)
        return {rect.left, span.start, rect.right, span.end};
    return {span.start, rect.top, span.end, rect.bottom};
}

/// Scrolls at once, as far as the canvas allows.
void ScrollBy(FcWindow& window, FiScrollbar::eAxis axis, int64_t distance) {
    const sSpan view = Along(axis, window.ViewArea());
    const int64_t furthest = Along(axis, window.Canvas()).end - view.Length();
    const auto start = static_cast<int32_t>(std::max<int64_t>(std::min(view.start + distance, furthest), 0));
    window.SetViewArea(Slice(axis, window.ViewArea(), {start, start + view.Length()}));
}

FcRect<int> PlaceBubble(FiScrollbar::eAxis axis, const FcRect<int>& track_area, const FcWindow& window) {
    if (track_area.IsEmpty())
        return {};
    const sSpan track = Along(axis, track_area);
    const sSpan view = Along(axis, window.ViewArea());
    const int32_t canvas_length = Along(axis, window.Canvas()).Length();
    if (track.Length() <= kShortestBubble || canvas_length <= 0)
        return track_area;

    const auto on_track = [&](int32_t pixels) { return FTruncate(double(pixels) * track.Length() / canvas_length); };
    const int32_t length = std::max(on_track(view.Length()), kShortestBubble);
    const int32_t start = std::min(track.start + on_track(view.start), track.end - length);
    return Slice(axis, track_area, {start, start + length});
}

}  // namespace

FiScrollbar::FiScrollbar(FcWindowManager* manager, float scale, std::initializer_list<eAxis> axes)
    : FcWindow(manager), m_scale(scale) {
    SetAcceptFocus(true);
    for (const eAxis axis : axes)
        m_bars.Add({.axis = axis});
}

bool FiScrollbar::AttachToWindow(FcWindow* window) {
    if (!window) {
        ClearGeometry();
        return true;
    }
    SetParent(nullptr);
    m_window_to_scroll = window->ID();

    const FcRect<int> inside = window->ViewAreaAtOrigin();
    FcRect<int> outside = inside;
    for (const sBar& bar : m_bars)
        (bar.axis == kVertical ? outside.right : outside.bottom) += kAttachedBarThickness;
    SetViewArea(outside);
    SetClientArea(inside);

    if (!SetParent(window->ParentWindow()) || !SetOffsetIntoParent(window->OffsetIntoParent()))
        return FDebugFail(GUIError::kCannotAttachScrollbar);
    window->SetParent(this);
    window->SetOffsetIntoParent({});
    LayOutBeside(inside.BottomRight());
    UpdateBubble();
    return true;
}

void FiScrollbar::SetWindowToScroll(FcWindow* window) {
    m_window_to_scroll = IDOf(window);
}

FcWindow* FiScrollbar::WindowToScroll() const {
    return FFind<FcWindow>(m_window_to_scroll);
}

uint32_t FiScrollbar::Scaled(uint32_t length) const {
    return FTruncate<uint32_t>(float(length) * m_scale);
}

const FiScrollbar::sBar& FiScrollbar::Bar(eAxis axis) const {
    return *std::ranges::find(m_bars, axis, &sBar::axis);
}

FiScrollbar::sBar& FiScrollbar::EditBar(eAxis axis) {
    return *std::ranges::find(m_bars, axis, &sBar::axis);
}

void FiScrollbar::LayOutBar(eAxis axis, const FcRect<int>& area, int32_t gap) {
    const auto [start, end] = Along(axis, area);
    const auto button = static_cast<int32_t>(ButtonLength());
    sBar& bar = EditBar(axis);
    bar.back_button = Slice(axis, area, {start, start + button});
    bar.forward_button = Slice(axis, area, {end - button, end});
    bar.track = Slice(axis, area, {start + button + gap, end - button - gap});
}

void FiScrollbar::LayOutButtonsOnly(eAxis axis, const FcRect<int>& area) {
    const auto [start, end] = Along(axis, area);
    const int32_t middle = (start + end) / 2;
    sBar& bar = EditBar(axis);
    bar.back_button = Slice(axis, area, {start, middle});
    bar.forward_button = Slice(axis, area, {middle, end});
    bar.track = {};
}

void FiScrollbar::Update() {
    FcWindow::Update();
    UpdateBubble();
}

void FiScrollbar::UpdateBubble() {
    const FcWindow* window = WindowToScroll();
    const auto view = window ? std::optional(sShownView{window->Canvas(), window->ViewArea()}) : std::nullopt;
    if (window && view == m_shown_view)
        return;
    m_shown_view = view;
    for (sBar& bar : m_bars)
        bar.bubble = window ? PlaceBubble(bar.axis, bar.track, *window) : bar.track;
}

std::optional<FcPoint<int>> FiScrollbar::CursorOnBars() const {
    const sHit hit = HitUnderCursor();
    return hit.window == this ? std::optional(hit.point) : std::nullopt;
}

bool FiScrollbar::OnLeftMouseDown() {
    m_drag.reset();
    FcWindow* window = WindowToScroll();
    const std::optional<FcPoint<int>> point = CursorOnBars();
    if (window && point && !PressButton(*window, *point) && !GrabBubble(*point))
        PressTrack(*window, *point);
    return true;
}

bool FiScrollbar::OnLeftMouseDownHeld() {
    FcWindow* window = WindowToScroll();
    if (!window)
        return true;
    if (m_drag)
        Drag(*window);
    else if (const std::optional<FcPoint<int>> point = CursorOnBars())
        PressButton(*window, *point);
    return true;
}

bool FiScrollbar::OnLeftMouseUp() {
    m_drag.reset();
    SetLockingFocus(false);
    return true;
}

bool FiScrollbar::PressButton(FcWindow& window, const FcPoint<int>& point) {
    for (const sBar& bar : m_bars) {
        const bool in_back = bar.back_button.Contains(point);
        const bool in_forward = bar.forward_button.Contains(point);
        if (in_back || in_forward) {
            const bool back = in_back && !(in_forward && TestsForwardButtonFirst());
            ScrollBy(window, bar.axis, back ? -kButtonStep : kButtonStep);
            return true;
        }
    }
    return false;
}

bool FiScrollbar::GrabBubble(const FcPoint<int>& point) {
    for (const sBar& bar : m_bars) {
        if (bar.bubble.Contains(point)) {
            m_drag = sDrag{bar.axis, FcMouse::Instance()->Cursor().GetPoint()};
            SetLockingFocus(true);
            return true;
        }
    }
    return false;
}

void FiScrollbar::PressTrack(FcWindow& window, const FcPoint<int>& point) {
    for (const sBar& bar : m_bars) {
        if (bar.track.Contains(point)) {
            const int32_t page = Along(bar.axis, window.ViewArea()).Length();
            ScrollBy(window, bar.axis, Along(bar.axis, point) < Along(bar.axis, bar.bubble).start ? -page : page);
            return;
        }
    }
}

void FiScrollbar::Drag(FcWindow& window) {
    const eAxis axis = m_drag->axis;
    const FcPoint<int> cursor = FcMouse::Instance()->Cursor().GetPoint();
    const int64_t pixels = Along(axis, cursor - std::exchange(m_drag->cursor, cursor));
    if (const int32_t track_length = Along(axis, Bar(axis).track).Length(); track_length > 0)
        ScrollBy(window, axis, pixels * Along(axis, window.Canvas()).Length() / track_length);
}
