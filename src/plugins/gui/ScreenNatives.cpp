// The screen natives: the menus move between screens by naming their classes. The game queues each request and
// carries it out at the start of the next frame, so a script may replace the very screen that runs it.

#include "engine/frame/app/Game.h"
#include "engine/frame/screens/Screen.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Registry.h"
#include "game/app/session/DebugTrace.h"
#include "plugins/gui/GuiPackage.h"

namespace {

/// The game, when there is one and the name is that of a screen class; otherwise null, and the refusal traced.
FcGame* GameForScreen(const FcString& class_name) {
    FcGame* game = FcGame::Instance();
    if (!game)
        return nullptr;
    const FcClass* record = FcRegistry::Instance().FindClass(class_name);
    if (!record || !record->IsDerivedFrom(FiScreen::StaticClass())) {
        FDebugTraceLevel(kTraceFailure, "Gui: \"%s\" is not a screen class\n", class_name.CString());
        return nullptr;
    }
    return game;
}

bool PushScreen(FcString class_name) {
    FcGame* game = GameForScreen(class_name);
    if (game)
        game->PushScreen(class_name);
    return game != nullptr;
}

bool SetScreen(FcString class_name) {
    FcGame* game = GameForScreen(class_name);
    if (game)
        game->SetScreen(class_name);
    return game != nullptr;
}

/// Adds an overlay to the overlay manager that will be on top by the time the request is carried out.
bool OverlayScreen(FcString class_name) {
    FcGame* game = GameForScreen(class_name);
    if (game)
        game->AddOverlayScreen(class_name);
    return game != nullptr;
}

bool PopScreen() {
    FcGame* game = FcGame::Instance();
    if (game)
        game->PopScreen();
    return game != nullptr;
}

bool PopScreensTo(FcString class_name) {
    FcGame* game = GameForScreen(class_name);
    if (game)
        game->PopScreensTo(class_name);
    return game != nullptr;
}

/// Leaves the page on top of an overlay manager. The last page takes its manager with it, so that nothing empty is
/// left on the stack.
bool CloseOverlay() {
    FcGame* game = FcGame::Instance();
    const auto* manager = game ? FCast<FcScreenOverlayManager>(game->CurrentScreen()) : nullptr;
    if (!manager)
        return false;
    if (manager->Overlays().Count() > 1)
        game->RemoveLastOverlay();
    else
        game->PopScreen();
    return true;
}

/// The game ends after the present frame, as it does on the quit command.
bool Quit() {
    FcGame* game = FcGame::Instance();
    if (game)
        game->RequestQuit();
    return game != nullptr;
}

const FcPackage::cNativeRegistrar kScreenNatives(GuiPackage(), {ZELK_NATIVE(PushScreen), ZELK_NATIVE(SetScreen),
                                                                ZELK_NATIVE(OverlayScreen), ZELK_NATIVE(PopScreen),
                                                                ZELK_NATIVE(PopScreensTo), ZELK_NATIVE(CloseOverlay),
                                                                ZELK_NATIVE(Quit)});

}  // namespace
