/*
 * Paints one symbol into a rectangular cell of the canvas. FPaintSymbol reads the step's
 * arguments, looks the shape up in a table of functions and calls the one it finds for each pixel
 * of the cell that lies on the canvas. Such a function sees only an sPixel, measured from both the
 * cell's corner and the hot spot, and answers with an ink weight. Zero leaves the canvas as it
 * was; anything above it sets how strongly the colour is blended in.
 */
#include "tools/bake/Symbols.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

namespace {

/// A place inside the cell, in pixels from its hot spot, with the cell's half sizes and the whole cell.
struct sPixel {
    // Places are pixel centres, so in a cell 16 wide with a central hot spot the nearest columns
    // lie at -0.5 and 0.5. Positive y is below the hot spot.
    float x = 0;
    float y = 0;
    float half_width = 0;
    float half_height = 0;
    float width = 0;
    float height = 0;
    float hot_x = 0;
    float hot_y = 0;
    float cell_x = 0;  ///< From the cell's top left.
    float cell_y = 0;
};

/// The width of a stroke, in pixels.
constexpr float kStroke = 1.5f;
constexpr float kLcdPitch = 4;

// Takes the distance from an ideal line and allows 0.76 either side. Centres at -0.5 and 0.5 both
// pass, which gives two pixels; centres at -1, 0 and 1 give one.
bool Near(float distance) {
    return std::abs(distance) <= kStroke / 2 + 0.01f;
}

/// Whether the pixel lies on the rim of the cell.
bool OnRim(const sPixel& p) {
    // The outermost centres are 0.5 from the edge and the next 1.5, which the strict comparison
    // rejects, so a whole-numbered cell gets a rim one pixel wide.
    return p.cell_x < kStroke || p.cell_y < kStroke || p.width - p.cell_x < kStroke || p.height - p.cell_y < kStroke;
}

// Keeps a centred shape a stroke clear of the nearer edges: a 32 by 16 cell gives 8 - 1.5 = 6.5.
float Radius(const sPixel& p) {
    return std::min(p.half_width, p.half_height) - kStroke;
}

bool Arrow(float along, float across, float length) {
    // A head pointing towards positive `along`, with a shaft behind it.
    const float head = length * 0.5f;
    // The head is widest just ahead of the middle and narrows to a tip. At length 10 it is 5 long,
    // and 2 along it reaches 3 to either side.
    if (along > 0 && along < head)
        return std::abs(across) <= head - along;
    return along <= 0 && along > -length && std::abs(across) < length * 0.15f;
}

using FtShape = std::function<float(const sPixel&)>;

// Entries that return a bare comparison yield 1 or 0. The bar starts flush left but leaves out its
// last column and its top and bottom rows, so an 8 by 8 cell fills columns 0 to 6 of rows 1 to 6.
const std::map<std::string, FtShape> kShapes = {
    {"frame", [](const sPixel& p) { return OnRim(p) ? 1.0f : 0.0f; }},
    {"fill", [](const sPixel&) { return 1.0f; }},
    {"bar", [](const sPixel& p) { return p.cell_x < p.width - 1 && p.cell_y >= 1 && p.cell_y < p.height - 1; }},
    {"dot", [](const sPixel& p) { return std::hypot(p.x, p.y) <= Radius(p) + kStroke ? 1.0f : 0.0f; }},
    {"ring", [](const sPixel& p) { return Near(std::hypot(p.x, p.y) - Radius(p)) ? 1.0f : 0.0f; }},
    {"cross", [](const sPixel& p) { return Near(p.x) || Near(p.y) ? 1.0f : 0.0f; }},
    {"diamond", [](const sPixel& p) { return Near(std::abs(p.x) + std::abs(p.y) - Radius(p)) ? 1.0f : 0.0f; }},
    {"triangle_up",
     [](const sPixel& p) { return p.cell_y >= std::abs(p.cell_x - p.width / 2) * 2 * p.height / p.width; }},
    {"triangle_down",
     [](const sPixel& p) { return p.height - p.cell_y >= std::abs(p.cell_x - p.width / 2) * 2 * p.height / p.width; }},
    {"arrow_up", [](const sPixel& p) { return Arrow(-p.y, p.x, Radius(p)); }},
    {"arrow_down", [](const sPixel& p) { return Arrow(p.y, p.x, Radius(p)); }},
    {"arrow_left", [](const sPixel& p) { return Arrow(-p.x, p.y, Radius(p)); }},
    {"arrow_right", [](const sPixel& p) { return Arrow(p.x, p.y, Radius(p)); }},
    // Two strokes along the cell's edges that meet at the hot spot's corner.
    {"corner",
     [](const sPixel& p) {
         // A hot spot on the far edge still gets its stroke inside the cell: with both at 16,
         // columns 14 and 15 are inked.
         const float to_x = std::min(std::abs(p.cell_x - p.hot_x), std::abs(p.cell_x - (p.hot_x - 1)));
         const float to_y = std::min(std::abs(p.cell_y - p.hot_y), std::abs(p.cell_y - (p.hot_y - 1)));
         return to_x < kStroke || to_y < kStroke ? 1.0f : 0.0f;
     }},
    // A quarter or a whole circle about the hot spot, as far out as the cell allows.
    {"arc",
     [](const sPixel& p) {
         const float radius = std::max(p.width, p.height) - 2 * kStroke;
         // Only the hot spot's x decides between circle and quarter. A 32 by 32 cell gives rings
         // at 14 and 11.2 about its centre, or at 29 and 23.2 about a corner.
         const float reach = p.hot_x > 0 && p.hot_x < p.width ? std::min(p.half_width, p.half_height) - 2 : radius;
         return Near(std::hypot(p.x, p.y) - reach) || Near(std::hypot(p.x, p.y) - reach * 0.8f) ? 1.0f : 0.0f;
     }},
    {"star",
     [](const sPixel& p) {
         const float distance = std::hypot(p.x, p.y);
         const float spikes = std::abs(std::cos(2 * std::atan2(p.y, p.x)));
         // The cosine peaks on the four axis directions, and the eighth power thins those peaks
         // into spikes. On the diagonals it is 0, which leaves a core of 0.3 of the radius.
         return distance < Radius(p) * (0.3f + 0.7f * std::pow(spikes, 8.0f)) ? 1.0f : 0.0f;
     }},
    {"rock",
     [](const sPixel& p) {
         const float angle = std::atan2(p.y, p.x);
         // The two waves add at most 0.25 either way, so the outline stays between half the radius
         // and the whole of it.
         const float edge = Radius(p) * (0.75f + 0.15f * std::sin(3 * angle) + 0.1f * std::cos(5 * angle));
         return Near(std::hypot(p.x, p.y) - edge) ? 1.0f : 0.0f;
     }},
    {"station",
     [](const sPixel& p) {
         const float radius = Radius(p);
         const bool box = Near(std::max(std::abs(p.x), std::abs(p.y)) - radius * 0.5f);
         // The arms start outside the box and have no outer limit, so they run to the cell's edge.
         const bool arms = (Near(p.x) || Near(p.y)) && std::max(std::abs(p.x), std::abs(p.y)) > radius * 0.5f;
         return box || arms ? 1.0f : 0.0f;
     }},
    {"dashes",
     [](const sPixel& p) {
         const float turns = std::atan2(p.y, p.x) / (2 * std::numbers::pi_v<float>)*12;
         // Twelve dashes fill the circle, each 15 degrees of ink and 15 of gap. Taking the floor
         // keeps the fraction positive for negative angles: -0.25 becomes 0.75, a gap.
         return Near(std::hypot(p.x, p.y) - Radius(p)) && turns - std::floor(turns) < 0.5f ? 1.0f : 0.0f;
     }},
    {"lcd",
     [](const sPixel& p) {
         const bool line = std::fmod(p.cell_y, kLcdPitch) < 1 || std::fmod(p.cell_x, kLcdPitch) < 1;
         return line ? 0.35f : 0.12f;
     }},
};

}  // namespace

void FPaintSymbol(FcCanvas& canvas, FtStep& step) {
    const std::vector<float> cell = step.Numbers("cell");
    const std::string shape_name = step.Text("shape");
    const FcColour colour = step.Colour("colour", FcColour::White());
    const auto shape = kShapes.find(shape_name);
    // The count is tested first, since the other tests index the list. Sizes of at least 1 also
    // keep the triangles from dividing by zero.
    if (cell.size() != 4 || cell[2] < 1 || cell[3] < 1) {
        step.Fail("a cell is x,y,width,height");
        return;
    }
    if (shape == kShapes.end()) {
        step.Fail("unknown shape \"" + shape_name + "\"");
        return;
    }
    // Read only after the checks because its default, the cell's middle, needs a valid cell.
    const FcPoint<float> hot = step.Pair("hot", FcPoint<float>{cell[2] / 2, cell[3] / 2});
    const int32_t left = int32_t(cell[0]);
    const int32_t top = int32_t(cell[1]);
    const int32_t width = int32_t(cell[2]);
    const int32_t height = int32_t(cell[3]);
    // The loops are clipped to the canvas, but the pixel is still measured from the cell's own
    // corner, so a cell hanging over the edge is cut off, not shifted.
    for (int32_t y = std::max(top, 0); y < std::min(top + height, canvas.Size()); ++y) {
        for (int32_t x = std::max(left, 0); x < std::min(left + width, canvas.Size()); ++x) {
            sPixel pixel;
            pixel.cell_x = float(x - left) + 0.5f;
            pixel.cell_y = float(y - top) + 0.5f;
            pixel.x = pixel.cell_x - hot.x;
            pixel.y = pixel.cell_y - hot.y;
            pixel.width = cell[2];
            pixel.height = cell[3];
            pixel.half_width = cell[2] / 2;
            pixel.half_height = cell[3] / 2;
            pixel.hot_x = hot.x;
            pixel.hot_y = hot.y;
            if (const float ink = shape->second(pixel); ink > 0)
                canvas.At(x, y) = FcColour::LERP(canvas.At(x, y), colour, ink);
        }
    }
}
