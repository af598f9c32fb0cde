/*
 * Sets drawing state on the shared graphics engine, where it stays until something changes it, so
 * other drawing in between calls for setting it again.
 */
#include "engine/gui/text/HtmlStyle.h"

#include "engine/graphics/renderer/GraphicsEngine.h"

void FPrepareForHtmlText() {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetBlend(FcGraphicsEngine::B_OnePlusOne);
    graphics.SetAlpha(0);
    graphics.SetZTest(FcGraphicsEngine::ZT_None);
    graphics.SetZWrite(false);
}

// Sets only colour and widths; blending is left as it was.
void FDrawHtmlLine(int32_t left, int32_t right, int32_t y) {
    FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
    graphics.SetColour(kHtmlBaseColour);
    graphics.SetLineWidth(1);
    graphics.SetLineFadeWidth(0);
    graphics.DrawLine(float(left), float(y), float(right), float(y));
}
