/*
 * Switches the shared asteroid and debris fields as the player's focus enters or leaves a sphere.
 * Think detects the crossing, Switch picks the fields this sphere contains, and the static
 * SwitchField, which asteroid belts use too, reaches the field itself. m_inside records whether
 * this sphere has a switch to undo.
 */
#include "game/world/system/FieldSphere.h"

#include <cmath>

#include "engine/sim/world/World.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SimField.h"

ZELK_REGISTER(icFieldSphere, Property("contains_debris", &icFieldSphere::m_contains_debris),
              Property("contains_asteroids", &icFieldSphere::m_contains_asteroids));

void icFieldSphere::SwitchField(eField field, bool activate) {
    // The casts give both arms of the conditional the same base type.
    iiSimField* target = field == eField::Asteroids ? static_cast<iiSimField*>(icAsteroidField::Instance())
                                                    : static_cast<iiSimField*>(icDebrisField::Instance());
    if (!target)
        return;
    if (activate)
        target->Activate();
    else
        target->Deactivate();
}

bool icFieldSphere::IsInsideSphere(const FcGenericVector<double>& point, const FcGenericVector<double>& centre,
                                   float r) {
    const FcVector d(point - centre);
    // The box test rejects distant points cheaply. With r = 10, (8, 8, 0) passes it but fails the
    // next test, as 128 exceeds 100; a point exactly on the surface counts as inside.
    if (std::abs(d.x) > r || std::abs(d.y) > r || std::abs(d.z) > r)
        return false;
    return d.x * d.x + d.y * d.y + d.z * d.z <= r * r;
}

icFieldSphere::icFieldSphere(bool asteroids, bool debris) : m_contains_asteroids(asteroids), m_contains_debris(debris) {
    SetSimFlag(FcFlags(kKeepWhenUninteresting) | kAlwaysInteresting);
    SetType(T_Nebula);
    SetSensorType(eSensorType{0});
    SetFaction(icFactions::FactionOrNeutral(static_cast<icFaction*>(nullptr)));
}

// m_inside is not copied, so the copy starts outside and owes no deactivation.
icFieldSphere::icFieldSphere(const icFieldSphere& other)
    : icGeography(other),
      m_contains_asteroids(other.m_contains_asteroids),
      m_contains_debris(other.m_contains_debris) {}

icFieldSphere::~icFieldSphere() {
    Leave();
}

std::unique_ptr<FcObject> icFieldSphere::Clone() const {
    return std::make_unique<icFieldSphere>(*this);
}

bool icFieldSphere::IsInside() const {
    // This follows the player's focus, whereas an asteroid belt follows the graphics focus.
    return World() && IsInsideSphere(World()->PlayerFocus(), Position(), Radius());
}

void icFieldSphere::Switch(bool activate) const {
    if (m_contains_asteroids)
        SwitchField(eField::Asteroids, activate);
    if (m_contains_debris)
        SwitchField(eField::Debris, activate);
}

void icFieldSphere::Think(float seconds) {
    icGeography::Think(seconds);
    if (!World() || World() != FcWorld::ActiveWorld())
        return;
    const bool inside = IsInside();
    // Acting only on a change means one activation on entry and one deactivation on exit, not one
    // per call.
    if (inside == m_inside)
        return;
    m_inside = inside;
    Switch(inside);
}

// A sphere that is not inside returns early and so leaves alone a field that something else may
// have activated.
void icFieldSphere::Leave() {
    if (!m_inside)
        return;
    m_inside = false;
    Switch(false);
}
