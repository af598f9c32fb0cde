#pragma once

#include <cstdint>

#include "game/sims/ship/Ship.h"

/// A small ship docked on a larger one that serves it as a gun turret. It takes its target from its own sensor
/// or is given one, turns about its vertical axis toward the aim point at a limited rate, and lets its weapons
/// fire. On a ship that is neither a corvette nor a patcom it keeps facing along its carrier's nose. Free, it
/// is a plain ship.
class icTurretShip : public icShip {
    ZELK_CLASS(icTurretShip, icShip)

public:
    enum eTurretMode : uint32_t {
        TM_Free = 0,
        TM_WeaponsOff = 1,
        TM_Automatic = 2,  ///< Targets what its sensor picks.
        TM_Commanded = 3,  ///< Targets what it was given.
    };

    /// The speed of the shot the turret leads its target for.
    static constexpr float kAimShotSpeed = 6000.0f;
    static inline float m_sensor_update_time = 1.0f;

    icTurretShip();
    /// The copy keeps the turn rate and the mode; it is free and faces ahead.
    icTurretShip(const icTurretShip& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    void OnDock(iiSim* sim) override;
    void OnFree(iiSim* sim) override;

    bool IsDocked() const { return m_docked; }
    eTurretMode TurretMode() const { return m_mode; }
    uint32_t CommandedTarget() const { return m_target; }
    /// Degrees about the turret's vertical axis from the way it docked.
    float Heading() const { return m_heading; }

protected:
    void ConfigureWeapons(bool for_ai, iiSim* target, bool lock_down) override;

private:
    iiSim* ChooseTarget(float seconds);
    /// The heading turn that would face the target's aim point, in degrees.
    float TurnToAim(const iiSim& target) const;
    /// The heading turn that would face along the carrier's nose.
    float TurnToRest() const;
    /// Asks for at most this tick's share of the turn.
    void Turn(float wanted, float seconds);

    float m_max_heading_velocity = 0;  ///< Degrees per second.
    FcUnitQuaternion m_docking_orientation;
    float m_sensor_timer = 0;
    bool m_docked = false;
    float m_heading = 0;
    float m_heading_request = 0;
    uint32_t m_target = 0;
    eTurretMode m_mode = TM_Automatic;
};
