#pragma once

#include "engine/graphics/scene/SceneNode.h"
#include "engine/utils/maths/Rect.h"

class FcWindow;

/// Draws a window. Avatars form a tree beside that of the windows, but each belongs to its window. This base draws
/// only the window's children; a subclass overrides Draw to give a class of window its look.
class FcWindowAvatar : public FcSceneNode {
    ZELK_CLASS(FcWindowAvatar, FcSceneNode)

public:
    explicit FcWindowAvatar(FcWindow* window = nullptr) : m_p_window(window) {}
    /// Copies the link to the window and nothing else.
    FcWindowAvatar(const FcWindowAvatar& other) : FcSceneNode(), m_p_window(other.m_p_window) {}
    FcWindowAvatar& operator=(const FcWindowAvatar&) = default;

    /// Called with the pixel camera in force. It need not restore the render state.
    virtual void Draw() { DrawChildren(); }

    FcWindow* Window() const { return m_p_window; }

    /// The part of the window's view that is on the screen, measured from the view's top left.
    const FcRect<int>& VisibleRect() const { return m_visible_rect; }
    void SetVisibleRect(const FcRect<int>& rect) { m_visible_rect = rect; }

    /// Takes the place of `old` among its parent's children. `old` is then fit only to be deleted.
    void OustAvatar(FcWindowAvatar* old);

protected:
    /// Clips the window's children to the visible rectangle and draws them from back to front.
    void DrawChildren();

private:
    FcWindow* m_p_window = nullptr;
    FcRect<int> m_visible_rect;
};
