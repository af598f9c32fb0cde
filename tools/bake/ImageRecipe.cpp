/*
 * Paints an image by running a recipe's steps in order on one canvas. Each command is looked up in
 * kPainters, and its painter reads its own parameters from the step and changes the pixels in
 * place, so a later step works on what earlier ones left. Most of the light effects here add to a
 * pixel, while a polygon replaces it and a tint multiplies it. Only "copy" is handled outside the
 * table, by painting another recipe first.
 */
#include "tools/bake/ImageRecipe.h"

#include <bit>
#include <cmath>

#include "tools/bake/Plating.h"
#include "tools/bake/Sky.h"
#include "tools/bake/Symbols.h"

namespace {

using FtPlace = FcPoint<float>;

constexpr uint32_t kLargestCanvas = 4096;
constexpr uint32_t kMostRays = 64;

float Distance(FtPlace a, FtPlace b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

/// 1 at a distance of 0, and nothing from 1 on.
float Fade(float distance, float falloff) {
    // Without the test, a distance of 3 with a falloff of 2 would give (1 - 3)² = 4 and light up
    // again, and a fractional falloff would give NaN.
    return distance < 1 ? std::pow(1 - distance, falloff) : 0;
}

void StartCanvas(FcCanvas& canvas, FtStep& step) {
    const uint32_t size = step.Count("size", kLargestCanvas);
    // A size of 0 has no bit set and is refused too. The new canvas replaces whatever was painted
    // before this step.
    if (std::has_single_bit(size))
        canvas = FcCanvas(int32_t(size), step.Colour("colour", FcColour::Black()));
    else
        step.Fail("the size must be a power of two");
}

void Tint(FcCanvas& canvas, FtStep& step) {
    const FcColour colour = step.Colour("colour");
    // Pixels are not clamped yet, so a level of 1.6 tinted by 0.5 becomes 0.8 and keeps its
    // detail.
    canvas.Paint([&](FcColour& pixel, FtPlace) { pixel = pixel * colour; });
}

void PaintGradient(FcCanvas& canvas, FtStep& step) {
    const std::vector<float> levels = step.Numbers("colours");
    // Two colours are the least, because a single one would make the divisor of the keys 0.
    if (levels.size() < 6 || levels.size() % 3 != 0)
        return step.Fail("a gradient needs two or more colours of three numbers each");

    std::vector<FcColour> colours;
    std::vector<float> keys;
    for (size_t i = 0; i < levels.size(); i += 3) {
        colours.emplace_back(levels[i], levels[i + 1], levels[i + 2]);
        // Nine numbers make three colours, with i = 0, 3 and 6 over 6, so the keys are 0, 0.5 and
        // 1.
        keys.push_back(float(i) / float(levels.size() - 3));
    }
    canvas.Paint([&](FcColour& pixel, FtPlace place) { pixel += FcColour::TableLERP(colours, keys, place.y); });
}

/// Counts the edges that cross the line from the place to the right.
bool IsInside(const std::vector<FtPlace>& polygon, FtPlace place) {
    bool inside = false;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const FtPlace a = polygon[i];
        const FtPlace b = polygon[(i + 1) % polygon.size()];
        // An edge counts only when its ends lie on different sides of the line, so a level edge
        // never reaches the division, and a corner that two edges share is not counted twice. An
        // odd number of crossings means inside, so areas that the outline covers twice stay empty.
        if ((a.y > place.y) != (b.y > place.y) && place.x < FLerp(a.x, b.x, (place.y - a.y) / (b.y - a.y)))
            inside = !inside;
    }
    return inside;
}

void PaintPolygon(FcCanvas& canvas, FtStep& step) {
    const std::vector<FtPlace> points = step.Pairs("points");
    const FcColour colour = step.Colour("colour");
    canvas.Paint([&](FcColour& pixel, FtPlace place) {
        if (IsInside(points, place))
            pixel = colour;
    });
}

void PaintGlow(FcCanvas& canvas, FtStep& step) {
    const FtPlace at = step.Pair("at");
    const FtPlace radius = step.Pair("radius");
    const FcColour colour = step.Colour("colour");
    const float falloff = step.Number("falloff", 2);
    canvas.Paint([&](FcColour& pixel, FtPlace place) {
        // Dividing each axis by its own radius makes the ellipse a unit circle. With a radius of
        // 0.4 across, a place 0.2 to the right is at 0.5, and a falloff of 2 leaves a quarter of
        // the colour.
        pixel += colour * Fade(std::hypot((place.x - at.x) / radius.x, (place.y - at.y) / radius.y), falloff);
    });
}

void PaintRing(FcCanvas& canvas, FtStep& step) {
    const FtPlace at = step.Pair("at");
    const float radius = step.Number("radius");
    const float width = step.Number("width");
    const FcColour colour = step.Colour("colour");
    canvas.Paint([&](FcColour& pixel, FtPlace place) {
        // Full on the circle itself and gone at `width` to either side, so the ring covers twice
        // `width` in all.
        pixel += colour * FSmoothStep(width, 0, std::abs(Distance(place, at) - radius));
    });
}

void PaintRays(FcCanvas& canvas, FtStep& step) {
    constexpr float kRayWidth = 0.025f;  // Of the radius.
    const FtPlace at = step.Pair("at");
    const float radius = step.Number("radius");
    const float spacing = kTwoPi / float(step.Count("count", kMostRays));
    const FcColour colour = step.Colour("colour");
    const float falloff = step.Number("falloff", 2);
    canvas.Paint([&](FcColour& pixel, FtPlace place) {
        const float distance = Distance(place, at) / radius;
        // std::remainder gives the signed angle to the nearest ray: with four rays, 100 degrees is
        // 10 past the one at 90. Multiplying by the distance turns that into a length, so a ray
        // does not widen as it runs outwards.
        const float off_ray = distance * std::remainder(std::atan2(place.y - at.y, place.x - at.x), spacing);
        pixel += colour * Fade(distance, falloff) * FSmoothStep(kRayWidth, 0, std::abs(off_ray));
    });
}

// A painter sees just the canvas and its step. "copy" is not among them because it also needs the
// recipe's path.
const std::map<std::string, void (*)(FcCanvas&, FtStep&)> kPainters = {
    {"canvas", StartCanvas},  {"tint", Tint},           {"gradient", PaintGradient}, {"polygon", PaintPolygon},
    {"glow", PaintGlow},      {"ring", PaintRing},      {"rays", PaintRays},         {"stars", FPaintStars},
    {"nebula", FPaintNebula}, {"planet", FPaintPlanet}, {"plating", FPaintPlating},  {"symbol", FPaintSymbol},
};

// `is_copy` limits copying to one level, which also ends a recipe that names itself.
FcCanvas PaintImage(FcRecipe& recipe, bool is_copy) {
    FcCanvas canvas;
    for (FtStep& step : recipe.Steps()) {
        if (const auto painter = kPainters.find(step.Command()); painter != kPainters.end()) {
            painter->second(canvas, step);
        } else if (step.Command() != "copy") {
            step.Fail("unknown command \"" + step.Command() + "\"");
        } else if (is_copy) {
            step.Fail("a copy cannot be copied");
        } else {
            FcRecipe source(recipe.Path().parent_path() / (step.Text("of") + ".image"));
            canvas = PaintImage(source, true);
            // The copied recipe is local to this branch, so its errors are passed on through the
            // step that asked for it.
            if (const std::string errors = source.Errors(); !errors.empty())
                step.Fail(errors);
        }
    }
    return canvas;
}

}  // namespace

FcCanvas FPaintImage(FcRecipe& recipe) {
    return PaintImage(recipe, false);
}
