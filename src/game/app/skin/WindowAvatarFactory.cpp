#include "game/app/skin/WindowAvatarFactory.h"

#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/StaticWindow.h"
#include "game/app/skin/WindowAvatar.h"

ZELK_REGISTER(icWindowAvatarFactory);

std::unique_ptr<FcWindowAvatar> icWindowAvatarFactory::CreateAvatar(FcWindow* window, const FcString& name) {
    if (!window)
        return Super::CreateAvatar(window, name);
    if (name == kCustomisable)
        return std::make_unique<icCustomisableWindowAvatar>(window);
    const FcClass* window_class = window->DynamicClass();
    if (window_class == FcStaticWindow::StaticClass() || window_class == FcWindow::StaticClass())
        return std::make_unique<icWindowAvatar>(window);
    if (window_class == FcListBox::StaticClass())
        return std::make_unique<icListBoxAvatar>(window);
    return Super::CreateAvatar(window, name);
}
