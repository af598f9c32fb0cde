/*
 * Switches the shared asteroid field as the graphics focus crosses the edge of a belt's band.
 * Think tests the position and calls SwitchField only when the answer differs from m_inside; Leave
 * undoes an activation that is still in force. The centre comes from SetCentre or, failing that,
 * from the parent once there is one.
 */
#include "game/world/system/AsteroidBelt.h"

#include <cmath>

#include "engine/sim/world/World.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/FieldSphere.h"

ZELK_REGISTER(icAsteroidBelt, Property("width", &icAsteroidBelt::m_width));

bool icAsteroidBelt::IsInsideBand(const FcGenericVector<double>& point, const FcGenericVector<double>& centre,
                                  const FcMatrix3x3& axes, float radius, float width) {
    // Subtracting in double before narrowing to float keeps precision far from the origin.
    const FcVector d(point - centre);
    const float height = FDotProduct(axes.Row(1), d);
    if (std::abs(height) > width)
        return false;
    const float u = FDotProduct(axes.Row(0), d);
    const float v = FDotProduct(axes.Row(2), d);
    // Comparing squares saves a root: with radius 100 and width 10, q must lie from 8100 to 12100,
    // both ends included.
    const float q = u * u + v * v;
    const float inner = radius - width;
    const float outer = radius + width;
    return q >= inner * inner && q <= outer * outer;
}

icAsteroidBelt::icAsteroidBelt() {
    SetSimFlag(FcFlags(kKeepWhenUninteresting) | kAlwaysInteresting);
    SetType(T_Nebula);
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
}

// m_inside starts false in the copy, so destroying it does not switch off a field that the
// original turned on.
icAsteroidBelt::icAsteroidBelt(const icAsteroidBelt& other) : icGeography(other), m_width(other.m_width) {
    SetSensorVisibility(true);
    SetMapVisibility(true);
    SetBrightness(-1);
}

icAsteroidBelt::~icAsteroidBelt() {
    Leave();
}

std::unique_ptr<FcObject> icAsteroidBelt::Clone() const {
    return std::make_unique<icAsteroidBelt>(*this);
}

void icAsteroidBelt::SetCentre(const FcGenericVector<double>& centre) {
    m_centre = centre;
    m_centre_known = true;
}

bool icAsteroidBelt::IsInside() const {
    return World() && IsInsideBand(World()->GraphicsFocus(), m_centre, OrientationMatrix(), Radius(), m_width);
}

void icAsteroidBelt::Think(float seconds) {
    icGeography::Think(seconds);
    // The field is shared, so a belt in a world that is not active must not touch it.
    if (!World() || World() != FcWorld::ActiveWorld())
        return;
    // A belt loaded before its parent joined the world finds its centre once the parent is there.
    if (!m_centre_known)
        if (const icGeography* parent = GeogParent())
            SetCentre(parent->Position());
    const bool inside = IsInside();
    if (inside == m_inside)
        return;
    m_inside = inside;
    icFieldSphere::SwitchField(icFieldSphere::eField::Asteroids, inside);
}

// The guard lets DestroyAvatar and the destructor both call this, with the field switched off once
// at most.
void icAsteroidBelt::Leave() {
    if (!m_inside)
        return;
    m_inside = false;
    icFieldSphere::SwitchField(icFieldSphere::eField::Asteroids, false);
}
