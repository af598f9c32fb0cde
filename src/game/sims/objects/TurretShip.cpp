/*
 * Splits the turning of a docked turret over two steps of a tick. Think picks a target, works out
 * the turn toward it and stores a limited heading request; Simulate builds the orientation from
 * that request and only then takes it over as the heading. ConfigureWeapons sets the mode that
 * decides where the target comes from, and docking or freeing switches the whole mechanism on or
 * off.
 */
#include "game/sims/objects/TurretShip.h"

#include <cmath>

#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/sims/systems/Sensor.h"
#include "game/sims/weapons/Gun.h"
#include "game/sims/weapons/Turret.h"

ZELK_REGISTER(icTurretShip, Property("max_heading_velocity", &icTurretShip::m_max_heading_velocity),
              StaticProperty("sensor_update_time", &icTurretShip::m_sensor_update_time));

icTurretShip::icTurretShip() = default;

icTurretShip::icTurretShip(const icTurretShip& other)
    : icShip(other), m_max_heading_velocity(other.m_max_heading_velocity), m_mode(other.m_mode) {}

std::unique_ptr<FcObject> icTurretShip::Clone() const {
    return std::make_unique<icTurretShip>(*this);
}

void icTurretShip::OnDock(iiSim* sim) {
    icShip::OnDock(sim);
    m_docked = true;
    // Taken after the base has handled the docking; Simulate applies every later heading to this
    // orientation.
    m_docking_orientation = ChildOrientation();
}

void icTurretShip::OnFree(iiSim* sim) {
    icShip::OnFree(sim);
    m_docked = false;
    m_mode = TM_Free;
    m_target = 0;
}

void icTurretShip::ConfigureWeapons(bool for_ai, iiSim* target, bool lock_down) {
    icShip::ConfigureWeapons(for_ai, target, lock_down);
    // A docked turret is commanded if it is given a target and automatic if not. Lock-down
    // overrides both, and without it an undocked one is free.
    if (m_docked && !lock_down) {
        m_mode = target ? TM_Commanded : TM_Automatic;
        m_target = target ? target->ID() : 0;
    } else {
        m_mode = lock_down ? TM_WeaponsOff : TM_Free;
    }
}

iiSim* icTurretShip::ChooseTarget(float seconds) {
    if (m_mode == TM_Commanded)
        return FFind<iiSim>(m_target);
    if (m_mode != TM_Automatic)
        return nullptr;
    // The timer grows once per call, after this test. With an update time of 1 s and ticks of 0.25
    // s it has to pass 1.0, so contacts are refreshed when it stands at 1.25, on every fifth call.
    // Between refreshes the contact list's present target is still used.
    if (icSensor* sensor = Sensor(); sensor && m_sensor_timer > m_sensor_update_time) {
        m_sensor_timer = 0;
        sensor->UpdateContacts();
    }
    iiSim* target = nullptr;
    if (const iiContactList* list = ContactList())
        if (const icContact* contact = list->Target())
            target = FFind<iiSim>(contact->sim);
    m_sensor_timer += seconds;
    return target;
}

float icTurretShip::TurnToAim(const iiSim& target) const {
    // Position and velocity are both taken relative to the turret and in its own axes, so the
    // heading found is the turn still to make, not an absolute angle.
    const FcVector position = DirectionToLocal(FPositionSubtract(target.Position(), Position()));
    const FcVector velocity = DirectionToLocal(target.Velocity() - Velocity());
    float speed = kAimShotSpeed;
    float heading = 0, elevation = 0;
    icTurret::DirectionToAngles(iiGun::FindAimPoint(position, velocity, speed), heading, elevation);
    return heading;
}

float icTurretShip::TurnToRest() const {
    const FiSim* parent = StrongParent();
    // Without a parent the world's z axis stands in for the carrier's nose.
    const FcVector ahead = parent ? parent->DirectionToWorld({0, 0, 1}) : FcVector(0, 0, 1);
    float heading = 0, elevation = 0;
    icTurret::DirectionToAngles(DirectionToLocal(ahead), heading, elevation);
    return heading;
}

void icTurretShip::Turn(float wanted, float seconds) {
    // At 30 degrees per second and a tick of 0.1 s the step is 3. From heading 5, a wanted turn of
    // 10 asks for 8, while a wanted turn of 2 asks for exactly 7, so the turret does not overshoot
    // and swing back.
    const float step = seconds * m_max_heading_velocity;
    if (std::abs(wanted) <= step)
        m_heading_request = m_heading + wanted;
    else
        m_heading_request = wanted < 0 ? m_heading - step : m_heading + step;
}

void icTurretShip::Think(float seconds) {
    m_heading_request = 0;
    if (m_docked) {
        const iiSim* target = ChooseTarget(seconds);
        // Only a corvette's or a patcom's turrets swing round; any other carrier's face along its nose.
        const auto* carrier = FCast<icShip>(StrongParent());
        // If the parent is missing or is not a ship, the turret is allowed to aim.
        const bool aims = !carrier || carrier->Type() == T_Corvette || carrier->Type() == T_Patcom;
        Turn(target && aims ? TurnToAim(*target) : TurnToRest(), seconds);
    }
    icShip::Think(seconds);
}

void icTurretShip::Simulate(float seconds) {
    if (m_docked) {
        // A quaternion takes half the angle, in radians: 90 degrees gives a half of pi/4, with
        // cosine and sine both about 0.707.
        const float half = m_heading_request * kPi / 180 * 0.5f;
        // Each tick starts again from the docking orientation, so rounding errors do not pile up
        // as they would by turning the last result further.
        SetChildOrientation(FcUnitQuaternion(std::cos(half), 0, std::sin(half), 0) * m_docking_orientation);
        m_heading = m_heading_request;
    }
    icShip::Simulate(seconds);
}
