/*
 * Cuts the canvas into random rectangles, again and again until they are small enough, and
 * finishes each as a plate. Everything is done by multiplying pixels, so paint already there shows
 * through and black stays black. A single random generator serves the cuts and the finishes in the
 * order of the recursion, so one more or one fewer draw changes every plate after it.
 */
#include "tools/bake/Plating.h"

#include <algorithm>

#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/maths/Truncate.h"

namespace {

/// In pixels, without the right and bottom edges.
using FtArea = FcRect<int32_t>;

// What each feature multiplies the paint by.
constexpr float kSeamShade = 0.42f;
constexpr float kEdgeShade = 1.1f;
constexpr float kRivetShade = 0.6f;
constexpr float kSlotShade = 0.35f;
constexpr float kHatchShade = 0.86f;

constexpr int32_t kSeamWidth = 2;
constexpr int32_t kMargin = 6;
constexpr int32_t kSmallestPlate = 3 * kMargin;

/// Cuts the canvas up at random and finishes each piece as a plate.
class cPlater {
public:
    // The lower limit also ends the recursion: with a plate size of 0 no piece would count as
    // small enough in Cover.
    cPlater(FcCanvas& canvas, int32_t plate_size, uint32_t seed)
        : m_canvas(canvas), m_plate_size(std::max(plate_size, kSmallestPlate)), m_random(seed) {}

    void Cover(const FtArea& area) {
        // Plates are longer down the image, which is along the hull.
        const float width = float(area.right - area.left);
        // A piece 60 wide and 100 long measures the same both ways, and the larger measure is the
        // one that gets cut.
        const float length = float(area.bottom - area.top) * 0.6f;
        // The limit is drawn anew for each piece, which mixes the sizes: for a plate size of 64 it
        // lies between 64 and 128.
        if (std::max(width, length) < float(m_plate_size) * m_random.Float(1, 2))
            return FinishPlate(area);

        FtArea first = area;
        FtArea second = area;
        const float cut = m_random.Float(0.35f, 0.65f);
        // Both halves share the cut's coordinate. As an area leaves out its right and bottom
        // edges, no pixel is painted twice or missed.
        if (width > length)
            first.right = second.left = FTruncate(FLerp(float(area.left), float(area.right), cut));
        else
            first.bottom = second.top = FTruncate(FLerp(float(area.top), float(area.bottom), cut));
        Cover(first);
        Cover(second);
    }

private:
    void FinishPlate(const FtArea& plate) {
        Shade(plate, m_random.Float(0, 1) < 0.14f ? 0.68f : m_random.Float(0.88f, 1));
        Wear(plate);
        // Only the top and left get a seam. The neighbours' seams close the other two sides, and
        // at the canvas edge the opposite side does so when the image repeats.
        ShadeTopAndLeft(plate, kSeamWidth, kSeamShade);
        ShadeTopAndLeft(Inset(plate, kSeamWidth), 1, kEdgeShade);

        const FtArea inside = Inset(plate, kMargin);
        // Of the plates 12% get vents, 18% a hatch and 40% rivets, and the rest stay plain. A draw
        // of 0.25 gives a hatch.
        const float kind = m_random.Float(0, 1);
        if (kind < 0.12f)
            CutVents(Inset(inside, 2));
        else if (kind < 0.3f)
            FitHatch(Inset(inside, 2));
        else if (kind < 0.7f)
            Rivet(inside);
    }

    /// Streaks of dirt that grow towards the plate's trailing edge.
    void Wear(const FtArea& plate) {
        for (int32_t y = plate.top; y < plate.bottom; ++y) {
            const float trailing = FSmoothStep(float(plate.top), float(plate.bottom), float(y));
            for (int32_t x = plate.left; x < plate.right; ++x) {
                // Dividing y by 40 and x by only 5 draws the noise out into streaks down the
                // plate. The plate's top as third coordinate changes the pattern between plates
                // that start on different rows.
                const float dirt = FNoise({float(x) / 5, float(y) / 40, float(plate.top)}, 3);
                m_canvas.At(x, y) *= 1 - dirt * FLerp(0.06f, 0.22f, trailing);
            }
        }
    }

    void CutVents(const FtArea& area) {
        constexpr int32_t kSlotSpacing = 6;
        constexpr int32_t kLongestGrille = 6 * kSlotSpacing;
        // At most six slots, at the bottom end: an area from 10 to 100 has them at 64, 70 and so
        // on to 94. One that starts on the last row runs two rows over, which the inset leaves
        // room for.
        for (int32_t y = std::max(area.top, area.bottom - kLongestGrille); y < area.bottom; y += kSlotSpacing)
            Shade({area.left, y, area.right, y + kSlotSpacing / 2}, kSlotShade);
    }

    void FitHatch(FtArea area) {
        // Makes the hatch square if the plate is long enough: 30 by 80 becomes 30 by 30 at the
        // top.
        area.bottom = std::min(area.bottom, area.top + area.right - area.left);
        Shade(area, kRivetShade);
        // The division cancels the shade just applied, so the inside ends at 0.86 and a frame one
        // pixel wide stays at 0.6.
        Shade(Inset(area, 1), kHatchShade / kRivetShade);
    }

    void Rivet(const FtArea& area) {
        constexpr int32_t kRivetSpacing = 9;
        for (int32_t y = area.top; y < area.bottom; y += kRivetSpacing) {
            for (const int32_t x : {area.left, area.right})
                Shade({x - 1, y, x + 1, y + 2}, kRivetShade);
        }
    }

    void ShadeTopAndLeft(const FtArea& area, int32_t width, float shade) {
        Shade({area.left, area.top, area.right, area.top + width}, shade);
        // Starts below the top strip, or the corner would be shaded twice, to 0.42 * 0.42 in a
        // seam.
        Shade({area.left, area.top + width, area.left + width, area.bottom}, shade);
    }

    // An inset can turn a narrow area inside out; the loops then paint nothing.
    void Shade(const FtArea& area, float shade) {
        for (int32_t y = area.top; y < area.bottom; ++y) {
            for (int32_t x = area.left; x < area.right; ++x)
                m_canvas.At(x, y) *= shade;
        }
    }

    static FtArea Inset(const FtArea& area, int32_t by) {
        return {area.left + by, area.top + by, area.right - by, area.bottom - by};
    }

    FcCanvas& m_canvas;
    int32_t m_plate_size = 0;
    FcRandom m_random;
};

}  // namespace

void FPaintPlating(FcCanvas& canvas, FtStep& step) {
    // `plate` is a share of the canvas: 0.125 of 512 pixels gives 64.
    const int32_t plate_size = FTruncate(step.Number("plate") * float(canvas.Size()));
    cPlater(canvas, plate_size, step.Count("seed", UINT16_MAX)).Cover({0, 0, canvas.Size(), canvas.Size()});
}
