/*
 * Draws a lattice of 9 x 9 x 9 streaks around the player's ship. Speed sets the spacing and
 * brightness, and the ship's world position sets the lattice's offset, so the points stay put as
 * the ship moves through them. The last position is kept between frames to derive a velocity while
 * the ship is carried on LDS.
 */
#include "game/presentation/hud/elements/ReferenceGrid.h"

#include <cmath>

#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/LDSDrive.h"

ZELK_REGISTER(icHUDReferenceGrid);

namespace {

/// The ship that moves the player's: the carrier of a docked or towed ship, else the ship itself.
const FiSim& ReferenceShip(const FiSim& ship) {
    const FiSim* root = ship.StrongRoot();
    // A root that is not a ship does not count as a carrier, and the ship itself is used.
    return root && FCast<icShip>(root) ? *root : ship;
}

bool IsTravellingOnLDS(const FiSim& reference) {
    const auto* thrusters = FCast<iiThrusterSim>(&reference);
    return thrusters && thrusters->LDSDrive() && thrusters->LDSDrive()->IsEngaged();
}

}  // namespace

icHUDReferenceGrid::icHUDReferenceGrid() {
    m_mode_mask = kShownInEveryFlight;
}

// The speed must be above zero for the logarithm; DrawFor returns earlier for slower ships. At
// 4000 the sum is about 3.9, giving 1000; at 6000 it is about 4.08, giving 10000.
double icHUDReferenceGrid::Spacing(float speed) {
    const int32_t exponent =
        std::clamp(FTruncate(std::floor(std::log10(double(speed)) + kExponentBias)), kLeastExponent, kMostExponent);
    return std::pow(10.0, exponent);
}

void icHUDReferenceGrid::Draw() {
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    if (const FiSim* ship = contacts ? contacts->Ship() : nullptr)
        DrawFor(*ship, FnTimeWin32::GameDeltaTimeSeconds());
}

void icHUDReferenceGrid::DrawFor(const FiSim& ship, float frame_seconds) {
    const FiSim& reference = ReferenceShip(ship);
    const bool on_lds = IsTravellingOnLDS(reference);
    FcVector velocity = ship.Velocity();
    // A ship carried through LDS travel has no velocity of its own; its movement over the frame stands in.
    const auto* carrier = FCast<icShip>(&reference);
    if (on_lds && carrier && carrier->IsOnTrolley()) {
        // A frame of no length would divide by zero, so it counts as standing still and draws
        // nothing.
        velocity = std::abs(frame_seconds) < kSlowest ? FcVector{}
                                                      : FcVector((ship.Position() - m_last_position) / frame_seconds);
    }
    // Saved before the early return below, so that the next call's difference starts from this one
    // even when nothing is drawn.
    m_last_position = ship.Position();

    const float speed = velocity.Length();
    if (speed < kSlowest)
        return;
    const double spacing = Spacing(speed);
    const FcVector streak = velocity * kStreakSeconds;
    const FcDoubleVector& position = ship.Position();
    // Offsets are relative to the ship. With a spacing of 1000 and x = 2300, the origin is -4800,
    // which is -2500 in the world; it stays there until x reaches 3000, then moves on by one whole
    // spacing.
    const auto origin_on = [&](double axis) { return -4.5 * spacing - std::fmod(axis, spacing); };
    const FcDoubleVector origin{origin_on(position.x), origin_on(position.y), origin_on(position.z)};

    BeginLines3D(0, float(kDepthInSpacings * spacing), 0, Brightness(speed), 0, 1, false);
    SetLineColour(on_lds ? kGreen : kOrange);
    // The lattice is regular and the batch's transform linear, so its points are stepped to in screen space.
    const FcMatrix4x4& to_screen = BatchTransform();
    // The corner takes the full transform, but the steps and the tail are directions and must
    // leave out its translation.
    const FcVector corner = FcVector(origin) * to_screen;
    const float step = float(spacing);
    const FcVector step_a = to_screen.TransformVector({step, 0, 0});
    const FcVector step_b = to_screen.TransformVector({0, step, 0});
    const FcVector step_c = to_screen.TransformVector({0, 0, step});
    const FcVector tail = to_screen.TransformVector(streak);
    for (int32_t a = 0; a < kPointsPerSide; ++a) {
        for (int32_t b = 0; b < kPointsPerSide; ++b) {
            const FcVector row = corner + step_a * float(a) + step_b * float(b);
            for (int32_t c = 0; c < kPointsPerSide; ++c) {
                const FcVector point = row + step_c * float(c);
                // The streak runs from the lattice point backwards along the velocity; at 300 m/s
                // it is 100 m long.
                AddTransformedLine3D(point, point - tail, 1, 1);
            }
        }
    }
    EndLines3D();
}
