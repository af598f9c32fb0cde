#include "engine/gui/controls/ShaderWindow.h"

#include "engine/graphics/renderer/GraphicsEngine.h"

ZELK_REGISTER(FcShaderWindow);
ZELK_REGISTER(FcShaderWindowAvatar);

std::unique_ptr<FcObject> FcShaderWindow::Clone() const {
    return std::make_unique<FcShaderWindow>(*this);
}

void FcShaderWindow::Set(FcWindow* parent, FcRect<int> rect) {
    FcWindow::Set(parent, rect);
    SetClientArea(Canvas());
}

void FcShaderWindowAvatar::Draw() {
    if (const FcShaderWindow* window = FCast<FcShaderWindow>(Window())) {
        FcGraphicsEngine& graphics = FcGraphicsEngine::Instance();
        graphics.SetBlend(FcGraphicsEngine::B_AlphaPlusInvAlpha);
        graphics.SetColour(FcColour::Black());
        graphics.SetAlpha(window->Shade());
        graphics.DrawFilledRect(VisibleRect() + window->GetDrawingOffset());
    }
    DrawChildren();
}
