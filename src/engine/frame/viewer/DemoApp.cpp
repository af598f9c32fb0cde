/*
 * Starts the game and, if that succeeds, opens the scene viewer's screen.
 */
#include "engine/frame/viewer/DemoApp.h"

ZELK_REGISTER(FcDemoApp);

bool FcDemoApp::Initialise(void* window) {
    if (!Super::Initialise(window))
        return false;
    PushScreen("FcSceneDemoScreen");
    return true;
}
