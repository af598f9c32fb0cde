/*
 * Keeps three structures in step: the window tree, the root and manager that each window
 * remembers, and the parallel tree of avatars. Changes to the tree go through FcTree first, and
 * the cached root, the manager and the avatar links are then brought into line with the new
 * parent. Avatars are made lazily and owned by their windows, although they also hang in a node
 * tree that can own nodes itself, so auto-delete is switched whenever ownership changes hands.
 */
#include "engine/gui/windows/Window.h"

#include <algorithm>

#include "engine/graphics/font/Font.h"
#include "engine/gui/Errors.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/gui/windows/WindowAvatarFactory.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/diagnostics/Trace.h"

ZELK_REGISTER(FcWindow);

FcWindow::FcWindow() = default;

FcWindow::FcWindow(FcWindowManager* manager) : m_p_manager(manager) {
    if (manager)
        m_settings.font.Load(manager->DefaultFontRequest());
}

// FcTree's own copying would not do: the clone of a window starts out under the original's parent.
FcWindow::FcWindow(const FcWindow& other) : FcTree(), m_p_manager(other.m_p_manager), m_settings(other.m_settings) {
    FcTree::operator=(other);
    // Each clone is first attached to the original's parent by its own copy constructor, and
    // SetParent then moves it here. A newly attached child becomes the front-most, so going from
    // back to front keeps the order.
    for (const FcWindow* child : other.ChildrenBackToFront()) {
        if (FcWindow* clone = FClone(*child).release())
            clone->SetParent(this);
    }
    SetParent(other.ParentWindow());
}

FcWindow& FcWindow::operator=(const FcWindow& other) {
    if (this != &other) {
        FcTree::operator=(other);
        m_settings = other.m_settings;
        m_title.MakeEmpty();
        m_overrides = {};
        m_selected = false;
    }
    return *this;
}

FcWindow::~FcWindow() {
    // Not UnlockFocus, which would look for a new focus in a tree that is coming apart.
    m_locking_focus = false;
    if (m_p_manager)
        m_p_manager->ForgetWindow(*this);
    if (Parent())
        Parent()->RemoveChild(this);

    // Done here and not left to FcTree, so that a child that lives on forgets this root.
    while (FcTree* child = FirstChild()) {
        FcWindow::RemoveChild(child);
        if (child->AutoDelete())
            delete child;
    }
}

std::unique_ptr<FcObject> FcWindow::Clone() const {
    return std::make_unique<FcWindow>(*this);
}

void FcWindow::Update() {
    UpdateViewOffset();
    ForEachChildWindow([](FcWindow& child) { child.Update(); });
}

void FcWindow::AddChild(FcTree* child) {
    FcTree::AddChild(child);
    FcWindow* window = FCast<FcWindow>(child);
    if (!window)
        return;
    // Must follow FcTree::AddChild, because the root is derived from the child's new parent.
    window->UpdateUltimateParent();
    if (window->m_p_manager != m_p_manager)
        window->SetWindowManager(m_p_manager);
    if (m_p_avatar && window->m_p_avatar)
        window->m_p_avatar->AttachToParent(m_p_avatar.get());
}

void FcWindow::RemoveChild(FcTree* child) {
    // A node that is not a direct child is ignored, so its links to its real parent stay intact.
    if (!child || child->Parent() != this)
        return;
    FcTree::RemoveChild(child);
    if (FcWindow* window = FCast<FcWindow>(child)) {
        window->UpdateUltimateParent();
        if (window->m_p_avatar)
            window->m_p_avatar->AttachToParent(nullptr);
    }
}

void FcWindow::RemoveAllChildren() {
    while (FirstChild())
        RemoveChild(FirstChild());
    if (m_p_avatar)
        m_p_avatar->RemoveAllChildren();
}

void FcWindow::DeleteAllChildren() {
    // A window's destructor takes it out of this list, which is what moves the loop on to the next
    // child.
    while (FirstChild())
        delete FirstChild();
    if (m_p_avatar)
        m_p_avatar->DeleteAllChildren();
}

// Only clears the cached root. SetParent follows this with UpdateUltimateParent to fill it in
// again.
void FcWindow::AttachToParent(FcTree* parent) {
    m_p_ultimate_parent = nullptr;
    FcTree::AttachToParent(parent);
}

bool FcWindow::SetParent(FcWindow* parent) {
    if (parent == Parent())
        return true;
    // IsWithin counts the window itself, so this refuses both a descendant and the window as its
    // own parent; either would close a loop that walks up the tree never leave.
    if (parent && parent->IsWithin(this))
        return false;
    AttachToParent(parent);
    UpdateUltimateParent();
    return true;
}

bool FcWindow::BringToFront() {
    FcTree* parent = Parent();
    if (!parent)
        return true;
    if (!parent->IsChild(this))
        return FDebugFail(GUIError::kNotAChild);
    // The qualified calls skip the FcWindow overrides. The parent stays the same, so root, manager
    // and avatar links need no update, and adding the window again puts it first, which is the
    // front.
    parent->FcTree::RemoveChild(this);
    parent->FcTree::AddChild(this);
    return true;
}

void FcWindow::UpdateUltimateParent() {
    FcWindow* parent = ParentWindow();
    // Relies on the parent's root being up to date, hence the descent from parent to children. A
    // parent without a recorded root counts as the root itself, and a window without a parent gets
    // null.
    m_p_ultimate_parent = parent && parent->m_p_ultimate_parent ? parent->m_p_ultimate_parent : parent;
    ForEachChildWindow([](FcWindow& child) { child.UpdateUltimateParent(); });
}

FcWindow* FcWindow::ParentWindow() const {
    return FCast<FcWindow>(Parent());
}

bool FcWindow::IsWithin(const FcWindow* ancestor) const {
    for (const FcWindow* window = this; window; window = window->ParentWindow()) {
        if (window == ancestor)
            return true;
    }
    return false;
}

FcArray<FcWindow*> FcWindow::ChildrenBackToFront() const {
    FcArray<FcWindow*> children;
    ForEachChildWindow([&](FcWindow& child) { children.Add(&child); });
    std::ranges::reverse(children);
    return children;
}

void FcWindow::SetWindowManager(FcWindowManager* manager) {
    m_p_manager = manager;
    ForEachChildWindow([&](FcWindow& child) { child.SetWindowManager(manager); });
}

FcWindowAvatar* FcWindow::Avatar() {
    // If the factory gives null, nothing is remembered and the next call asks it again.
    if (!m_p_avatar)
        AttachAvatar(CreateAvatar({}));
    return m_p_avatar.get();
}

void FcWindow::AttachAvatar(std::unique_ptr<FcWindowAvatar> avatar) {
    DetachAvatar();
    m_p_avatar = std::move(avatar);
    if (!m_p_avatar)
        return;
    // The unique_ptr owns the avatar from here on, so the parent node must not delete it as well.
    m_p_avatar->SetAutoDelete(false);
    // Asking for the parent's avatar may create it, and in turn those of the windows above. An
    // avatar that already has a parent, as after OustAvatar, keeps its place.
    if (!m_p_avatar->Parent() && ParentWindow())
        m_p_avatar->AttachToParent(ParentWindow()->Avatar());
    for (FcWindow* child : ChildrenBackToFront()) {
        if (child->m_p_avatar)
            child->m_p_avatar->AttachToParent(m_p_avatar.get());
    }
}

std::unique_ptr<FcWindowAvatar> FcWindow::DetachAvatar() {
    FcWindowAvatar* avatar = m_p_avatar.release();
    if (!avatar)
        return nullptr;
    avatar->SetAutoDelete(true);
    // With a parent node, auto-delete has just made that node the owner, so the caller gets null
    // and must not expect to hold the avatar.
    return std::unique_ptr<FcWindowAvatar>(avatar->Parent() ? nullptr : avatar);
}

void FcWindow::ReplaceAvatar(const FcString& name) {
    std::unique_ptr<FcWindowAvatar> avatar = CreateAvatar(name);
    if (avatar && m_p_avatar) {
        // Has to happen while the old avatar is still linked in, as its siblings show where the
        // new one belongs.
        avatar->OustAvatar(m_p_avatar.get());
        // Nothing would set it again on a frame's top window.
        avatar->SetVisibleRect(m_p_avatar->VisibleRect());
    }
    // Destroyed before AttachAvatar, whose DetachAvatar would otherwise leave the old avatar alive
    // under its parent node.
    m_p_avatar.reset();
    AttachAvatar(std::move(avatar));
}

std::unique_ptr<FcWindowAvatar> FcWindow::CreateAvatar(const FcString& name) {
    FiWindowAvatarFactory* factory = m_p_manager ? m_p_manager->AvatarFactory() : nullptr;
    return factory ? factory->CreateAvatar(this, name) : std::make_unique<FcWindowAvatar>(this);
}

void FcWindow::SetTitle(const FcString& title) {
    m_title = title;
    SetName(title);
}

void FcWindow::SetFont(const FcString& request) {
    m_settings.font.Load(request);
}

int32_t FcWindow::LineHeight() const {
    const FcFont* font = FontResource();
    return font ? static_cast<int32_t>(font->FontHeight()) : 0;
}
