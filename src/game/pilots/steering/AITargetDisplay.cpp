// The text operations of the developers' panels.

#include <cmath>

#include "engine/graphics/font/Font.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "game/pilots/steering/AITarget.h"

namespace {

constexpr float kLeftMargin = 10;
constexpr float kLineHeight = 10;
constexpr float kTitleWidth = 150;
constexpr float kColumnWidth = 140;
constexpr float kTextGap = 20;
/// The width of a character when the font has no "A" to measure.
constexpr float kDefaultCharacterWidth = 10;
/// From here on a number is shown with an exponent.
constexpr float kLargeValue = 1000000;

float CharacterWidth(const FcFont* font) {
    const FcGlyph* glyph = font ? font->GetGlyph('A') : nullptr;
    return glyph ? float(glyph->CharacterCell().Width()) : kDefaultCharacterWidth;
}

void DisplayColumns(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float> point,
                    std::initializer_list<std::pair<float, char>> columns) {
    for (const auto& [value, label] : columns) {
        engine.DrawText(point, icAITarget::FloatToString(value, label), font);
        point.x += kColumnWidth;
    }
}

}  // namespace

FcString icAITarget::FloatToString(float value, char label) {
    const FcString prefix = label ? FcString::Formatted("%c : ", label) : FcString();
    if (std::fabs(value) >= kLargeValue)
        return prefix + FcString::Formatted("%.5e", double(value));
    return prefix + FcString::Formatted("%.5f", double(value));
}

void icAITarget::DisplayTitle(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point,
                              const FcString& text) {
    point.x = kLeftMargin;
    point.y += kLineHeight;
    engine.DrawText(point, text, font);
    point.x += kTitleWidth;
}

void icAITarget::DisplayText(FcGraphicsEngine& engine, const FcFont* font, FcPoint<float>& point,
                             const FcString& text) {
    engine.DrawText(point, text, font);
    point.x += float(text.Length()) * CharacterWidth(font) + kTextGap;
}

void icAITarget::DisplayVector(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                               const FcGenericVector<float>& vector, bool euler) {
    if (euler)
        DisplayColumns(engine, font, point, {{vector.x, 'Y'}, {vector.y, 'P'}, {vector.z, 'R'}});
    else
        DisplayColumns(engine, font, point, {{vector.x, 'X'}, {vector.y, 'Y'}, {vector.z, 'Z'}});
}

void icAITarget::DisplayQuaternion(FcGraphicsEngine& engine, const FcFont* font, const FcPoint<float>& point,
                                   const FcGenericQuaternion<float>& quaternion) {
    DisplayColumns(engine, font, point,
                   {{quaternion.w, 'W'}, {quaternion.x, 'X'}, {quaternion.y, 'Y'}, {quaternion.z, 'Z'}});
}
