#pragma once

#include <array>
#include <memory>

#include "game/presentation/director/Director.h"

/// Fills the director's slots: several hold one class in different configurations, and four wrap another camera
/// in a swap camera that exchanges the foci. Slot 0 stays empty.
void FBuildCameraSet(std::array<std::unique_ptr<iiCamera>, icDirector::CAM_COUNT>& slots);
