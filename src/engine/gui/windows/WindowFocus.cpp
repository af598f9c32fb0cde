// FcWindow: selection, focus and the events that follow the focus.

#include "engine/gui/windows/ControlHooks.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowManager.h"

namespace {

/// A command that rises past the root has nowhere to go.
bool PassCommandUp(const FcWindow& window, FcWindowManager::eInputMessages command) {
    if (FcWindow* parent = window.ParentWindow())
        return FcWindowManager::Deliver(*parent, command);
    // At the root the command is answered with the refusal cue and still counts as handled.
    FcWindow::QueueSound(FcWindow::kSoundRefuse);
    return true;
}

bool PassMouseEventUp(const FcWindow& window, FcWindowManager::eInputMessages event) {
    FcWindow* parent = window.ParentWindow();
    // Without a parent the event counts as handled, and unlike a command it makes no sound.
    return !parent || FcWindowManager::Deliver(*parent, event);
}

}  // namespace

void FcWindow::SpreadSelection(bool selected) {
    m_selected = selected;
    ForEachChildWindow([&](FcWindow& child) { child.SpreadSelection(selected); });
    FSelectEnclosingLabel(*this, selected);
}

bool FcWindow::FocusedRecursive() const {
    if (m_focused)
        return true;
    for (auto* child = FCast<FcWindow>(FirstChild()); child; child = FCast<FcWindow>(child->NextSibling())) {
        if (child->FocusedRecursive())
            return true;
    }
    return false;
}

bool FcWindow::Active() const {
    // Without an active window IsWithin is given null, which matches no window on the way up, so
    // the result is false.
    return m_p_manager && IsWithin(m_p_manager->ActiveWindow());
}

void FcWindow::MoveFocusTo(FcWindow* window) const {
    if (m_p_manager)
        m_p_manager->SetFocus(window);
}

void FcWindow::LockFocus() {
    MoveFocusTo(this);
    m_locking_focus = true;
}

void FcWindow::UnlockFocus() {
    // The flag is cleared before the manager is called, so a nested call, such as the one from
    // OnLostFocus, does nothing.
    if (std::exchange(m_locking_focus, false) && m_p_manager)
        m_p_manager->UpdateFocusedWindow();
}

FcWindow* FcWindow::PreviousControlFocus() const {
    return FFind<FcWindow>(m_settings.previous_control);
}

FcWindow* FcWindow::NextControlFocus() const {
    return FFind<FcWindow>(m_settings.next_control);
}

bool FcWindow::OnOfferedFocus() {
    // A window that accepts focus takes it without asking its children; otherwise the search goes
    // down depth first and stops at the first taker.
    if (!AcceptFocus())
        return OfferFocusToChildren();
    MoveFocusTo(this);
    return true;
}

bool FcWindow::OfferFocusToChildren() {
    for (FcWindow* child : ChildrenBackToFront()) {
        if (child->OnOfferedFocus())
            return true;
    }
    return false;
}

void FcWindow::OnGainedFocus() {
    if (m_focused)
        return;
    // Set before any relative is told. An only child calls back to its parent, and the check above
    // then ends the recursion.
    m_focused = true;
    ForEachChildWindow([](FcWindow& child) {
        if (!child.m_focused)
            child.OnGainedFocus();
    });

    FcWindow* parent = ParentWindow();
    if (parent && FcWindowManager::m_input_mode == FcWindowManager::kControllerMode) {
        // The view's middle is moved into the parent's canvas. A view of 100 by 40 at offset (10,
        // 200), with the parent's client area at (0, 0), gives (60, 220).
        const FcPoint<int> middle(ViewArea().Width() / 2, ViewArea().Height() / 2);
        parent->FocusViewAreaOnPoint(middle + OffsetIntoParent() + parent->ClientArea().TopLeft());
    }
    if (BeepOnGainFocus())
        QueueSound(kSoundMove);

    FNoteFocusInListBox(*this, true);
    // A parent with a single child shares the highlight, and the same test there carries it
    // further up. With more children it stops here.
    if (parent && parent->ChildCount() == 1)
        parent->OnGainedFocus();
}

void FcWindow::OnLostFocus() {
    if (!m_focused)
        return;
    // Losing the focus also ends a lock, so a locked window does not stay locked once the focus
    // has gone.
    UnlockFocus();
    m_focused = false;
    ForEachChildWindow([](FcWindow& child) {
        if (child.m_focused)
            child.OnLostFocus();
    });

    FNoteFocusInListBox(*this, false);
    // Goes up whatever the number of children, unlike the gain. A parent that is not focused
    // returns at once, which ends the climb.
    if (FcWindow* parent = ParentWindow())
        parent->OnLostFocus();
}

bool FcWindow::OnControlFocusLeft() {
    return PassCommandUp(*this, FcWindowManager::kControlFocusLeft);
}

bool FcWindow::OnControlFocusRight() {
    return PassCommandUp(*this, FcWindowManager::kControlFocusRight);
}

bool FcWindow::OnControlFocusUp() {
    FcWindow* previous = PreviousControlFocus();
    // Without a live previous window the command rises, so an ancestor's own link can answer it.
    if (!previous)
        return PassCommandUp(*this, FcWindowManager::kControlFocusUp);
    MoveFocusTo(previous);
    FFocusLastListEntry(*previous);
    return true;
}

bool FcWindow::OnControlFocusDown() {
    FcWindow* next = NextControlFocus();
    // Only the root falls back on the manager's first control. A down command that nobody below
    // has answered therefore starts again from there, and is refused only if there is none.
    if (!next && !ParentWindow() && m_p_manager)
        next = m_p_manager->FirstControlFocus();
    if (!next)
        return PassCommandUp(*this, FcWindowManager::kControlFocusDown);
    MoveFocusTo(next);
    return true;
}

bool FcWindow::OnControlFocusSelect() {
    // An entry of a list box hands the command to the list without offering the focus to its own
    // children. Elsewhere the children come first, and the command rises only if none of them
    // takes the focus.
    const bool is_list_entry = FIsListBox(ParentWindow());
    if (!is_list_entry && OfferFocusToChildren())
        QueueSound(kSoundRefuse);
    else
        PassCommandUp(*this, FcWindowManager::kControlFocusSelect);
    return true;
}

bool FcWindow::OnControlFocusCancel() {
    // Looks for the nearest ancestor that can take the focus. List boxes are passed over, so
    // cancelling in an entry leaves the whole list; if no ancestor qualifies, the manager's cancel
    // function is called.
    for (FcWindow* ancestor = ParentWindow(); ancestor; ancestor = ancestor->ParentWindow()) {
        if (ancestor->AcceptFocus() && !FIsListBox(ancestor)) {
            MoveFocusTo(ancestor);
            return true;
        }
    }
    if (m_p_manager)
        m_p_manager->CallControlFocusCancelFunction();
    return true;
}

bool FcWindow::OnLeftMouseDown() {
    return PassMouseEventUp(*this, FcWindowManager::kLeftMouseDown);
}

bool FcWindow::OnLeftMouseUp() {
    return PassMouseEventUp(*this, FcWindowManager::kLeftMouseUp);
}

bool FcWindow::OnLeftMouseDownHeld() {
    return PassMouseEventUp(*this, FcWindowManager::kLeftMouseDownHeld);
}

void FcWindow::SetInputOverrideFunctions(const FcString& left, const FcString& up, const FcString& right,
                                         const FcString& down, const FcString& select, const FcString& cancel,
                                         const FcString& mouse_down, const FcString& mouse_up,
                                         const FcString& mouse_held) {
    // Filled by position, so the order must match the members of sOverrides. All are strings, and
    // a swapped pair would still compile.
    m_overrides = {left, up, right, down, select, cancel, mouse_down, mouse_up, mouse_held};
}
