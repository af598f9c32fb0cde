/*
 * Runs the editing of a text from start to end, and draws the text and its cursor. The locked
 * focus is itself the editing state: StartEditing takes the lock, and select, cancel and loss of
 * focus all leave through CancelEditing, which gives it up. Script functions called on the way may
 * delete the box, so no member is touched after one until the box is known to exist. A box that is
 * not editable hands presses to its combo box instead.
 */
#include "engine/gui/controls/EditBox.h"

#include <algorithm>

#include "engine/frame/input/InputDevice.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/controls/ComboBox.h"

ZELK_REGISTER(FcEditBox);
ZELK_REGISTER(FcEditBoxAvatar);

namespace {

// Characters still waiting from before the box was entered would otherwise end up in its text.
void DropTypedCharacters() {
    if (FiInputDevice* input = FiInputDevice::Instance())
        input->Flush();
}

}  // namespace

FcEditBox::FcEditBox(FcWindowManager* manager, bool digits_only) : FcWindow(manager) {
    m_contents.digits_only = digits_only;
    SetAcceptFocus(true);
}

FcEditBox::FcEditBox(const FcEditBox& other) : FcWindow(other), m_contents(other.m_contents) {}

FcEditBox& FcEditBox::operator=(const FcEditBox& other) {
    FcWindow::operator=(other);
    m_contents = other.m_contents;
    return *this;
}

std::unique_ptr<FcObject> FcEditBox::Clone() const {
    return std::make_unique<FcEditBox>(*this);
}

bool FcEditBox::Set(FcWindow* parent, FcRect<int> rect, bool multi_line, const FcString& text) {
    if (!FcWindow::Set(parent, rect))
        return false;
    // Set before the text, whose layout depends on it.
    SetMultiLine(multi_line && !m_contents.digits_only);
    SetText(text);
    return true;
}

void FcEditBox::SetFont(const FcString& request) {
    FcWindow::SetFont(request);
    // Setting the same text again lays it out with the new font.
    SetText(Text());
}

void FcEditBox::SetComboBox(FcComboBox* combo_box) {
    m_contents.combo_box = IDOf(combo_box);
}

void FcEditBox::SetOverrides(const FcString& start, const FcString& cancel, const FcString& end) {
    m_start_function = start;
    m_cancel_function = cancel;
    m_end_function = end;
}

void FcEditBox::OnGainedFocus() {
    DropTypedCharacters();
    FcWindow::OnGainedFocus();
}

void FcEditBox::OnLostFocus() {
    // The text stays as typed, and neither the end function nor the cancel function is called.
    CancelEditing();
    FcWindow::OnLostFocus();
}

bool FcEditBox::OnControlFocusUp() {
    // Editing ends only if there is a control to move to. If the end function deletes the box, the
    // event counts as handled and the base class is not called.
    if (IsEditing() && PreviousControlFocus() && !EndEditing())
        return true;
    return FcWindow::OnControlFocusUp();
}

bool FcEditBox::OnControlFocusDown() {
    if (IsEditing() && NextControlFocus() && !EndEditing())
        return true;
    return FcWindow::OnControlFocusDown();
}

bool FcEditBox::OnControlFocusSelect() {
    if (IsEditing())
        EndEditing();
    else
        StartEditing();
    return true;
}

bool FcEditBox::OnControlFocusCancel() {
    if (!IsEditing())
        return FcWindow::OnControlFocusCancel();
    if (CallOverrideFunction(m_cancel_function)) {
        SetText(m_text_before_editing);
        CancelEditing();
    }
    return true;
}

bool FcEditBox::OnLeftMouseDown() {
    if (!Editable()) {
        OpenComboBox();
        return true;
    }

    const sHit hit = HitUnderCursor();
    if (hit.window == this) {
        DropTypedCharacters();
        if (IsEditing())
            SetCursorFromPoint(hit.point);
        else
            StartEditing();
        return true;
    }

    // A child would only pass the press back up.
    const uint32_t pressed = hit.window && !hit.window->IsWithin(this) ? hit.window->ID() : 0;
    // The edit is finished before the other window sees the press. The end function may delete
    // that window or this box, hence the lookup by identifier afterwards and no use of members.
    EndEditing();
    if (FcWindow* window = FFind<FcWindow>(pressed); window && window->Active())
        window->OnLeftMouseDown();
    return true;
}

bool FcEditBox::OnLeftMouseUp() {
    // Gives up the lock that OpenComboBox took for the length of the press.
    if (m_contents.combo_box && !Editable())
        UnlockFocus();
    return true;
}

void FcEditBox::OpenComboBox() {
    FcComboBox* combo_box = FFind<FcComboBox>(m_contents.combo_box);
    if (!combo_box)
        return;
    LockFocus();
    combo_box->EditBoxClicked();
    // Losing the focus to the list undid the lock, and the list reads it to learn where the press began.
    SetLockingFocus(true);
}

void FcEditBox::StartEditing() {
    // Saved before the start function runs, so cancelling also undoes a text which that function
    // has set.
    m_text_before_editing = Text();
    if (!CallOverrideFunction(m_start_function))
        return;
    LockFocus();
    SetCursorToEnd();
    m_keys_down.reset();
}

bool FcEditBox::EndEditing() {
    if (!CallOverrideFunction(m_end_function))
        return false;
    CancelEditing();
    return true;
}

void FcEditBox::CancelEditing() {
    UnlockFocus();
    SetCursorFromPoint({});
    SetViewOffset({});
}

// The name is passed by value because the callers hand in members, which would be destroyed with
// the box during the call. The identifier is kept in a local for the same reason.
bool FcEditBox::CallOverrideFunction(FcString name) {
    const uint32_t id = ID();
    if (!name.IsEmpty())
        FcScriptEngine::Instance().CallFunction(name);
    return FObjectExists(id);
}

void FcEditBoxAvatar::Draw() {
    // Box() casts without a check, so the type is made sure of here.
    if (!FCast<FcEditBox>(Window()))
        return;
    DrawChildren();
    if (Box().Visible())
        DrawEditableText();
    // The lock alone is not enough, since a box that is not editable holds it too while opening
    // its combo box's list.
    if (Box().LockingFocus() && Box().Editable())
        DrawCursor();
}

void FcEditBoxAvatar::DrawEditableText() {
    const FcEditBox& box = Box();
    const FcFont* font = box.FontResource();
    const FcPoint<int> origin = box.GetDrawingOffset();
    const FcRect<float> clip = FToFloat(VisibleRect() + origin);

    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    for (const FcEditBox::sTextEntry& entry : box.EditableText()) {
        graphics.SetColour(entry.colour);
        graphics.SetBlend(FcGraphicsEngine::B_OnePlusOne);
        graphics.SetAlpha(0);
        graphics.SetZTest(FcGraphicsEngine::ZT_None);
        // Goes from canvas to view to screen: a character at x 130 in a view scrolled by 100, with
        // its origin at 20, is drawn at 50.
        graphics.DrawCharacter(FToFloat(entry.position - box.ViewOffset() + origin), entry.text[0], font, clip);
    }
}

void FcEditBoxAvatar::DrawCursor() {
    const FcEditBox& box = Box();
    const FcRect<int> clip = VisibleRect() + box.GetDrawingOffset();
    const FcPoint<int> cursor = box.CursorOffset() - box.ViewOffset() + box.GetDrawingOffset();
    // Cuts the cursor to the visible part: a line of 12 at y 95 in an area ending at 100 is drawn
    // from 95 to 100. One scrolled wholly out of view gives top >= bottom and is skipped.
    const int32_t top = std::max(cursor.y, clip.top);
    const int32_t bottom = std::min(cursor.y + box.LineHeight(), clip.bottom);
    if (top >= bottom || cursor.x < clip.left || cursor.x > clip.right)
        return;

    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetColour(FcColour::White());
    graphics.DrawLine(float(cursor.x), float(top), float(cursor.x), float(bottom));
}
