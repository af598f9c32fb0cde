#include "game/app/screens/SPGUIScreen.h"

#include <algorithm>

#include "engine/frame/app/Game.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"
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

void iiSPGUIScreen::Tick() {
    if (!FcGame::Instance())
        return;
    if (const FcScreenOverlayManager* manager = CurrentManager()) {
        if (manager->Top() != this)
            return;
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
    TickMouse();
    if (icPopUpCommsScreen* panel = icPopUpCommsScreen::Instance())
        panel->Tick();
    Super::Tick();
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
        if (FcMouse* mouse = FcMouse::Instance())
            mouse->Render();
    }
    graphics.Pop();
}
