#pragma once

#include "engine/frame/screens/ScreenOverlayManager.h"

/// Carries the developer's displays (see DebugOverlays.h). The game keeps it beside its stack of screens and runs it
/// after the top one, so that it draws over everything.
class FcDebugScreen : public FcScreenOverlayManager {
    ZELK_CLASS(FcDebugScreen, FcScreenOverlayManager)

public:
    FcDebugScreen();
};
