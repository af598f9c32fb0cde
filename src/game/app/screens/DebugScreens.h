#pragma once

#include <cstdint>

#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/graphics/font/Font.h"

/// Developers' overlays over the running game: what the player's target knows of itself, and the collision and
/// steering shapes of every sim of the active world.
class icDebugScreen : public FcScreenOverlayManager {
    ZELK_CLASS(icDebugScreen, FcScreenOverlayManager)

public:
    icDebugScreen();
};

/// Prints the player's target's debug information in the page that the game's debug mode chooses, in developer
/// mode only.
class icDebugScreenShip : public FiScreen {
    ZELK_CLASS(icDebugScreenShip, FiScreen)

public:
    static inline const char* const kFont = "Font:/fonts/ocrb_8pt";

    icDebugScreenShip();

    void OnActivate() override {}
    void OnDeactivate() override {}
    void Render() override;

private:
    FcPtr<FcFont> m_p_font;
};

/// Draws the sims' shapes. "Game.DevToggleBounds" steps through what is drawn: colliders, line colliders' axes,
/// the AI pilots' steering, then colliders with the subsims, then nothing.
class icDebugScreenBounds : public FiScreen {
    ZELK_CLASS(icDebugScreenBounds, FiScreen)

public:
    enum eFlags : int32_t { COLLIDERS = 1, LINE_AXES = 2, STEERING = 4, SUBSIMS = 8 };
    static inline const char* const kToggleCommand = "Game.DevToggleBounds";
    static inline const char* const kSmallFont = "Font:/fonts/ocrb_8pt";
    static inline const char* const kLargeFont = "font:/fonts/ocrb_18pt";

    icDebugScreenBounds();

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render() override;

    int32_t Flags() const { return m_flags; }
    /// The next value of the cycle 0, 1, 2, 3, 4, 8, 0.
    static int32_t NextFlags(int32_t flags);

private:
    FcPtr<FcFont> m_p_small_font;
    FcPtr<FcFont> m_p_large_font;
    int32_t m_flags = 0;
};
