#include "engine/gui/controls/RadioButton.h"

ZELK_REGISTER(FcRadioButton);
ZELK_REGISTER(FcRadioButtonAvatar);

FcRadioButton::FcRadioButton(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
    SetBeepOnGainFocus(true);
}

std::unique_ptr<FcObject> FcRadioButton::Clone() const {
    return std::make_unique<FcRadioButton>(*this);
}

void FcRadioButton::SetChecked(bool checked) {
    if (!checked || Selected())
        return;
    Select();
    if (!Parent())
        return;
    for (FcTree* sibling : Parent()->Children()) {
        if (sibling != this && sibling->DynamicClass() == StaticClass())
            static_cast<FcRadioButton*>(sibling)->Deselect();
    }
}

bool FcRadioButton::OnControlFocusSelect() {
    SetChecked(true);
    return true;
}

bool FcRadioButton::OnLeftMouseDown() {
    SetLockingFocus(true);
    return true;
}

bool FcRadioButton::OnLeftMouseUp() {
    SetLockingFocus(false);
    if (HitUnderCursor().window == this) {
        PlaySound(kSoundAccept);
        SetChecked(true);
    }
    return true;
}
