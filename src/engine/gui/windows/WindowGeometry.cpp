// FcWindow: its areas, scrolling and hit tests.

#include <algorithm>
#include <cmath>

#include "engine/gui/Errors.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/gui/windows/Window.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/Time.h"

namespace {

// An acceleration smaller than this, whatever its sign, counts as none, and y then scrolls at the
// steady speed that x uses.
constexpr float kLeastAcceleration = 1e-6f;
/// Scales the distance left in the speed that an accelerating scroll aims for, so that it slows down in time.
constexpr float kBrakingFactor = 0.4f;

// Edges may coincide, so a rectangle encloses itself.
bool Encloses(const FcRect<int>& outer, const FcRect<int>& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

FcRect<int> ClippedTo(const FcRect<int>& rect, const FcRect<int>& bounds) {
    return {std::max(rect.left, bounds.left), std::max(rect.top, bounds.top), std::min(rect.right, bounds.right),
            std::min(rect.bottom, bounds.bottom)};
}

/// Where a view starts so that it stays on the canvas. If it is too long for that, the far end wins.
int32_t KeptOnCanvas(int32_t start, int32_t view_length, int32_t canvas_end) {
    // For a view of 100 on a canvas of 300, a start of 250 becomes 200 and one of -5 becomes 0. On
    // a canvas of 80 the result is -20.
    return std::min(std::max(start, 0), canvas_end - view_length);
}

}  // namespace

bool FcWindow::Set(FcWindow* parent, const FcRect<int>& rect) {
    // `rect` may be one of this window's own areas.
    const FcPoint<int> offset = rect.TopLeft();
    // A rectangle {20, 30, 120, 80} is split into the offset (20, 30) and the area {0, 0, 100,
    // 50}.
    const FcRect<int> area = rect - offset;

    // The order matters: the offset and the view area are both checked against the parent's client
    // area, and the view area is tested at the offset set just before. A step that fails leaves
    // the earlier ones in place.
    if (!SetParent(parent))
        return false;
    if (!parent)
        m_settings.offset_into_parent = {};
    else if (!SetOffsetIntoParent(offset))
        return false;
    if (!SetViewArea(area))
        return false;
    // Only a plain FcWindow gets a client area equal to its rectangle; a derived class keeps the
    // one it has.
    return DynamicClass() != StaticClass() || SetClientArea(area);
}

bool FcWindow::SetCanvas(const FcRect<int>& canvas) {
    // Only the size of `canvas` counts, and it is raised to reach the ends of the view and client
    // areas. Asked for 50 by 50 with both areas ending at (100, 40), it becomes 100 by 50.
    m_settings.canvas = {0, 0, std::max({canvas.Width(), ViewArea().right, ClientArea().right}),
                         std::max({canvas.Height(), ViewArea().bottom, ClientArea().bottom})};
    return true;
}

bool FcWindow::SetViewArea(const FcRect<int>& area) {
    FcRect<int> view = area;
    if (const FcWindow* parent = ParentWindow()) {
        const FcRect<int> room = parent->ClientAreaAtOrigin();
        if (!Encloses(room, view - view.TopLeft() + OffsetIntoParent()))
            view = ClippedTo(view, room);
    }
    m_settings.view_area = view;
    // The goal moves along with the view, so that UpdateViewOffset finds no distance left and does
    // not scroll back.
    m_settings.desired_view_offset = view.TopLeft();
    return Encloses(Canvas(), view) || SetCanvas({0, 0, view.right, view.bottom});
}

bool FcWindow::SetClientArea(const FcRect<int>& area) {
    m_settings.client_area = area;
    if (!Encloses(Canvas(), area))
        m_settings.canvas = {0, 0, area.right, area.bottom};
    return true;
}

bool FcWindow::SetOffsetIntoParent(const FcPoint<int>& offset) {
    const FcWindow* parent = ParentWindow();
    if (!parent)
        return FDebugFail(GUIError::kNoParent);
    // An offset that would take the view out of the parent's client area is ignored, and the call
    // still returns true.
    if (Encloses(parent->ClientAreaAtOrigin(), ViewAreaAtOrigin() + offset))
        m_settings.offset_into_parent = offset;
    return true;
}

void FcWindow::ClearGeometry() {
    m_settings.view_area = m_settings.client_area = m_settings.canvas = {};
    m_settings.offset_into_parent = m_settings.desired_view_offset = {};
}

FcRect<int> FcWindow::ViewAreaInParent() const {
    return Parent() ? ViewAreaAtOrigin() + OffsetIntoParent() : ViewAreaAtOrigin();
}

FcPoint<int> FcWindow::GetDrawingOffset() const {
    const FcWindow* parent = ParentWindow();
    if (!parent)
        return {};
    // With a parent that draws at (0, 0), has its client area at (4, 20) and is scrolled by (0,
    // 50), a window at offset (10, 60) draws at (14, 30).
    return parent->GetDrawingOffset() + parent->ClientArea().TopLeft() - parent->ViewOffset() + OffsetIntoParent();
}

void FcWindow::SetDesiredViewOffset(const FcPoint<int>& offset) {
    // Only y is kept on the canvas; x is taken as given.
    m_settings.desired_view_offset = {offset.x, KeptOnCanvas(offset.y, ViewArea().Height(), Canvas().bottom)};
}

void FcWindow::UpdateViewOffset() {
    const FcPoint<int> desired = DesiredViewOffset();
    const FcPoint<int> distance = desired - ViewOffset();
    if (distance == FcPoint<int>()) {
        m_scroll_speed = 0;
        return;
    }

    // However short the frame, the view gets somewhere.
    const float seconds = FnTimeWin32::m_app_delta_time_seconds;
    const int32_t reach_x = seconds > 0 ? std::max(FTruncate(seconds * m_smooth_scroll_speed), 1) : 0;
    const bool accelerates = std::abs(m_settings.pixel_acceleration) >= kLeastAcceleration;
    const int32_t reach_y = accelerates ? Accelerate(distance.y, seconds) : reach_x;

    // Each axis goes no further than its reach and stops at the goal: with a reach of 8, a
    // distance of 5 gives a step of 5 and one of -20 gives -8.
    const FcPoint<int> step(std::clamp(distance.x, -reach_x, reach_x), std::clamp(distance.y, -reach_y, reach_y));
    SetViewOffset(ViewOffset() + step);
    // Sets the goal again after the step, so that the next call carries on towards it.
    SetDesiredViewOffset(desired);
}

int32_t FcWindow::Accelerate(int32_t distance, float seconds) {
    const float limit = std::abs(m_settings.pixel_acceleration);
    const float direction = distance < 0 ? -1.0f : 1.0f;
    const float speed = m_scroll_speed;

    // This exceeds the present speed as long as speed squared is below 0.4 * limit * distance, so
    // the scroll gains speed far from the goal and loses it nearby. From rest, with a limit of 100
    // and 50 pixels left, it is sqrt(2000 / 2), about 31.6.
    const float target =
        direction * std::sqrt((speed * speed + kBrakingFactor * limit * std::abs(float(distance))) / 2);
    // Above the target the scroll brakes towards a standstill: at a speed of 40, with a limit of
    // 100 and 30 pixels left, the target is about 37.4 and the change sought is -40.
    const bool too_fast = (target - speed) * direction < 0;
    const float change = too_fast ? -speed : target - speed;
    // Measured as a rate, so that a change that the limit allows exactly in this frame is made whole.
    const bool too_sudden = seconds > 0 ? std::abs(change) / seconds > limit : change != 0;
    // From rest towards 31.6 in 0.1 seconds, a limit of 100 allows a change of 10, so the speed
    // becomes 10.
    m_scroll_speed = too_sudden ? speed + std::copysign(limit * seconds, change) : target;
    // The result has no sign, since the caller takes the direction from the distance that is left.
    return std::max(FTruncate(std::abs(seconds * m_scroll_speed)), 1);
}

FcPoint<int> FcWindow::ViewOffsetCentredOn(const FcPoint<int>& point) const {
    const int32_t width = ViewArea().Width();
    const int32_t height = ViewArea().Height();
    // For a point at y = 200, a view 100 high on a canvas 220 high would start at 150 and is held
    // at 120.
    return {KeptOnCanvas(point.x - width / 2, width, Canvas().right),
            KeptOnCanvas(point.y - height / 2, height, Canvas().bottom)};
}

void FcWindow::FocusViewAreaOnPoint(const FcPoint<int>& point) {
    // A view that equals its canvas has nowhere to scroll.
    if (Canvas() != ViewArea())
        SetViewOffset(ViewOffsetCentredOn(point));
    // Uses the view offset as it is after the scroll above, to find where the point now lies on
    // the parent's canvas. Each ancestor in turn then scrolls to show it.
    if (FcWindow* parent = ParentWindow())
        parent->FocusViewAreaOnPoint(point - ViewOffset() + OffsetIntoParent() + parent->ClientArea().TopLeft());
}

FcWindow* FcWindow::GetWindowContaining(const FcPoint<int>& point, FcPoint<int>* local) {
    // Covers this window and the siblings after it, not those before. The first that yields a hit
    // wins.
    for (FcTree* node = this; node; node = node->NextSibling()) {
        FcWindow* window = FCast<FcWindow>(node);
        if (FcWindow* hit = window ? window->HitTest(point, local) : nullptr)
            return hit;
    }
    return nullptr;
}

FcPoint<int> FcWindow::ParentToCanvas(const FcPoint<int>& point) const {
    // For a view at (10, 20) in its parent, scrolled by (0, 50), the point (15, 25) becomes (5,
    // 55).
    return point - ViewAreaInParent().TopLeft() + ViewOffset();
}

FcWindow* FcWindow::HitTest(const FcPoint<int>& point, FcPoint<int>* local) {
    if (!ViewAreaInParent().Contains(point))
        return nullptr;

    const FcPoint<int> on_canvas = ParentToCanvas(point);
    if (ClientArea().Contains(on_canvas)) {
        // Children go before the window itself, and their space starts at the corner of the client
        // area. If none of them takes the point, it falls back to this window.
        for (FcTree* node : Children()) {
            FcWindow* child = FCast<FcWindow>(node);
            if (FcWindow* hit = child ? child->HitTest(on_canvas - ClientArea().TopLeft(), local) : nullptr)
                return hit;
        }
    }
    // Written even if this window then refuses the focus. An ancestor that takes the hit
    // overwrites it, so `local` belongs to the window returned and means nothing with a null
    // result.
    if (local)
        *local = on_canvas;
    return AcceptFocus() ? this : nullptr;
}

// Works down from `start` by recursion through the target's parents, and fails if `start` is not
// among them. The point must be visible in each window on the way. Other windows in front of the
// target are not considered, and `local` is left alone on failure.
bool FcWindow::FindPointInWindowCanvas(const FcWindow* start, const FcWindow* target, const FcPoint<int>& point,
                                       FcPoint<int>& local) {
    if (!start || !target)
        return false;

    FcPoint<int> in_parent = point;
    if (target != start) {
        const FcWindow* parent = target->ParentWindow();
        // The recursive call fails for a null parent, so the parent is used only once it is known
        // to exist.
        if (!FindPointInWindowCanvas(start, parent, point, in_parent) || !parent->ClientArea().Contains(in_parent))
            return false;
        in_parent -= parent->ClientArea().TopLeft();
    }
    if (!target->ViewAreaInParent().Contains(in_parent))
        return false;
    local = target->ParentToCanvas(in_parent);
    return true;
}

FcWindow::sHit FcWindow::HitUnderCursor() const {
    sHit hit;
    FcMouse* mouse = FcMouse::Instance();
    // The search starts at the outermost window, so the hit may be another window than this one.
    // Without a mouse, the hit stays as constructed.
    if (mouse && m_p_ultimate_parent)
        hit.window = m_p_ultimate_parent->GetWindowContaining(mouse->Cursor().GetPoint(), &hit.point);
    return hit;
}

bool FcWindow::CursorInCanvas(FcPoint<int>& point) const {
    FcMouse* mouse = FcMouse::Instance();
    // Tests this window alone, so it can succeed where HitUnderCursor reports a child or another
    // window.
    return mouse && FindPointInWindowCanvas(m_p_ultimate_parent, this, mouse->Cursor().GetPoint(), point);
}
