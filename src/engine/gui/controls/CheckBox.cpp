/*
 * Takes the focus lock on a press and toggles the selection on the release, provided that the lock
 * is held and the cursor is over the box; a release elsewhere only gives up the lock.
 */
#include "engine/gui/controls/CheckBox.h"

ZELK_REGISTER(FcCheckBox);
ZELK_REGISTER(FcCheckBoxAvatar);

FcCheckBox::FcCheckBox(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
}

std::unique_ptr<FcObject> FcCheckBox::Clone() const {
    return std::make_unique<FcCheckBox>(*this);
}

bool FcCheckBox::OnLeftMouseDown() {
    LockFocus();
    return true;
}

bool FcCheckBox::OnLeftMouseUp() {
    if (!LockingFocus())
        return true;
    UnlockFocus();
    if (HitUnderCursor().window != this)
        return true;
    PlaySound(kSoundAccept);
    if (Selected())
        Deselect();
    else
        Select();
    return true;
}
