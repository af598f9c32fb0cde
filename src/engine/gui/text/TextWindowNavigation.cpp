// FcTextWindow: the player's input, the focused hotspot, and scrolling.

#include <algorithm>
#include <utility>

#include "engine/frame/input/InputDevice.h"
#include "engine/gui/text/TextWindow.h"
#include "engine/gui/windows/WindowManager.h"

namespace {

// Values for the include_anchors argument of the searches below.
constexpr bool kLinksOnly = false;
constexpr bool kWithAnchors = true;

/// As good as no limit on how far Seek scrolls.
constexpr int32_t kSeekLimit = 900000;
/// The union of no rectangles.
constexpr FcRect<int> kEmptyBound(99999999, 99999999, -1, -1);

bool IsEligible(const FcHotspot& hotspot, bool include_anchors) {
    return include_anchors || !hotspot.IsTag();
}

/// Reading order: from the top down, then from left to right.
bool ComesBefore(const FcPoint<int>& a, const FcPoint<int>& b) {
    // (50, 10) comes before (0, 20), because y is compared first and x only decides between equal
    // heights.
    return std::pair(a.y, a.x) < std::pair(b.y, b.x);
}

int32_t MiddleY(const FcRect<int>& rect) {
    return (rect.top + rect.bottom) / 2;
}

/// The first anchor of that name in a list that may be const, or null.
auto* FindAnchor(auto& hotspots, const FcString& name) {
    // HandleATag stores an anchor with this mark in front, so the name has to be given it before
    // the two can match.
    const FcString link = FcHotspot::kAnchorMark + name;
    const auto found =
        std::ranges::find_if(hotspots, [&](const FcHotspot& spot) { return spot.IsTag() && spot.Link() == link; });
    return found == hotspots.end() ? nullptr : &*found;
}

}  // namespace

// Keys count only while this very window has the focus, and hovering only while the player uses
// the pointer. The keys come first, so that Hover looks at the hotspots of the page that Back may
// have brought up.
void FcTextWindow::Update() {
    if (const FcWindowManager* manager = WindowManager()) {
        if (manager->Focus() == this)
            ReadKeys();
        if (FcWindowManager::m_input_mode == FcWindowManager::kPointerMode && Focused())
            Hover();
    }
    FcWindow::Update();
}

void FcTextWindow::ReadKeys() {
    const FiInputDevice* device = FiInputDevice::Instance();
    // Empties the device's queue. Keys other than backspace are taken and dropped, and without a
    // device the loop ends at once.
    while (const char key = device ? device->GetKey() : '\0') {
        if (key == '\b')
            Back();
    }
}

void FcTextWindow::Hover() {
    FcHotspot* hovered = HotspotUnderCursor(kWithAnchors);
    // The sound is settled before the focus moves, since it depends on the old one. An anchor
    // takes the focus silently, and a cursor over no hotspot clears it.
    if (hovered && hovered != m_p_focused_hotspot && !hovered->IsTag())
        QueueSound(kSoundMove);
    FocusHotspot(hovered);
}

void FcTextWindow::OnLostFocus() {
    FocusHotspot(nullptr);
    FcWindow::OnLostFocus();
}

bool FcTextWindow::OnLeftMouseDown() {
    // Only a page without hotspots passes the click on. Any other page keeps it, even when it hits
    // no link.
    if (m_hotspots.IsEmpty())
        return FcWindow::OnLeftMouseDown();
    // Following a link rebuilds m_hotspots, so the hotspot must not be used after this call.
    if (const FcHotspot* link = HotspotUnderCursor(kLinksOnly))
        FollowLink(*link);
    return true;
}

bool FcTextWindow::OnControlFocusSelect() {
    if (m_p_focused_hotspot && !m_p_focused_hotspot->IsTag())
        FollowLink(*m_p_focused_hotspot);
    else
        QueueSound(kSoundRefuse);
    return true;
}

bool FcTextWindow::OnControlFocusLeft() {
    // The sound is chosen first, since Back takes an entry out of the history.
    QueueSound(m_history.IsEmpty() ? kSoundRefuse : kSoundAccept);
    Back();
    return true;
}

bool FcTextWindow::OnControlFocusDown() {
    // A page without links gives the key up once it can scroll no further: with a canvas 1000
    // high, a view 400 high at 600 has reached the end. A page with links keeps the key.
    if (!HasLinks() && DesiredViewOffset().y + ViewArea().Height() >= Canvas().bottom)
        return FcWindow::OnControlFocusDown();
    Step(&FcTextWindow::StepDown);
    return true;
}

bool FcTextWindow::OnControlFocusUp() {
    if (!HasLinks() && DesiredViewOffset().y <= 0)
        return FcWindow::OnControlFocusUp();
    Step(&FcTextWindow::StepUp);
    return true;
}

// Runs StepDown or StepUp and then settles the focus and the sound. A hotspot that the step leaves
// outside the view loses the focus. The refusal sounds only if neither the desired offset nor the
// focus has changed.
void FcTextWindow::Step(void (FcTextWindow::*step)()) {
    const int32_t top_before = DesiredViewOffset().y;
    const FcHotspot* focus_before = m_p_focused_hotspot;
    (this->*step)();
    if (!HotspotVisible(m_p_focused_hotspot))
        FocusHotspot(nullptr);
    if (DesiredViewOffset().y == top_before && m_p_focused_hotspot == focus_before)
        QueueSound(kSoundRefuse);
}

void FcTextWindow::StepDown() {
    // With a focus the search follows the order of the list. Without one it starts from the top
    // left corner of the view, so that the player goes on from what is on screen.
    FcHotspot* next = m_p_focused_hotspot ? NextHotspot(m_p_focused_hotspot, kLinksOnly)
                                          : NextHotspot(ViewArea().TopLeft(), kLinksOnly);
    // The call also fills in y, the top of the hotspot. A link too far below is not focused yet:
    // the view moves on a page and a later step may reach it.
    if (int32_t y = 0; WithinScrollingRangeBelow(next, y)) {
        FocusHotspot(next);
        ShiftDownToMakePointVisible(y, ViewArea().Height());
    } else {
        ScrollDownAPage();
    }
}

void FcTextWindow::StepUp() {
    // The mirror of StepDown, starting from the bottom right corner when nothing has the focus.
    FcHotspot* previous = m_p_focused_hotspot ? PreviousHotspot(m_p_focused_hotspot, kLinksOnly)
                                              : PreviousHotspot(ViewArea().BottomRight(), kLinksOnly);
    if (int32_t y = 0; WithinScrollingRangeAbove(previous, y)) {
        FocusHotspot(previous);
        ShiftUpToMakePointVisible(y);
    } else {
        ScrollUpAPage();
    }
}

// Scrolls to a named anchor and focuses it. If the page has none of that name, the focus, the view
// and the remembered name stay as they were.
bool FcTextWindow::Seek(const FcString& name) {
    FcHotspot* anchor = FindHotspot(name);
    if (!anchor)
        return false;
    m_focused_zelk_tag = name;
    FocusHotspot(anchor);
    // The side of the view's middle on which the anchor lies decides the direction. In a view from
    // 0 to 400, an anchor from 900 to 920 lies below, and the view goes to 900 - 200 = 700.
    if (const FcRect<int> rect = HotspotRect(*anchor); MiddleY(rect) > MiddleY(ViewArea()))
        ShiftDownToMakePointVisible(rect.top, kSeekLimit);
    else
        ShiftUpToMakePointVisible(rect.bottom);
    return true;
}

const FcHotspot* FcTextWindow::FocusedZelkTag() const {
    // Looked up by name on each call, so that no pointer outlives a rebuilt list. Null when the
    // present page has no such anchor.
    return FindAnchor(m_hotspots, m_focused_zelk_tag);
}

FcHotspot* FcTextWindow::FindHotspot(const FcString& name) {
    return FindAnchor(m_hotspots, name);
}

void FcTextWindow::FocusHotspot(FcHotspot* hotspot) {
    // The old hotspot is deselected before the new one is selected, so that focusing the same one
    // again leaves it selected.
    if (m_p_focused_hotspot)
        m_p_focused_hotspot->Deselect();
    m_p_focused_hotspot = hotspot;
    if (hotspot)
        hotspot->Select();
}

// Returns the last hotspot in the list that was selected, or null. It leaves m_p_focused_hotspot
// alone.
FcHotspot* FcTextWindow::DeselectAllHotspots() {
    FcHotspot* last_selected = nullptr;
    for (FcHotspot& hotspot : m_hotspots) {
        if (hotspot.Selected())
            last_selected = &hotspot;
        hotspot.Deselect();
    }
    return last_selected;
}

bool FcTextWindow::HasLinks() const {
    // An empty list counts as all anchors, so a page without hotspots has no links.
    return !std::ranges::all_of(m_hotspots, &FcHotspot::IsTag);
}

FcHotspot* FcTextWindow::HotspotUnderCursor(bool include_anchors) {
    const sHit hit = HitUnderCursor();
    if (hit.window != this)
        return nullptr;
    // Where hotspots overlap, the first in the list wins.
    for (FcHotspot& hotspot : m_hotspots) {
        if (IsEligible(hotspot, include_anchors) && !hotspot.PointInHotspot(hit.point).IsEmpty())
            return &hotspot;
    }
    return nullptr;
}

FcHotspot* FcTextWindow::NextHotspot(const FcHotspot* from, bool include_anchors) {
    bool passed = false;
    for (FcHotspot& hotspot : m_hotspots) {
        if (!from || (passed && IsEligible(hotspot, include_anchors)))
            return &hotspot;
        // Set after the test, so that `from` is not its own successor. `from` need not be eligible
        // itself: an anchor that Seek has focused can be the start of a search for links.
        passed |= &hotspot == from;
    }
    return nullptr;
}

FcHotspot* FcTextWindow::PreviousHotspot(const FcHotspot* from, bool include_anchors) {
    FcHotspot* previous = nullptr;
    for (FcHotspot& hotspot : m_hotspots) {
        if (!from)
            return &hotspot;
        // Null when nothing eligible comes before `from`.
        if (&hotspot == from)
            return previous;
        if (IsEligible(hotspot, include_anchors))
            previous = &hotspot;
    }
    return nullptr;
}

// Finds the hotspot at the point, or else the one that starts first in reading order among those
// that do not end before it. From (0, 100), a link ending at (50, 80) is passed over, and one
// starting at (10, 120) beats one at (80, 120).
FcHotspot* FcTextWindow::NextHotspot(const FcPoint<int>& from, bool include_anchors) {
    FcHotspot* next = nullptr;
    FcPoint<int> earliest = Canvas().BottomRight();
    for (FcHotspot& hotspot : m_hotspots) {
        if (!IsEligible(hotspot, include_anchors))
            continue;
        for (const FcRect<int>& rect : hotspot.ClickableRects()) {
            if (rect.Contains(from))
                return &hotspot;
            if (!ComesBefore(rect.BottomRight(), from) && ComesBefore(rect.TopLeft(), earliest)) {
                next = &hotspot;
                earliest = rect.TopLeft();
            }
        }
    }
    return next;
}

FcHotspot* FcTextWindow::PreviousHotspot(const FcPoint<int>& from, bool include_anchors) {
    FcHotspot* previous = nullptr;
    for (FcHotspot& hotspot : m_hotspots) {
        if (!IsEligible(hotspot, include_anchors))
            continue;
        for (const FcRect<int>& rect : hotspot.ClickableRects()) {
            if (rect.Contains(from))
                return &hotspot;
            // Leaves only this hotspot: its later rectangles are not looked at, but the search
            // goes on with the next one. The last hotspot to qualify wins, so the result depends
            // on the order of the list.
            if (ComesBefore(from, rect.TopLeft()))
                break;
            if (rect.bottom > 0 || rect.right > 0)
                previous = &hotspot;
        }
    }
    return previous;
}

FcRect<int> FcTextWindow::HotspotRect(const FcHotspot& hotspot) {
    // The sides start out reversed, so the first rectangle replaces all four. A link broken over
    // two lines, (300, 40, 400, 60) and (0, 60, 80, 80), gives (0, 40, 400, 80).
    FcRect<int> all = kEmptyBound;
    for (const FcRect<int>& rect : hotspot.ClickableRects()) {
        all = {std::min(all.left, rect.left), std::min(all.top, rect.top), std::max(all.right, rect.right),
               std::max(all.bottom, rect.bottom)};
    }
    return all;
}

bool FcTextWindow::HotspotVisible(const FcHotspot* hotspot) const {
    if (!hotspot)
        return false;
    // Measured against the desired offset, where the view is headed, and not against where it is
    // now. Only the height counts, and the hotspot must fit in whole.
    const FcRect<int> rect = HotspotRect(*hotspot) - DesiredViewOffset();
    return rect.top >= 0 && rect.bottom <= ViewArea().Height();
}

bool FcTextWindow::WithinScrollingRangeBelow(const FcHotspot* hotspot, int32_t& y) const {
    if (!hotspot)
        return false;
    const FcRect<int> rect = HotspotRect(*hotspot);
    y = rect.top;
    // From the top of the view to one view height past its bottom: a view from 100 to 500 takes
    // hotspots that lie between 100 and 900.
    return rect.top >= ViewArea().top && rect.bottom <= ViewArea().bottom + ViewArea().Height();
}

bool FcTextWindow::WithinScrollingRangeAbove(const FcHotspot* hotspot, int32_t& y) const {
    if (!hotspot)
        return false;
    const FcRect<int> rect = HotspotRect(*hotspot);
    y = rect.bottom;
    // From one view height above the view to its bottom, both ends excluded: a view from 500 to
    // 900 takes hotspots strictly between 100 and 900.
    return rect.top > ViewArea().top - ViewArea().Height() && rect.bottom < ViewArea().bottom;
}

// The four that follow leave it to SetDesiredViewOffset to keep the view on the canvas.

void FcTextWindow::ShiftDownToMakePointVisible(int32_t y, int32_t limit) {
    const FcRect<int>& view = ViewArea();
    // Brings y to the middle of the view, but never scrolls up, nor down by more than the limit.
    // In a view from 0 to 400 with a limit of 400, a y of 900 asks for 700 and gets 400, while a y
    // of 150 leaves the view at 0.
    if (y >= view.top)
        SetDesiredViewOffset({0, std::min(std::max(y - view.Height() / 2, view.top), view.top + limit)});
}

void FcTextWindow::ShiftUpToMakePointVisible(int32_t y) {
    const FcRect<int>& view = ViewArea();
    // Never scrolls down: in a view from 400 to 800, a y of 450 gives 250, but a y of 700 would
    // give 500 and so stays at 400.
    if (y <= view.bottom)
        SetDesiredViewOffset({0, std::min(y - view.Height() / 2, view.top)});
}

void FcTextWindow::ScrollDownAPage() {
    // The old bottom edge becomes the new top, so no part of the page is skipped.
    SetDesiredViewOffset({ViewArea().left, ViewArea().bottom});
}

void FcTextWindow::ScrollUpAPage() {
    SetDesiredViewOffset({ViewArea().left, ViewArea().top - ViewArea().Height()});
}
