#pragma once

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Darkens what lies behind it, so that its children stand out.
class FcShaderWindow : public FcWindow {
    ZELK_CLASS(FcShaderWindow, FcWindow)

public:
    static constexpr float DefaultShade() { return 0.4f; }

    explicit FcShaderWindow(FcWindowManager* manager = nullptr, float shade = DefaultShade())
        : FcWindow(manager), m_shade(shade) {}

    std::unique_ptr<FcObject> Clone() const override;

    /// The whole canvas becomes the client area.
    virtual void Set(FcWindow* parent, FcRect<int> rect);

    /// From 0, clear, to 1, black.
    float Shade() const { return m_shade; }

private:
    float m_shade = DefaultShade();
};

/// Fills the window with its shade of black, then draws the children.
class FcShaderWindowAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcShaderWindowAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;

    void Draw() override;
};
