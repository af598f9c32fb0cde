#include "game/app/screens/Scroller.h"

#include <cmath>
#include <utility>

#include "engine/frame/app/Game.h"
#include "engine/gui/text/TextWindow.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/maths/Truncate.h"
#include "game/app/skin/WindowAvatarFactory.h"

ZELK_REGISTER(icScroller);

// The factory goes after the manager, which uses it to the end.
std::unique_ptr<icWindowAvatarFactory> icScroller::m_p_factory;
std::unique_ptr<FcWindowManager> icScroller::m_p_manager;
uint32_t icScroller::m_manager_users = 0;

namespace {

FcWindow* TopOfManager(const FcWindowManager* manager) {
    const FcWindowFrameSim* frame = manager ? manager->Frame(0) : nullptr;
    return frame ? frame->TopWindow() : nullptr;
}

}  // namespace

icScroller::icScroller(icScroller&& other) noexcept
    : FcObject(), m_window_id(std::exchange(other.m_window_id, 0)), m_length(std::exchange(other.m_length, 0)) {}

icScroller& icScroller::operator=(icScroller&& other) noexcept {
    if (this != &other) {
        Destroy();
        m_window_id = std::exchange(other.m_window_id, 0);
        m_length = std::exchange(other.m_length, 0);
    }
    return *this;
}

bool icScroller::Create(const FcString& text_request, const FcRect<int>& rect) {
    Destroy();
    if (m_manager_users == 0) {
        m_p_factory = std::make_unique<icWindowAvatarFactory>();
        m_p_manager = std::make_unique<FcWindowManager>(m_p_factory.get(), FcString());
        m_p_manager->CreateWindowFrame({0, 0, FcGame::DisplayWidth(), FcGame::DisplayHeight()});
    }
    FcWindow* top = TopOfManager(m_p_manager.get());
    if (!top) {
        if (m_manager_users == 0) {
            m_p_manager.reset();
            m_p_factory.reset();
        }
        return false;
    }
    auto* window = new FcWindow(m_p_manager.get());
    window->Set(top, rect);
    m_window_id = window->ID();
    window->SetCanvas({0, 0, rect.Width(), kPageHeight});
    window->SetClientArea({0, 0, rect.Width(), kPageHeight});

    auto* text = new FcTextWindow(m_p_manager.get());
    text->SetFont(kFont);
    text->SetResource(window, {0, rect.Height(), rect.Width(), rect.Height()}, text_request);
    // The text's canvas has grown down to hold the whole text.
    text->SetViewArea({0, 0, rect.Width(), text->Canvas().Height()});
    // The text starts a whole rectangle down, so its bottom edge is the offset at which its last line has left
    // the rectangle's top: scrolling on past it would show nothing but the empty rectangle.
    m_length = static_cast<float>(text->ViewAreaInParent().bottom);

    window->MakeInvisible();
    ++m_manager_users;
    return true;
}

void icScroller::Destroy() {
    FcWindow* window = FFind<FcWindow>(m_window_id);
    m_window_id = 0;
    if (!window)
        return;
    delete window;
    if (--m_manager_users == 0) {
        m_p_manager.reset();
        m_p_factory.reset();
    }
}

bool icScroller::IsCreated() const {
    return FFind<FcWindow>(m_window_id) != nullptr;
}

bool icScroller::IsVisible() const {
    const FcWindow* window = FFind<FcWindow>(m_window_id);
    return window && window->Visible();
}

void icScroller::SetVisible(bool visible) {
    if (FcWindow* window = FFind<FcWindow>(m_window_id))
        window->SetVisible(visible);
}

void icScroller::Render(float offset, const FcRect<int>& rect) {
    FcWindow* window = FFind<FcWindow>(m_window_id);
    FcWindow* top = TopOfManager(m_p_manager.get());
    if (!window || !top)
        return;
    // Placing a plain window shrinks its client area to the rectangle, so the tall page is given back.
    window->Set(top, rect);
    window->SetCanvas({0, 0, rect.Width(), kPageHeight});
    window->SetClientArea({0, 0, rect.Width(), kPageHeight});
    window->SetViewOffset({0, FTruncate(std::floor(offset))});
    m_p_manager->Render();
}
