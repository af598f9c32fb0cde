#pragma once

#include "game/presentation/hud/toolkit/HUDElement.h"

/// The kinds of HUD element by where the HUD draws them. Underlays come first, while the world's camera is still
/// set, so that they can draw in the world; overlays come after the corner panels, in screen pixels.
class iiHUDUnderlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDUnderlayElement, iiHUDElement)
};

class iiHUDOverlayElement : public iiHUDElement {
    ZELK_CLASS(iiHUDOverlayElement, iiHUDElement)
};

/// A panel stacked in one of the screen's corners. The HUD places it every frame before it draws; the panel
/// says how big it is.
class iiHUDBlockElement : public iiHUDElement {
    ZELK_CLASS(iiHUDBlockElement, iiHUDElement)

public:
    enum eCorner : uint32_t { C_TopLeft, C_TopRight, C_BottomLeft, C_BottomRight, C_Count };

    eCorner Corner() const { return m_corner; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    float X() const { return m_x; }
    float Y() const { return m_y; }
    void SetPosition(float x, float y) {
        m_x = x;
        m_y = y;
    }

protected:
    explicit iiHUDBlockElement(eCorner corner = C_TopLeft) : m_corner(corner) {}
    /// The panel behind the block, its corner nearest the screen's centre cut off, fading out at its edges.
    /// It leaves a translation to the block's top left pushed, in which the block draws; EndPanel pops it.
    void DrawPanel() const;
    static void EndPanel();
    /// A panel's side rounded up to a whole number of its grid's squares, at least one.
    static float SnapToGrid(float size);
    void SetSize(float width, float height) {
        m_width = width;
        m_height = height;
    }

private:
    eCorner m_corner = C_TopLeft;
    float m_x = 0;
    float m_y = 0;
    float m_width = 0;
    float m_height = 0;
};

/// A full-screen page of the HUD's menu. While it is shown the HUD draws it in place of everything else.
class iiHUDMenuElement : public iiHUDOverlayElement {
    ZELK_CLASS(iiHUDMenuElement, iiHUDOverlayElement)

public:
    bool ShowsMenuReticle() const { return m_show_menu_reticle; }
    bool UsesPointer() const { return m_pointer; }
    virtual void OnPrimaryClick(int32_t /*x*/, int32_t /*y*/) {}
    virtual void OnSecondaryClick(int32_t /*x*/, int32_t /*y*/) {}

protected:
    iiHUDMenuElement(bool show_menu_reticle = false, bool pointer = false)
        : m_show_menu_reticle(show_menu_reticle), m_pointer(pointer) {}

private:
    bool m_show_menu_reticle = false;
    bool m_pointer = false;
};
