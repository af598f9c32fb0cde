#pragma once

#include "engine/frame/app/Game.h"

/// The scene viewer as an application of its own: a game whose only screen is an FcSceneDemoScreen.
class FcDemoApp : public FcGame {
    ZELK_CLASS(FcDemoApp, FcGame)

public:
    bool Initialise(void* window) override;
};
