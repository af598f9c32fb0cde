#pragma once

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// One of a group, of which one at most is selected. The radio buttons under one parent form the group.
class FcRadioButton : public FcWindow {
    ZELK_CLASS(FcRadioButton, FcWindow)

public:
    explicit FcRadioButton(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    /// Checking unchecks the rest of the group, which is the only way to uncheck one: false does nothing.
    void SetChecked(bool checked);

    bool OnControlFocusSelect() override;
    bool OnLeftMouseDown() override;
    /// Checks the button even if the press was elsewhere.
    bool OnLeftMouseUp() override;
};

/// Draws nothing, not even the children.
class FcRadioButtonAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcRadioButtonAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
