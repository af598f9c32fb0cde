#pragma once

#include <cstdint>
#include <optional>

#include "engine/frame/screens/Screen.h"
#include "engine/graphics/renderer/Sprite.h"
#include "engine/utils/native/Timer.h"

/// Fades the engine's logo in and out in the middle of the screen, for three seconds in all, and then pops itself.
/// Without the logo's image it goes at once.
class FcLogoScreen : public FiScreen {
    ZELK_CLASS(FcLogoScreen, FiScreen)

public:
    void OnActivate() override;
    void OnDeactivate() override { m_logo.reset(); }
    void OnSuspend() override { m_timer.Stop(); }
    void OnResume() override { m_timer.Start(); }
    void Tick() override {}
    void Render() override;

private:
    void FollowTimetable();

    uint32_t m_phase = 0;
    FcTimer m_timer;  ///< Since the phase began.
    std::optional<FcSprite> m_logo;
};
