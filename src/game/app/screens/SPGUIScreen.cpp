#include "game/app/screens/SPGUIScreen.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "engine/frame/app/Game.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/PopUpCommsScreen.h"
#include "game/app/session/DebugTrace.h"
#include "game/career/Comms.h"

ZELK_REGISTER_ABSTRACT(iiSPGUIScreen);

namespace {

/// Of the pages in one manager only the topmost draws.
constexpr const char* kPageClass = "iiSPGUIScreen";

FcScreenOverlayManager* CurrentManager() {
    FcGame* game = FcGame::Instance();
    return game ? FCast<FcScreenOverlayManager>(game->CurrentScreen()) : nullptr;
}

void TickMouse() {
    if (FcMouse* mouse = FcMouse::Instance())
        mouse->Tick();
}

}  // namespace

bool iiSPGUIScreen::IsConversationShown() {
    const icComms* comms = icComms::Instance();
    const icPopUpCommsScreen* panel = icPopUpCommsScreen::Instance();
    return comms && comms->IsInConversation() && panel && panel->IsInView();
}

bool iiSPGUIScreen::Initialise() {
    // Whatever the base makes of it, the page is what the script builds.
    Super::Initialise();
    const FcString function = ScriptFunction();
    const bool built = FcScriptEngine::Instance().CallFunction(function);
    if (!built)
        FDebugTraceLevel(0, "The page %s could not be built by %s\n", ClassName(), function.CString());
    return built;
}

void iiSPGUIScreen::OnActivate() {
    // The windows are laid out for the whole of the display as it is now, whatever the last page left.
    FcGraphicsEngine::Instance().SetViewportToWindow();
    m_built_width = FcGame::DisplayWidth();
    m_built_height = FcGame::DisplayHeight();
    Super::OnActivate();
    FcWindowManager* windows = WindowManager();
    const std::optional<sPlace> place = std::exchange(m_marked_on_leaving, std::nullopt);
    if (!windows || !place)
        return;
    // In place of the item that the page's script marks first; with the pointer in use it only waits for the keys.
    if (FcWindow* marked = WindowAt(*place)) {
        windows->SetFirstControlFocus(marked);
        m_last_marked = marked->ID();
    }
}

void iiSPGUIScreen::OnDeactivate() {
    // The windows go with the base's deactivation.
    if (const FcWindowManager* windows = WindowManager()) {
        const FcWindow* marked = windows->Focus();
        if (!marked)
            marked = FFind<FcWindow>(m_last_marked);
        m_marked_on_leaving = marked ? PlaceOf(*marked) : std::nullopt;
    }
    m_last_marked = 0;
    Super::OnDeactivate();
}

namespace {

/// Calls the visit on the window and on every window beneath it, depth first and front to back, until it answers
/// true; answers whether it did.
bool VisitWindows(FcWindow& window, const std::function<bool(FcWindow&)>& visit) {
    if (visit(window))
        return true;
    for (FcTree* child = window.FirstChild(); child; child = child->NextSibling()) {
        if (auto* child_window = FCast<FcWindow>(child); child_window && VisitWindows(*child_window, visit))
            return true;
    }
    return false;
}

}  // namespace

std::optional<iiSPGUIScreen::sPlace> iiSPGUIScreen::PlaceOf(const FcWindow& window) const {
    FcWindow* top = TopWindow();
    uint32_t ordinal = 0;
    const bool found = top && VisitWindows(*top, [&](FcWindow& candidate) {
                           if (&candidate == &window)
                               return true;
                           ordinal += candidate.AcceptFocus() ? 1 : 0;
                           return false;
                       });
    if (!found)
        return std::nullopt;
    return sPlace{ordinal, window.Name()};
}

FcWindow* iiSPGUIScreen::WindowAt(const sPlace& place) const {
    FcWindow* top = TopWindow();
    FcWindow* found = nullptr;
    uint32_t ordinal = 0;
    if (top) {
        VisitWindows(*top, [&](FcWindow& candidate) {
            if (!candidate.AcceptFocus())
                return false;
            if (ordinal++ != place.ordinal)
                return false;
            found = &candidate;
            return true;
        });
    }
    // A page built otherwise this time has no such item.
    return found && found->Name() == place.name ? found : nullptr;
}

void iiSPGUIScreen::KeepAMarkForTheKeys() {
    FcWindowManager* windows = WindowManager();
    if (!windows)
        return;
    if (const FcWindow* focus = windows->Focus()) {
        m_last_marked = focus->ID();
        return;
    }
    FcWindow* last = FFind<FcWindow>(m_last_marked);
    if (FcWindowManager::m_input_mode == FcWindowManager::kPointerMode) {
        // The pointer leaves the item alone: no mark shows while it is in use, and keys pick up from that item.
        if (last && windows->FirstControlFocus() != last)
            windows->SetFirstControlFocus(last);
        return;
    }
    // A key came while nothing was marked, and did nothing: it marks the item the keys start from instead.
    if (FcWindow* first = windows->FirstControlFocus()) {
        windows->SetFocus(first);
        FcWindow::QueueSound(FcWindow::kSoundMove);
    }
}

void iiSPGUIScreen::FollowTheDisplay() {
    if (!WindowManager() || (m_built_width == FcGame::DisplayWidth() && m_built_height == FcGame::DisplayHeight()))
        return;
    // As when a page that it opened closes: the page goes and comes back, with the mark where it was.
    OnDeactivate();
    OnActivate();
}

void iiSPGUIScreen::Tick() {
    if (!FcGame::Instance())
        return;
    if (const FcScreenOverlayManager* manager = CurrentManager()) {
        if (manager->Top() != this)
            return;
        FollowTheDisplay();
        if (IsConversationShown()) {
            if (FcWindowManager* windows = WindowManager())
                windows->DisableInputs();
            icPopUpCommsScreen::Instance()->Tick();
            TickMouse();
            return;
        }
        if (FcWindowManager* windows = WindowManager())
            windows->EnableInputs();
    }
    if (!CurrentManager())
        FollowTheDisplay();
    TickMouse();
    if (icPopUpCommsScreen* panel = icPopUpCommsScreen::Instance())
        panel->Tick();
    Super::Tick();
    // After the pointer has had its say, so that the keys of the next frame find the item it took the mark from.
    KeepAMarkForTheKeys();
}

void iiSPGUIScreen::Render() {
    if (!FcGame::Instance())
        return;
    const float target = IsConversationShown() ? kDimmedFade : 1.0f;
    const float step = (1.0f - kDimmedFade) / kFadeSeconds * FnTimeWin32::GameDeltaTimeSeconds();
    m_fade = m_fade < target ? std::min(m_fade + step, target) : std::max(m_fade - step, target);

    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.Push(FcRenderState::kStateGlobalAlpha | FcRenderState::kStateFog);
    graphics.SetGlobalAlpha(graphics.GlobalAlpha() * m_fade);
    graphics.EnableFog(false);
    const FcScreenOverlayManager* manager = CurrentManager();
    if (!manager || manager->TopOfClass(kPageClass) == this) {
        Super::Render();
        if (icPopUpCommsScreen* panel = icPopUpCommsScreen::Instance())
            panel->Render();
        if (FcMouse* mouse = FcMouse::Instance(); mouse && ShowsPointer())
            mouse->Render();
    }
    graphics.Pop();
}
