/*
 * Paints stars, nebulae and planets, each from one recipe step. Stars and gas add light to the
 * canvas, while a planet's disc covers what is there, so stars painted after a planet shine
 * through it. Stars are placed in pixels by a seeded generator. The other two visit every pixel
 * with places measured in canvas widths, and their seed shifts the noise along its third axis.
 */
#include "tools/bake/Sky.h"

#include <cmath>

#include "engine/utils/maths/Random.h"
#include "engine/utils/maths/Truncate.h"

namespace {

constexpr uint32_t kMostStars = 1'000'000;

/// A Gaussian spot. Its place and spread are in pixels.
void AddSpot(FcCanvas& canvas, FcPoint<float> at, float spread, const FcColour& colour) {
    // The light falls to 1/e at `spread` and to about 0.0001 at three times that, where it is cut
    // off. A spread of 0.65 reaches 2 pixels each way. Near an edge this asks At for pixels
    // outside the canvas.
    const int32_t reach = FTruncate(std::ceil(3 * spread));
    for (int32_t y = FTruncate(at.y) - reach; y <= FTruncate(at.y) + reach; ++y) {
        for (int32_t x = FTruncate(at.x) - reach; x <= FTruncate(at.x) + reach; ++x)
            canvas.At(x, y) +=
                colour * std::exp(-(FSquare(float(x) - at.x) + FSquare(float(y) - at.y)) / FSquare(spread));
    }
}

/// Noise that has been stirred by more noise.
float Swirls(const FcVector& place, float stir, int octaves) {
    constexpr int kStirOctaves = 3;
    // Moves the two stirring samples apart, up and down the third axis. Taken at one place they
    // would be equal, and every push would run along the same diagonal.
    constexpr FcVector kElsewhere(0, 0, 31);
    const FcVector push(FNoise(place + kElsewhere, kStirOctaves), FNoise(place - kElsewhere, kStirOctaves), 0);
    return FNoise(place + push * stir, octaves);
}

struct sPlanet {
    /// The colour of the point whose normal that is.
    FcColour Ground(const FcVector& normal) const {
        // Noise taken on the sphere itself has no seam and no pinched poles.
        const FcVector place = normal + FcVector(0, 0, seed);
        const float height = Swirls(place * 3.5f, 0.8f, 7);
        const FcColour water = sea * (0.7f + 0.9f * FSmoothStep(0.38f, 0.52f, height));
        const FcColour soil = land * (0.45f + 1.1f * FNoise(place * 22, 4));
        // Below a height of 0.515 there is only water and above 0.53 only soil; the narrow gap is
        // the shore. The water above brightens up to 0.52, which gives pale shallows along the
        // coasts.
        const FcColour surface = FLerp(water, soil, FSmoothStep(0.515f, 0.53f, height));

        // The larger factor for y squeezes the clouds that way, into bands along x.
        const float cover = FSmoothStep(0.47f, 0.68f, Swirls(FComponentProduct(place, {5, 9, 5}), 2.2f, 6));
        return FLerp(surface, FcColour::White(), cover * 0.9f);
    }

    /// The ground in sunlight, seen through air that thickens towards the limb.
    FcColour Disc(const FcVector& normal) const {
        // 0.12 at the middle of the disc, where normal.z is 1, and 0.97 at the limb, where it is
        // 0.
        const float haze = 0.12f + 0.85f * std::pow(1 - normal.z, 3.0f);
        // Starting below 0 lets light reach a little past the edge of night. LitAir starts lower
        // still, so the air glows beyond the last lit ground.
        const float sunlight = FSmoothStep(-0.12f, 0.75f, FDotProduct(normal, sun));
        return FLerp(Ground(normal) * (0.015f + sunlight), LitAir(normal), haze);
    }

    FcColour LitAir(const FcVector& normal) const { return air * FSmoothStep(-0.35f, 0.6f, FDotProduct(normal, sun)); }

    // Has to have unit length. The fields are filled by position, and the three colours have one
    // type, so a changed order would compile and swap them.
    FcVector sun;
    FcColour sea;
    FcColour land;
    FcColour air;
    float seed = 0;
};

}  // namespace

void FPaintStars(FcCanvas& canvas, FtStep& step) {
    constexpr FcColour kCoolStar(1, 0.78f, 0.6f);
    constexpr FcColour kHotStar(0.68f, 0.82f, 1);
    constexpr float kFaintest = 0.06f;

    const float brightest = step.Number("brightness");
    FcRandom random(step.Count("seed", UINT16_MAX));
    for (uint32_t left = step.Count("count", kMostStars); left > 0; --left) {
        // Each star takes four draws in a fixed order, so a higher count keeps the stars of a
        // lower one and adds more.
        const float x = random.Float(0, float(canvas.Size()));
        const float y = random.Float(0, float(canvas.Size()));
        // The sixth power makes bright stars rare: a draw of 0.5 gives about 0.07 of the
        // brightest, and 0.9 about 0.56.
        const float brightness = brightest * FLerp(kFaintest, 1.0f, std::pow(random.Float(0, 1), 6.0f));
        const FcColour colour = FLerp(kCoolStar, kHotStar, std::sqrt(random.Float(0, 1))) * brightness;
        AddSpot(canvas, {x, y}, 0.65f + 0.15f * brightness, colour);
        // Stars brighter than 1 also get a wide, faint halo.
        if (brightness > 1)
            AddSpot(canvas, {x, y}, 2 * brightness, colour * 0.04f);
    }
}

void FPaintNebula(FcCanvas& canvas, FtStep& step) {
    const FcPoint<float> at = step.Pair("at");
    const FcPoint<float> radius = step.Pair("radius");
    const FcColour colour = step.Colour("colour");
    const float seed = step.Number("seed");
    const float scale = step.Number("scale", 5);
    const float slant = FDegreesToRadians(step.Number("slant", 0));
    // Dividing by the radii puts the ellipse's rim at a distance of 1: with a radius of 0.4 along
    // the slant, a point 0.2 out measures 0.5.
    const FcVector along = FcVector(std::cos(slant), std::sin(slant), 0) / radius.x;
    const FcVector across = FcVector(-std::sin(slant), std::cos(slant), 0) / radius.y;

    canvas.Paint([&](FcColour& pixel, FcPoint<float> place) {
        const FcVector offset(place.x - at.x, place.y - at.y, 0);
        const float reach = FSmoothStep(1, 0, std::hypot(FDotProduct(offset, along), FDotProduct(offset, across)));
        // Spares the costly noise outside the ellipse.
        if (reach > 0) {
            const float density = Swirls(offset * scale + FcVector(0, 0, seed), 0.7f, 7);
            pixel += colour * reach * (0.1f + FSquare(FSmoothStep(0.25f, 0.8f, density)));
        }
    });
}

void FPaintPlanet(FcCanvas& canvas, FtStep& step) {
    constexpr float kAirHeight = 0.05f;  // Of the radius.
    const FcPoint<float> at = step.Pair("at");
    const float radius = step.Number("radius");
    const sPlanet planet{step.Vector("sun").Normalised(), step.Colour("sea"), step.Colour("land"), step.Colour("air"),
                         step.Number("seed")};
    // One pixel measured in planet radii, the unit of `distance`.
    const float pixel_width = 1 / (radius * float(canvas.Size()));

    canvas.Paint([&](FcColour& pixel, FcPoint<float> place) {
        const FcVector flat = FcVector(place.x - at.x, place.y - at.y, 0) / radius;
        const float distance = flat.Length();
        // The halo fades out from 0.95 to 1.05 radii, and at the rim it is 0.25 * 3 = 0.75 of the
        // lit air. It comes before the disc, which then covers its inner part.
        pixel += planet.LitAir(flat) * std::pow(FSmoothStep(1 + kAirHeight, 1 - kAirHeight, distance), 2.0f) * 3;
        if (distance < 1) {
            // The height of the unit sphere above this pixel: 0.6 out from the centre gives a z of
            // 0.8. The check above keeps the root real.
            const FcVector normal(flat.x, flat.y, std::sqrt(1 - FSquare(distance)));
            // Blends the outermost two pixels into the background for a smooth edge.
            pixel = FLerp(pixel, planet.Disc(normal), FSmoothStep(1, 1 - 2 * pixel_width, distance));
        }
    });
}
