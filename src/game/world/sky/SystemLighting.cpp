/*
 * Works out the colours of the star and fill lights and the light's direction from the suns round
 * a focus point. If a sun lies within kNearSun radii, the nearest alone sets direction and tint;
 * otherwise the suns and the system centre are blended by Weight. Both paths end in the same
 * brightness scaling and nebula blend, and no state is kept between calls.
 */
#include "game/world/sky/SystemLighting.h"

namespace {

using FtVector = FcGenericVector<double>;

/// How much a sun at t radii pulls the light's direction when no sun is near.
double Weight(double t) {
    if (t <= icSystemLighting::kNearSun)
        return 1;
    // Falls in a straight line from 1 at 50 radii to 0 at 5000, so 2525 radii give 0.5.
    if (t <= icSystemLighting::kFarSun)
        return 1 - (t - icSystemLighting::kNearSun) / (icSystemLighting::kFarSun - icSystemLighting::kNearSun);
    return 0;
}

}  // namespace

icSystemLighting::sResult icSystemLighting::Compute(const sInput& input) {
    FcColour light = input.star_colour;
    FcColour fill = input.fill_colour;
    float brightness = input.star_colour.r + input.star_colour.g + input.star_colour.b;
    FtVector direction;

    const sSun* nearest = nullptr;
    double nearest_t = 0;
    FtVector nearest_v;
    for (const sSun& sun : input.suns) {
        const FtVector v = (sun.position - input.focus) / sun.radius;
        const double t = v.Length();
        // Only a strictly nearer sun takes over, so the earlier of two equals wins.
        if (t < kNearSun && (!nearest || t < nearest_t)) {
            nearest = &sun;
            nearest_t = t;
            nearest_v = v;
        }
    }

    if (nearest) {
        // Within the sun's own radius v may be zero, so a fixed axis replaces the division.
        direction = nearest_t > 1 ? nearest_v / nearest_t : FtVector(0, 0, 1);
        // At 27.5 radii k is 0.5 and f is 0.25: the light takes a quarter of the sun's colour, the
        // fill keeps 0.75 and brightness gains 0.75.
        const double k = nearest_t <= kFullSun ? 0.0 : (nearest_t - kFullSun) / (kNearSun - kFullSun);
        const auto f = float((1 - k) * (1 - k));
        light = FcColour::LERP(input.star_colour, nearest->colour, f);
        fill = fill * (1 - f);
        brightness += 1 - f;
    } else {
        double total = 0;
        for (const sSun& sun : input.suns) {
            const FtVector v = (sun.position - input.focus) / sun.radius;
            const double t = v.Length();
            const double q = Weight(t);
            total += q;
            if (q > 0 && t > 0)
                direction += v * (q / t);
        }
        // The centre supplies whatever weight the suns leave: a lone sun at 0.5 shares the
        // direction equally with it.
        if (total < 1) {
            FtVector towards = input.centre - input.focus;
            if (towards.Length() >= FtVector::kShortestLength)
                towards = towards / towards.Length();
            direction += towards * (1 - total);
        }
        if (direction.Length() >= FtVector::kShortestLength)
            direction = direction / direction.Length();
    }

    const float sum = light.r + light.g + light.b;
    // A black light has no hue to scale, and the test avoids dividing by zero.
    if (sum > 0)
        light *= brightness / sum;
    light = FcColour::LERP(light, input.nebula_colour, input.nebula_opacity);
    fill = FcColour::LERP(fill, input.nebula_colour, input.nebula_opacity);
    // Up to here direction points from the focus to the sun; the result is its negative.
    return {light, fill, -FcVector(direction)};
}
