/*
 * DrawChildren works out each child's visible rectangle from its parent's before drawing it, so
 * clipping passes from the top down, and OustAvatar relinks siblings by hand so that a replacement
 * keeps the drawing node's place.
 */
#include "engine/gui/windows/WindowAvatar.h"

#include "engine/gui/windows/Window.h"

ZELK_REGISTER(FcWindowAvatar);

void FcWindowAvatar::DrawChildren() {
    if (!m_p_window)
        return;
    // Converts from view to client area coordinates, in which the children's offsets are given. A
    // visible rectangle at (0, 0), a view offset of (0, 50) and a client area at (10, 10) give one
    // at (-10, 40).
    const FcRect<int> shown = m_visible_rect + m_p_window->ViewOffset() - m_p_window->ClientArea().TopLeft();
    for (FcWindow* child : m_p_window->ChildrenBackToFront()) {
        FcWindowAvatar* avatar = child->Avatar();
        if (!avatar)
            continue;
        const FcRect<int> part = child->ViewAreaInParent().Intersection(shown);
        avatar->SetVisibleRect(part - child->OffsetIntoParent());
        if (!part.IsEmpty() && child->Visible())
            avatar->Draw();
    }
}

void FcWindowAvatar::OustAvatar(FcWindowAvatar* old) {
    FcTree* parent = old ? old->Parent() : nullptr;
    AttachToParent(parent);
    if (!parent)
        return;

    // That made this the first child; move it along to where the old one is.
    parent->SetFirstChild(NextSibling());
    SetNextSibling(old->NextSibling());
    if (parent->FirstChild() == old)
        parent->SetFirstChild(this);
    for (FcTree* sibling : parent->Children()) {
        if (sibling->NextSibling() == old)
            sibling->SetNextSibling(this);
    }
}
