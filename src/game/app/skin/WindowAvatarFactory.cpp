/*
 * Picks the avatar for a window, first by the requested name and then by the window's class, and
 * leaves whatever it does not know to the base factory.
 */
#include "game/app/skin/WindowAvatarFactory.h"

#include "engine/gui/controls/CheckBox.h"
#include "engine/gui/controls/ListBox.h"
#include "engine/gui/controls/SliderControl.h"
#include "engine/gui/controls/StaticWindow.h"
#include "game/app/skin/WindowAvatar.h"

ZELK_REGISTER(icWindowAvatarFactory);

std::unique_ptr<FcWindowAvatar> icWindowAvatarFactory::CreateAvatar(FcWindow* window, const FcString& name) {
    // The class tests below need a window to ask.
    if (!window)
        return Super::CreateAvatar(window, name);
    if (name == kCustomisable)
        return std::make_unique<icCustomisableWindowAvatar>(window);
    // The classes are compared for equality, so a class derived from FcListBox, say, matches none
    // of these and gets the base factory's avatar.
    const FcClass* window_class = window->DynamicClass();
    if (window_class == FcStaticWindow::StaticClass() || window_class == FcWindow::StaticClass())
        return std::make_unique<icWindowAvatar>(window);
    if (window_class == FcListBox::StaticClass())
        return std::make_unique<icListBoxAvatar>(window);
    if (window_class == FcSliderControl::StaticClass())
        return std::make_unique<icSliderAvatar>(window);
    if (window_class == FcCheckBox::StaticClass())
        return std::make_unique<icCheckBoxAvatar>(window);
    return Super::CreateAvatar(window, name);
}
