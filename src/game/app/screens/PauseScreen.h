#pragma once

#include "engine/frame/screens/Screen.h"
#include "engine/graphics/font/Font.h"

/// The overlay of a paused game or base: an orange bar sweeps across the display, and once it has settled the word
/// for "paused" and the build's version appear.
class icPauseScreen : public FiScreen {
    ZELK_CLASS(icPauseScreen, FiScreen)

public:
    static inline const char* const kLargeFont = "font:/fonts/square721 bdex bt_19pt";
    static inline const char* const kSmallFont = "font:/fonts/square721 bdex bt_8pt";
    static inline const char* const kPausedKey = "pda_paused";

    icPauseScreen();

    void OnActivate() override;
    void OnDeactivate() override;
    void Tick() override;
    void Render() override;

private:
    FcPtr<FcFont> m_p_large_font;
    FcPtr<FcFont> m_p_small_font;
};
