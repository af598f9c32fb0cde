#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "engine/sim/body/Subsim.h"
#include "engine/utils/containers/Flags.h"
#include "engine/utils/maths/Point.h"
#include "engine/utils/memory/CacheLine.h"

class FcFont;
class icShip;

/// A system mounted on a ship: a drive, the thrusters, the reactor, a sensor, a dock port, the CPU and, through
/// iiWeapon, every weapon. It is a subsim of the ship's sim. Each tick the ship runs Simulate on its systems in
/// priority order; the base draws the system's share of the ship's power, repairs it from the ship's repair
/// pool, adds its heat, and leaves the result in Efficiency(), 0 to 1, which the derived system scales its own
/// work by.
///
/// A system off a ship (a missile's drive, a port on an inert sim) still ticks: it then has all the power it
/// asks for, no repair and no heat.
///
/// The player splits power between propulsion, weapons and defence; the split weights the player's systems of
/// those types (TRIWeight) and leaves everyone else's alone.
class iiShipSystem : public FcSubsim {
    ZELK_CLASS(iiShipSystem, FcSubsim)

public:
    /// Where the system stands in the player's split of power.
    enum eType : uint32_t { TRI_Propulsion = 0, TRI_Weapons = 1, TRI_Defence = 2, TRI_None = 3, TRI_Count };

    enum eFlags : uint32_t {
        Destroyed = 0x01,
        SwitchedOff = 0x02,
        UnderPowered = 0x04,  ///< This tick.
        BelowZero = 0x08,     ///< Hit points below zero, this tick.
        Disrupted = 0x10,
        Switchable = 0x20,
        Connected = 0x40,          ///< Mounted on a ship that has set it up.
        NotSubTarget = 0x80,       ///< The player cannot pick it as a sub-target.
        DestroyBelowZero = 0x100,  ///< Hit points below zero destroy it.
        Overheated = 0x200,        ///< Out of action while the ship is too hot.
    };

    /// Asks for the line that a ship's tick reads of the system besides its first, where the tick's state starts.
    void PrefetchTickLine() const { FPrefetch<kCacheLineSize, kCacheLineSize>(&m_flags); }

    /// What keeps a system from working.
    static constexpr uint32_t kNotWorkingMask =
        Destroyed | SwitchedOff | UnderPowered | BelowZero | Disrupted | Overheated;
    /// At usage 0 a system still asks for this share of its power.
    static constexpr float kIdlePowerShare = 0.25f;
    /// A grant of this share of the demand or less leaves the system under-powered.
    static constexpr float kUnderPoweredShare = 0.25f;
    /// The most a system does while its ship is too hot, reactors aside.
    static constexpr float kOverheatedEfficiency = 0.75f;
    /// The damage in one blow, as a share of the maximum, that the player's log reports.
    static constexpr float kReportedDamageShare = 0.25f;

    /// The player's three shares, then a fourth fixed one for the systems outside the split.
    static inline std::array<float, TRI_Count> m_tri_position{1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3};
    static inline std::array<float, TRI_Count> m_tri_weight{1, 1, 1, 1};
    static inline float m_min_tri_weight = 0.5f;  ///< The weight of a share of 0.
    static inline float m_max_tri_weight = 1.5f;  ///< The weight of a share of 1.

    /// Stores the player's split and works out the weights of each type.
    static void SetTRIPosition(float propulsion, float weapons, float defence);
    static float TRIPosition(eType type) { return m_tri_position[type]; }

    iiShipSystem();
    /// The copy keeps the template values and the flags; usage, efficiency and the firing note start afresh.
    iiShipSystem(const iiShipSystem& other);
    iiShipSystem& operator=(const iiShipSystem&) = delete;

    /// Takes the maximum hit points from the hit points.
    bool Load(const FcINIFile& file) override;

    virtual bool IsWorking() const { return m_flags.AreAllClear(kNotWorkingMask); }
    /// Only a switchable system turns off.
    virtual void TurnOff();
    /// Back to the class's resting state: on, for most.
    virtual void ResetOnOff();
    virtual float HeatRate() const { return m_heat_rate; }
    virtual void Connect(icShip* ship);
    virtual void Disconnect(icShip* ship);
    /// The tick. Derived systems call this first and then work by Efficiency().
    virtual void Simulate(float seconds);
    /// The developers' line: the name, then bars of health, power, usage and efficiency.
    virtual void DebugDisplay(FcFont* font, FcPoint<float>& cursor);

    /// The ship that has set the system up, or null.
    icShip* Ship() const;
    /// Whether the system is on the player's ship. With `current`, the ship the player flies now counts too.
    bool IsPlayer(bool current) const;
    /// Hit points may go below zero; the next Simulate deals with that.
    void InflictDamage(float damage, bool suppress);
    void SetUsage(float usage);
    /// The player's systems follow the split of power; everyone else's have weight 1.
    float TRIWeight() const;
    void BeginDisrupt() { m_flags.Set(Disrupted); }
    void EndDisrupt() { m_flags.Clear(Disrupted); }
    void SetSwitchable(bool switchable) { m_flags.Set(Switchable, switchable); }
    void TurnOn();

    FcFlags& Flags() { return m_flags; }
    const FcFlags& Flags() const { return m_flags; }
    bool IsDestroyed() const { return m_flags.IsSet(Destroyed); }
    bool IsSwitchable() const { return m_flags.IsSet(Switchable); }
    bool IsOn() const { return m_flags.IsClear(SwitchedOff); }
    float Power() const { return m_power; }
    float PowerDrain() const { return m_power_drain; }
    float Usage() const { return m_usage; }
    float MinimumEfficiency() const { return m_minimum_efficiency; }
    float MaxHeatRate() const { return m_heat_rate; }
    void SetHeatRate(float rate) { m_heat_rate = rate; }
    float RepairRate() const { return m_repair_rate; }
    float HitPoints() const { return m_hit_points; }
    void SetHitPoints(float hit_points) { m_hit_points = hit_points; }
    float MaxHitPoints() const { return m_max_hit_points; }
    int CargoSpace() const { return m_cargo_space; }
    int Priority() const { return m_priority; }
    eType Type() const { return m_type; }
    bool IsLDSI() const { return m_ldsi; }
    bool IsAllowedInLDS() const { return m_ldsi; }
    void SetLDSi(bool ldsi) { m_ldsi = ldsi; }
    float Efficiency() const { return m_efficiency; }
    bool TriedAndFailedToFireLastTick() const { return m_tried_and_failed_to_fire; }
    void SetTriedAndFailedToFire(bool failed) { m_tried_and_failed_to_fire = failed; }
    /// Whether the player has been told that the heat took this weapon offline, since the ship last cooled.
    bool HasToldOfOverheat() const { return m_told_of_overheat; }
    void SetToldOfOverheat(bool told) { m_told_of_overheat = told; }

protected:
    /// Blows the system's avatar apart, when it has one on a ship in a world.
    void Destroy();
    void SetPriority(int priority) { m_priority = priority; }
    void SetType(eType type) { m_type = type; }
    /// Tells the ship of a change, as every change of the efficiency must.
    void SetEfficiency(float efficiency) {
        if (std::bit_cast<uint32_t>(efficiency) == std::bit_cast<uint32_t>(m_efficiency))
            return;
        m_efficiency = efficiency;
        OnEfficiencyChange();
    }

    /// What the system's ship grants of a demand; everything when there is no ship.
    float UsePower(float demand) const;
    float UseRepair(float demand) const;
    void AddHeatRate(float rate) const;

private:
    /// 0 to 1; repairs the system on the way.
    float HealthFactor(float seconds);
    float PowerFactor();
    void ReportWorkingChange(bool was_working) const;
    void OnEfficiencyChange() const;

    // What the tick does not read comes first, in the line that the subsim's own fields end in.
    int m_cargo_space = 0;
    int m_priority = 0;
    eType m_type = TRI_None;
    bool m_ldsi = false;

    // What every tick reads and writes starts a cache line of its own, with room after it for the derived
    // system's own state: a ship's tick then meets two lines of most systems, the first and this one.
    alignas(kCacheLineSize) FcFlags m_flags;
    float m_usage = 0;
    float m_hit_points = 0;
    float m_max_hit_points = 0;
    float m_power = 0;        ///< Demand per tick at full usage.
    float m_power_drain = 0;  ///< Drawn in the last tick.
    float m_heat_rate = 0;
    float m_efficiency = 1;
    float m_minimum_efficiency = 0;
    float m_repair_rate = 0;  ///< Hit points per second, at most.
    bool m_tried_and_failed_to_fire = false;
    bool m_told_of_overheat = false;
};
