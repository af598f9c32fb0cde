#pragma once

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// A click toggles whether it is selected, which is to say checked. The select command does not.
class FcCheckBox : public FcWindow {
    ZELK_CLASS(FcCheckBox, FcWindow)

public:
    explicit FcCheckBox(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    bool OnLeftMouseDown() override;
    bool OnLeftMouseUp() override;
};

/// Draws nothing, not even the children.
class FcCheckBoxAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcCheckBoxAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
