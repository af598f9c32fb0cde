#pragma once

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// A label or a container, with no behaviour of its own. It is selected and deselected along with any of its children.
class FcStaticWindow : public FcWindow {
    ZELK_CLASS(FcStaticWindow, FcWindow)

public:
    using FcWindow::FcWindow;

    std::unique_ptr<FcObject> Clone() const override;
};

/// Draws only the children. It is there for a game's factory: the engine's does not use it.
class FcStaticWindowAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcStaticWindowAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;
};
