#pragma once

#include <array>

#include "game/sims/systems/ShipSystem.h"

/// A store of power. It charges from the ship's pool at full usage until it holds its capacity, then waits to be
/// discharged; discharging, it adds its output to the ship's pool every tick until it is empty, and then starts
/// charging again. The EPS and the capsule drive are capacitors.
class icCapacitor : public iiShipSystem {
    ZELK_CLASS(icCapacitor, iiShipSystem)

public:
    enum eState : int32_t {
        Discharged = 0,  ///< Empty; charges from the next tick.
        Charging = 1,
        Charged = 2,  ///< Full, until Discharge.
        Discharging = 3,
        StateCount
    };

    static const std::array<const char*, StateCount> m_state_names;

    icCapacitor();
    /// The copy is empty.
    icCapacitor(const icCapacitor& other);

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;
    void DebugDisplay(FcFont* font, FcPoint<float>& cursor) override;

    /// A charging or charged store starts to give its power back; in any other state nothing happens.
    void Discharge();

    eState State() const { return m_state; }
    float Charge() const { return m_charge; }
    float Capacity() const { return m_capacity; }
    float OutputPower() const { return m_output_power; }
    bool IsCharged() const { return m_state == Charged; }

private:
    void Store(float seconds);
    void Release(float seconds);

    float m_capacity = 0;
    float m_output_power = 0;  ///< Given to the pool per tick while discharging.
    float m_charge = 0;
    eState m_state = Discharged;
};
