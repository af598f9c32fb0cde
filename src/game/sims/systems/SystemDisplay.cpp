/*
 * Draws one line of the panel from left to right, as each caller passes the same cursor on from
 * piece to piece.
 */
#include "game/sims/systems/SystemDisplay.h"

#include "engine/graphics/renderer/GraphicsEngine.h"

namespace nSystemDisplay {

void Name(const FcFont* font, FcPoint<float>& cursor, const FcString& name) {
    Text(font, cursor, name);
    cursor.x += kNameWidth;
}

// Advances 10 + 20 pixels whatever the length, so later bars keep their columns; a full bar of 18
// ends 2 before the next label.
void Bar(const FcFont* font, FcPoint<float>& cursor, const char* label, const FcColour& colour, float length) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(colour);
    engine.DrawText(cursor, label, font);
    cursor.x += kLabelWidth;
    if (length > 0)
        engine.DrawFilledRect(cursor.x, cursor.y + kBarTop, cursor.x + length, cursor.y + kBarBottom);
    cursor.x += kBarGap;
}

void Text(const FcFont* font, const FcPoint<float>& cursor, const FcString& text) {
    FcGraphicsEngine& engine = FcGraphicsEngine::Instance();
    engine.SetColour(kWhite);
    engine.DrawText(cursor, text, font);
}

}  // namespace nSystemDisplay
