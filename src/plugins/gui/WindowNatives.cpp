// The window natives: a menu page's script builds its windows under the current screen's top window. Texts are
// keys of the localised tables, shown as they stand when no table knows them. A text is a window's title, which the
// game's window skin draws centred in the window's box: a label's in orange, a button's brighter while it has the
// focus.

#include "engine/frame/app/GUIScreen.h"
#include "engine/frame/app/Game.h"
#include "engine/gui/controls/Button.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/skin/WindowAvatar.h"
#include "game/app/skin/WindowAvatarFactory.h"
#include "plugins/gui/GuiPackage.h"

namespace {

/// The window named, or the current screen's top window for 0; null when there is neither.
FcWindow* ParentOrTop(uint32_t window) {
    if (window != 0)
        return FFind<FcWindow>(window);
    const FcGUIScreen* screen = FcGUIScreen::CurrentScreen();
    return screen ? screen->TopWindow() : nullptr;
}

FcWindowManager* CurrentManager() {
    const FcGUIScreen* screen = FcGUIScreen::CurrentScreen();
    return screen ? screen->WindowManager() : nullptr;
}

FcRect<int> Rectangle(int32_t left, int32_t top, int32_t width, int32_t height) {
    return {left, top, left + std::max(width, 0), top + std::max(height, 0)};
}

void ShowText(FcWindow& window, const FcString& key) {
    window.SetTitle(FcLocalisedText::String(key));
}

/// The window's title centred across its box, as the pages place their texts: a box centred on the display.
void CentreText(FcWindow& window) {
    window.ReplaceAvatar(icWindowAvatarFactory::kCustomisable);
    if (auto* avatar = FCast<icCustomisableWindowAvatar>(window.Avatar()))
        avatar->SetTextFormatting(true, 0);
}

/// A text that takes no focus, so that clicks on it reach whatever lies beneath.
FcStaticWindow* NewLabel(FcWindow& parent, const FcRect<int>& rect, const FcString& key) {
    auto* label = new FcStaticWindow(parent.WindowManager());
    if (!label->Set(&parent, rect)) {
        FcWindowManager::DeleteWindow(label->ID());
        return nullptr;
    }
    ShowText(*label, key);
    label->SetAcceptFocus(false);
    CentreText(*label);
    return label;
}

/// A text in the parent (0 for the top window). The result names it, or is 0.
uint32_t CreateText(uint32_t parent, int32_t left, int32_t top, int32_t width, int32_t height, FcString key) {
    FcWindow* window = ParentOrTop(parent);
    if (!window || !window->WindowManager())
        return 0;
    return FcWindow::IDOf(NewLabel(*window, Rectangle(left, top, width, height), key));
}

/// A button labelled with the text that calls the script function, by its full name, when it is clicked.
uint32_t CreateButton(uint32_t parent, int32_t left, int32_t top, int32_t width, int32_t height, FcString key,
                      FcString function) {
    FcWindow* window = ParentOrTop(parent);
    if (!window || !window->WindowManager())
        return 0;
    auto* button = new FcButton(window->WindowManager());
    const FcRect<int> rect = Rectangle(left, top, width, height);
    if (!button->Set(window, rect, function)) {
        FcWindowManager::DeleteWindow(button->ID());
        return 0;
    }
    ShowText(*button, key);
    CentreText(*button);
    return button->ID();
}

/// Sets the text of a window made by CreateText or CreateButton.
bool SetText(uint32_t window, FcString key) {
    FcWindow* target = FFind<FcWindow>(window);
    if (!target || (!FCast<FcStaticWindow>(target) && !FCast<FcButton>(target)))
        return false;
    ShowText(*target, key);
    return true;
}

/// The window and its children take the font; 0 names the default font of the current screen's windows to come.
bool SetFont(uint32_t window, FcString request) {
    if (window == 0) {
        FcWindowManager* manager = CurrentManager();
        if (manager)
            manager->SetDefaultFont(request);
        return manager != nullptr;
    }
    FcWindow* target = FFind<FcWindow>(window);
    if (!target)
        return false;
    target->SetFont(request);
    for (FcWindow* child : target->ChildrenBackToFront())
        child->SetFont(request);
    return true;
}

/// The window where the controller's commands start, and which has the focus in controller mode.
bool SetFirstFocus(uint32_t window) {
    FcWindowManager* manager = CurrentManager();
    FcWindow* target = FFind<FcWindow>(window);
    if (!manager || !target || target->WindowManager() != manager)
        return false;
    manager->SetFirstControlFocus(target);
    return true;
}

/// Links two windows for the controller's up and down commands: down from the first leads to the second.
bool LinkFocus(uint32_t upper, uint32_t lower) {
    FcWindow* first = FFind<FcWindow>(upper);
    FcWindow* second = FFind<FcWindow>(lower);
    if (!first || !second)
        return false;
    first->SetNextControlFocus(second->ID());
    second->SetPreviousControlFocus(first->ID());
    return true;
}

/// The script function that a cancel (Escape) calls when no window takes it.
bool SetCancelFunction(FcString function) {
    FcWindowManager* manager = CurrentManager();
    if (manager)
        manager->SetControlFocusCancelFunction(function);
    return manager != nullptr;
}

/// The top window itself stays: it belongs to the screen.
bool DeleteWindow(uint32_t window) {
    const FcWindow* target = FFind<FcWindow>(window);
    if (!target || target == ParentOrTop(0))
        return false;
    FcWindowManager::DeleteWindow(window);
    return true;
}

int32_t ScreenWidth() {
    return FcGame::DisplayWidth();
}

int32_t ScreenHeight() {
    return FcGame::DisplayHeight();
}

/// The localised text of a key.
FcString Text(FcString key) {
    return FcLocalisedText::String(key);
}

const FcPackage::cNativeRegistrar kWindowNatives(
    GuiPackage(), {ZELK_NATIVE(CreateText), ZELK_NATIVE(CreateButton), ZELK_NATIVE(SetText), ZELK_NATIVE(SetFont),
                   ZELK_NATIVE(SetFirstFocus), ZELK_NATIVE(LinkFocus), ZELK_NATIVE(SetCancelFunction),
                   ZELK_NATIVE(DeleteWindow), ZELK_NATIVE(ScreenWidth), ZELK_NATIVE(ScreenHeight), ZELK_NATIVE(Text)});

}  // namespace
