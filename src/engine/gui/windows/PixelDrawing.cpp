/*
 * Sets up the graphics for flat drawing in window pixels, without blending, depth or culling. It
 * saves nothing, so a caller that needs the old state has to push it first, as FcMouse::Render
 * does.
 */
#include "engine/gui/windows/PixelDrawing.h"

#include "engine/graphics/renderer/GraphicsEngine.h"

void FPrepareForPixelDrawing(FcGraphicsEngine& graphics) {
    graphics.SetTextureFilter(FcGraphicsEngine::TF_None);
    graphics.SetUseTextureAlpha(false);
    graphics.SetAlpha(1);
    graphics.SetBlend(FcGraphicsEngine::B_None);
    graphics.SetClipPlanes(0, 1);
    graphics.SetColour(FcColour::White());
    graphics.SetViewportToWindow();
    graphics.SetIdentityTransform();
    graphics.SetPixelCamera();
    graphics.SetZTest(FcGraphicsEngine::ZT_None);
    graphics.SetZWrite(false);
    graphics.SetCull(FcGraphicsEngine::C_None);
}
