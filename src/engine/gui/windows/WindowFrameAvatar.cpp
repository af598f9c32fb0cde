/*
 * Draws the frame's background sprite, then, for developers on a 640 by 480 viewport, a red
 * outline, and last the dimming, a translucent black rectangle over the whole frame. The dimming
 * sets blend, colour and alpha itself, since the outline may just have turned blending off.
 */
#include "engine/gui/windows/WindowFrameAvatar.h"

#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/WindowFrameSim.h"
#include "engine/utils/config/DeveloperMode.h"

ZELK_REGISTER(FcWindowFrameAvatar);

namespace {

constexpr float kDimming = 0.4f;

/// Developers see which part of a screen of this size is safe to use.
constexpr FcPoint<int> kGuidedViewportSize(640, 480);
constexpr FcRect<int> kSafeArea(8, 32, 632, 448);

void OutlineSafeArea(FcGraphicsEngine& graphics) {
    graphics.SetTextureImage(nullptr);
    graphics.SetAlpha(0);
    graphics.SetZTest(FcGraphicsEngine::ZT_None);
    graphics.SetZWrite(false);
    graphics.SetBlend(FcGraphicsEngine::B_None);
    graphics.SetColour(FcColour::Red());
    graphics.DrawRect(kSafeArea);
}

}  // namespace

void FcWindowFrameAvatar::Draw() {
    // The constructor allows a null frame, which draws nothing.
    if (!m_p_frame)
        return;
    m_p_frame->Sprite()->Render();

    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    const FcPoint<int> viewport_size(graphics.Viewport().m_width, graphics.Viewport().m_height);
    if (FcDeveloperMode::IsEnabled() && viewport_size == kGuidedViewportSize)
        OutlineSafeArea(graphics);

    // Black at an alpha of 0.4 leaves 60% of what is there: a value of 200 becomes 120.
    if (m_p_frame->Dim()) {
        graphics.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
        graphics.SetColour(FcColour::Black());
        graphics.SetAlpha(kDimming);
        graphics.DrawFilledRect(m_p_frame->Size());
    }
}
