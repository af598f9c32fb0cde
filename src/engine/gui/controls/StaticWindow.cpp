#include "engine/gui/controls/StaticWindow.h"

ZELK_REGISTER(FcStaticWindow);
ZELK_REGISTER(FcStaticWindowAvatar);

std::unique_ptr<FcObject> FcStaticWindow::Clone() const {
    return std::make_unique<FcStaticWindow>(*this);
}
