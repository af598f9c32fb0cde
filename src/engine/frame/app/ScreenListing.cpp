// The one part of the debug overlays that looks into the game.

#include "engine/frame/app/Game.h"
#include "engine/frame/debug/DebugOverlays.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"

// Builds the list upwards from the bottom edge, with the lowest screen of the stack in the lowest
// row.
void cDebugScreenFPS::DrawScreenStack() const {
    constexpr int32_t kMargin = 5;
    constexpr int32_t kOverlayIndent = 10;
    constexpr FcColour kGrey(0.5f, 0.5f, 0.5f);
    if (!Game() || !Game()->CurrentScreen())
        return;

    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    const FiScreen* in_front = Game()->CurrentScreen()->TopmostScreen();
    int32_t y = engine.Viewport().m_height - kMargin;
    const auto list = [&](const FiScreen& screen, int32_t x) {
        // Moved up before drawing, since y is the top of the text: a viewport 600 high and a font
        // height of 10 give rows at 585, 575 and so on.
        y -= static_cast<int32_t>(Font()->FontHeight());
        engine.SetColour(&screen == in_front ? FcColour::White() : kGrey);
        DrawText(x, y, screen.ClassName());
    };

    // The stack's iteration begins at its top, hence the reverse order. Overlays follow their
    // manager and so stand above it, indented.
    for (auto screen = Game()->Screens().rbegin(); screen != Game()->Screens().rend(); ++screen) {
        list(**screen, kMargin);
        if (const auto* manager = FCast<FcScreenOverlayManager>(screen->get())) {
            for (const auto& overlay : manager->Overlays())
                list(*overlay, kMargin + kOverlayIndent);
        }
    }
}
