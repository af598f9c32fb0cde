/*
 * Stacks the four debug overlays in a fixed order: statistics, profile bars, frame rate and script
 * tasks.
 */
#include "engine/frame/debug/DebugScreen.h"

#include "engine/frame/debug/DebugOverlays.h"

ZELK_REGISTER(FcDebugScreen);

FcDebugScreen::FcDebugScreen() {
    Super::Push(std::make_unique<cDebugScreenStatistics>());
    Super::Push(std::make_unique<cDebugScreenProfile>());
    Super::Push(std::make_unique<cDebugScreenFPS>());
    Super::Push(std::make_unique<cDebugScreenTasks>());
}
