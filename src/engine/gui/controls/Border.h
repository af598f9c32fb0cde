#pragma once

#include <cstdint>

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Takes a window's place in the tree and holds it as its child, with a margin all round for an avatar to draw in.
class FcBorder : public FcWindow {
    ZELK_CLASS(FcBorder, FcWindow)

public:
    static constexpr uint32_t DefaultWidth() { return 7; }

    FcBorder() = default;
    /// Attaches to the window.
    FcBorder(FcWindow* window, uint32_t width);

    std::unique_ptr<FcObject> Clone() const override;

    /// The window stays where it is on the screen if the parent has room for the margin. Null empties the border.
    bool AttachToWindow(FcWindow* window, uint32_t width);

    uint32_t Width() const { return m_width; }
    /// Changes no geometry.
    void SetWidth(uint32_t width) { m_width = width; }

private:
    uint32_t m_width = 1;
};

/// Draws nothing, not even the children.
class FcBorderAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcBorderAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override {}
};
