/*
 * Builds a frame around its top window and a background of the same size. The constructors all
 * lead to the private one, which makes the avatar and the sprite, hides the top window if there is
 * one and keeps just its identifier. Each later use looks the window up again through TopWindow.
 * The avatar reads the sprite, size and dimming back from the frame when it draws.
 */
#include "engine/gui/windows/WindowFrameSim.h"

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowFrameAvatar.h"
#include "engine/gui/windows/WindowManager.h"

ZELK_REGISTER(FcWindowFrameSim);

namespace {

constexpr float kBackgroundDepth = 0.1f;

}  // namespace

FcWindowFrameSim::FcWindowFrameSim(FcWindowManager* manager, std::unique_ptr<FcWindow> top_window)
    : m_p_manager(manager),
      m_p_avatar(std::make_unique<FcWindowFrameAvatar>(this)),
      m_p_sprite(std::make_unique<FcSprite>()) {
    if (top_window) {
        top_window->MakeInvisible();
        // Ownership passes from the pointer to the identifier here. The destructor deletes by it,
        // which does nothing if the window has gone already.
        m_top_window = top_window.release()->ID();
    }
    m_p_sprite->SetPos(0, 0, kBackgroundDepth);
    m_p_sprite->SetFilter(true);
}

FcWindowFrameSim::FcWindowFrameSim() : FcWindowFrameSim(nullptr, std::make_unique<FcWindow>()) {}

FcWindowFrameSim::FcWindowFrameSim(FcWindowManager* manager, const FcRect<int>& rect)
    : FcWindowFrameSim(manager, std::make_unique<FcWindow>(manager)) {
    m_size = rect;
    TopWindow()->SetViewArea(rect);
    TopWindow()->SetClientArea(rect);
    if (manager)
        manager->SetActiveWindow(TopWindow());
}

FcWindowFrameSim::FcWindowFrameSim(FcWindowManager* manager, const FcString&, const FcString& contents)
    : FcWindowFrameSim(manager, FcRect<int>()) {
    TopWindow()->Build(contents);
}

// If the other frame has lost its top window, the copy has none either. Nothing here makes the
// copied window the active one.
FcWindowFrameSim::FcWindowFrameSim(const FcWindowFrameSim& other)
    : FcWindowFrameSim(other.m_p_manager, other.TopWindow() ? FClone(*other.TopWindow()) : nullptr) {
    FcObject::operator=(other);
    m_size = other.m_size;
    m_dim = other.m_dim;
}

FcWindowFrameSim::~FcWindowFrameSim() {
    FcWindowManager::DeleteWindow(m_top_window);
}

std::unique_ptr<FcObject> FcWindowFrameSim::Clone() const {
    return std::make_unique<FcWindowFrameSim>(*this);
}

FcWindow* FcWindowFrameSim::TopWindow() const {
    return FFind<FcWindow>(m_top_window);
}

void FcWindowFrameSim::SetBackgroundImage(const FcString& request, bool dim) {
    m_p_sprite->SetTexturePage(request);
    m_p_sprite->SetWidth(float(Width()));
    m_p_sprite->SetHeight(float(Height()));
    m_p_sprite->SetPos(0, 0, kBackgroundDepth);
    m_dim = dim;
}

void FcWindowFrameSim::SetPlacement(FcVector top_left, FcVector top_right, FcVector bottom_left) {
    // The step in space for one pixel: a frame 640 pixels wide whose top corners are 2 units apart
    // gets 2 / 640 = 0.003125. Needs a width and height other than zero.
    const FcVector across = (top_right - top_left) / float(Width());
    const FcVector down = (bottom_left - top_left) / float(Height());
    m_p_avatar->SetTransform(top_left, FcMatrix3x3(across, down, FCrossProduct(across, down)));
}
