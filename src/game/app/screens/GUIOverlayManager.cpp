/*
 * Runs a stack of GUI overlays between two side bars and fades script pages in once the bars have
 * come to rest. Push and UncoverTop set m_fade to 0 when a script page comes to the top, Tick
 * raises it, and Render uses it as the overlays' alpha. The pending flag marks a top overlay that
 * still awaits its activation, so that OnDeactivate is not sent to it.
 */
#include "game/app/screens/GUIOverlayManager.h"

#include <algorithm>

#include "engine/frame/app/Game.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/utils/native/Time.h"
#include "game/app/screens/SPGUIScreen.h"
#include "game/app/skin/ShadyBar.h"

ZELK_REGISTER_ABSTRACT(iiGUIOverlayManager);

bool iiGUIOverlayManager::IsScriptPage(const FiScreen* screen) {
    return screen && screen->IsKindOf(iiSPGUIScreen::StaticClass());
}

void iiGUIOverlayManager::Push(std::unique_ptr<FiScreen> overlay) {
    if (!overlay)
        return;
    if (Top() && !IsActivatePending())
        Top()->Call(&FiScreen::OnDeactivate);
    // This must come before the move below, which leaves overlay empty.
    if (IsScriptPage(overlay.get()))
        m_fade = 0;
    Append(std::move(overlay));
}

void iiGUIOverlayManager::UncoverTop() {
    if (!Top())
        return;
    // The uncovered overlay is only marked here; it is not activated within Pop or PopTo.
    SetActivatePending(true);
    if (IsScriptPage(Top()))
        m_fade = 0;
}

void iiGUIOverlayManager::Pop() {
    Super::Pop();
    UncoverTop();
}

void iiGUIOverlayManager::PopTo(const FcString& class_name) {
    Super::PopTo(class_name);
    UncoverTop();
}

void iiGUIOverlayManager::OnActivate() {
    if (Top())
        Top()->Call(&FiScreen::OnActivate);
    SetActivatePending(false);
}

void iiGUIOverlayManager::OnDeactivate() {
    if (Top() && !IsActivatePending())
        Top()->Call(&FiScreen::OnDeactivate);
    SetActivatePending(false);
}

void iiGUIOverlayManager::OnSuspend() {
    if (Top())
        Top()->Call(&FiScreen::OnSuspend);
}

void iiGUIOverlayManager::OnResume() {
    if (Top())
        Top()->Call(&FiScreen::OnResume);
}

void iiGUIOverlayManager::Tick() {
    const int32_t width = FcGame::DisplayWidth();
    const int32_t height = FcGame::DisplayHeight();
    icShadyBar& left = icShadyBar::Vertical();
    left.SetOrigin(kBarInset, 0);
    left.SetHeight(height);
    left.SetTargetHeight(height);
    left.Tick();
    icShadyBar& right = icShadyBar::RHS();
    right.SetOrigin(width - kBarInset, 0);
    right.SetHeight(height);
    right.SetTargetHeight(height);
    right.Tick();
    // The smaller of the two steps is taken, so the fade ends on 1 and does not pass it: at 0.95 a
    // step of 0.1 is cut to 0.05. The fade holds still while either bar moves.
    if (!left.IsMoving() && !right.IsMoving() && m_fade != 1.0f)
        m_fade += std::min(1.0f - m_fade, kFadeInSpeed * FnTimeWin32::AppDeltaTimeSeconds());
    Super::Tick();
}

void iiGUIOverlayManager::Render() {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.Push(FcRenderState::kStateFog);
    icShadyBar::Vertical().Render(true, true);
    icShadyBar::RHS().Render(true, true);
    if (m_fade > 0) {
        // Kept in a local so that the push and the pop agree even if m_fade changes while the
        // overlays draw. At a fade of 0 only the bars are drawn.
        const bool faded = m_fade < 1;
        if (faded) {
            graphics.Push(FcRenderState::kStateGlobalAlpha);
            graphics.SetGlobalAlpha(m_fade);
        }
        Super::Render();
        if (faded)
            graphics.Pop();
    }
    graphics.Pop();
}
