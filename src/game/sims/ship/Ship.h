#pragma once

#include <array>
#include <cstdint>

#include "engine/utils/maths/Random.h"
#include "engine/utils/memory/CacheLine.h"
#include "game/pilots/Pilot.h"
#include "game/sims/base/ThrusterSim.h"

class FcFont;
class icActiveSensor;
class icAIPilot;
class icAutorepair;
class icCapsuleDrive;
class icCPU;
class icDrive;
class icMissile;
class icReactor;
class icSensor;
class icSensorDisruptor;
class icThrusters;
class iiContactList;
class iiShipSystem;

/// The game's ship: a thruster-flown sim that carries its systems and weapons as subsims and is flown by a
/// pilot. Once a tick Think runs the pilot and copies its yoke; Simulate turns the yoke into thrust and torque,
/// degraded by the state of the drive and thrusters, and then ticks the systems in priority order. The systems
/// share three pools that are refilled each tick: power (the reactor fills it, the rest draw on it), repair and
/// heat. Hits spread criticals over the systems and may set the hull on fire; a disruptor hit switches systems
/// off for a while.
///
/// The pilot and the contact list are the ship's, except the player's, which outlive any one ship.
class icShip : public iiThrusterSim {
    ZELK_CLASS(icShip, iiThrusterSim)

public:
    /// How the weapon links fire; the ship only keeps the value.
    enum eLinkingMode : uint32_t {};

    /// Power in the pool never exceeds this, and a ship without a reactor starts each tick with it.
    static constexpr float kMaxPower = 100000;

    // Heat and criticals, class settings.
    static inline float m_heat_gain_factor = 1.0f;
    static inline float m_heat_loss_factor = 1.0f;
    static inline float m_heat_damage_threshold = 500.0f;
    static inline float m_heat_damage_rate = 0.1f;  ///< Per tick, of the heat above the threshold.
    static inline float m_critical_chance_scale = 12.0f;
    static inline float m_critical_damage_scale = 0.2f;
    static inline float m_criticals_per_impact = 0.2f;  ///< Per subsim; at least two are tried.

    /// Which kinds of sim, by iiSim::eType, a ship steers around: everything from asteroids to aliens.
    static const std::array<bool, T_Count> m_should_avoid;

    /// An overheat lasts, for what the player is told of it, until the heat has fallen below this share of the
    /// threshold: heat that hovers at the threshold with every shot is one overheat, not many.
    static constexpr float kCooledHeatShare = 0.9f;

    static float HeatDamageThreshold() { return m_heat_damage_threshold; }

    icShip();
    /// The copy has no pilot and fresh pools, and sets up its own systems.
    icShip(const icShip& other);
    ~icShip() override;

    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;
    bool Load(const FcINIFile& file) override;
    void Think(float seconds) override;
    void Simulate(float seconds) override;
    /// Riders of an LDS trolley are carried, not parented: they go on thinking. The answer must not hang on the
    /// parent: a trolley asks it of a rider it has just let go, to know whether the rider's mass was ever its own.
    /// A ship without a pilot rides no trolley, and is answered without the call.
    bool IsWeaklyParented() const override { return m_p_pilot && IsOnTrolley(); }
    void OnPotentialCollision(const FiSim& other, const FcVector& offset) override;
    sHeed PotentialCollisionHeed(uint32_t others) const override;
    /// How far, beyond what the two travel, a ship heeds a body of that radius: the body's share of the distance that
    /// the ship keeps from it, and of the slack in finding where their courses meet. With the ship's own share it
    /// covers them both.
    static float PotentialCollisionClearance(float radius);
    void OnNetworkCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    std::unique_ptr<FiSimMemento> CreateMemento() const override;
    void UpdateMemento(FiSimMemento& memento) const override;
    void RecallMemento(const FiSimMemento& memento) override;
    void WriteCreatePacket(FcBitArchive& archive) override;
    void ReadCreatePacket(FcBitArchive& archive) override;
    uint32_t WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& memento, bool& complete) override;
    void ReadUpdatePacket(FcBitArchive& archive, float time) override;
    float Brightness() const override;
    float ApplyWeaponDamage(float damage, float penetration, const FcDoubleVector& point, const FcVector& direction,
                            const iiSim& weapon, uint32_t aggressor, eDamageSource source) override;
    void ApplyDamage(float amount, eDamageSource source, uint32_t aggressor) override;
    void OnKilled() override;
    icAITarget* AITarget() override;
    const icAITarget* AITarget() const override;
    void SetupSystems() override;
    void DrawDebugInfo(FcFont* font, FcPoint<float>& position, uint32_t page) const override;

    /// Picks the systems that criticals land on.
    virtual FcRandom& RandomGenerator() { return m_random; }
    /// Switches the systems off, or with `lda_only` the point-defence systems alone.
    virtual void OnBeginDisruption(bool lda_only);
    virtual void OnEndDisruption();

    // The systems: the first of each kind, or null.

    iiPilot* Pilot() const { return m_p_pilot; }
    iiContactList* ContactList() const { return m_p_contact_list; }
    icThrusters* Thrusters() const { return m_p_thrusters; }
    icDrive* Drive() const { return m_p_drive; }
    icCapsuleDrive* CapsuleDrive() const { return m_p_capsule_drive; }
    icCPU* CPU() const { return m_p_cpu; }
    icReactor* Reactor() const { return m_p_reactor; }
    icActiveSensor* ActiveSensor() const { return m_p_active_sensor; }
    icSensorDisruptor* SensorDisruptor() const { return m_p_sensor_disruptor; }
    icAutorepair* Autorepair() const { return m_p_autorepair; }
    icSensor* Sensor() const { return m_p_sensor; }
    /// Whether the CPU runs any of the programs in the mask.
    bool HasProgram(uint32_t programs) const;
    /// A system of the ship tells it each change of its efficiency; the ship keeps those of its thrusters and
    /// drive.
    void OnSystemEfficiencyChange(const iiShipSystem& system);

    // The pools of the current tick, which the systems fill and draw on.

    float Power() const { return m_power; }
    float RepairRate() const { return m_repair_rate; }
    float HeatRate() const { return m_heat_rate; }
    float InternalHeat() const { return m_internal_heat; }
    float ExternalHeat() const { return m_external_heat; }
    float TotalHeat() const { return m_internal_heat + m_external_heat; }
    bool IsOverheated() const { return TotalHeat() >= m_heat_damage_threshold; }
    /// Clearly below the threshold: an overheat the player was told of is over.
    bool HasCooled() const { return TotalHeat() < kCooledHeatShare * m_heat_damage_threshold; }
    /// Never above kMaxPower nor below 0.
    void AddPower(float power);
    /// What could be had of the amount asked for; the pool never goes below 0.
    float UsePower(float power) const;
    void AddRepairRate(float rate);
    float UseRepairRate(float rate) const;
    /// Positive heats the ship, negative cools it.
    void AddHeatRate(float rate) { m_heat_rate += rate; }
    void AddHeat(float heat) { m_internal_heat += heat; }
    void AddExternalHeat(float heat) { m_external_heat += heat; }
    void ResetHeat() { m_internal_heat = m_external_heat = 0; }

    // The pilot.

    /// The ship owns a pilot that is not the player's, deleting the one it had.
    void AttachPilot(iiPilot* pilot);
    void DetachPilot();
    /// The pilot unless it is the player's, or the player's autopilot while engaged; otherwise null.
    icAIPilot* AIPilot() const {
        if (!m_p_pilot)
            return nullptr;
        return m_p_pilot != PlayerPilot() ? m_p_ai_pilot : PlayerAutopilot();
    }
    /// Carried along by an LDS trolley, under its steering controller.
    bool IsOnTrolley() const;
    const iiPilot::sYoke& Yoke() const { return m_yoke; }
    iiPilot::sYoke& Yoke() { return m_yoke; }

    // Weapons.

    /// Puts each set of two or more like-named guns or beam projectors in a weapon link of its own.
    void LinkWeapons();
    void UnlinkWeapons();
    /// Missiles left in the missile magazines, and the weapons that are not magazines.
    void CountWeapons(uint32_t& missiles, uint32_t& guns) const;
    /// Warns the player, and sets the first ready countermeasure on the missile.
    void OnIncomingMissile(icMissile& missile);
    uint32_t LastFireTarget(bool clear) const;
    bool HasFired(bool clear) const;
    void SetLastFireTarget(uint32_t id);

    // Relations, damage and disruption.

    bool IsFriendly(const iiSim& other) const;
    bool IsNeutral(const iiSim& other) const;
    /// The player has hit the ship more often than it will forgive.
    bool IsPissedWithPlayer() const { return m_player_shots > uint32_t(m_max_player_shots_before_aggressive); }
    /// A longer disruption that is under way is kept.
    void Disrupt(float seconds, bool lda_only);
    void EndDisruption();
    bool IsDisrupted() const { return m_disruption_time > 0; }
    float DisruptionTime() const { return m_disruption_time; }

    // Settings.

    /// Threat scaled by the health left.
    float Threat() const;
    float MinimumBrightness() const { return m_min_brightness; }
    bool IsDrifting() const { return m_drifting; }
    void EnableDrift(bool drift) { m_drifting = drift; }
    /// Keeps the subsims in the order they were loaded in.
    void BanSubsimReordering(bool ban) { m_ban_subsim_reordering = ban; }
    bool IsAIDisabled() const { return m_ai_disabled; }
    void SetAIDisabled(bool disabled) { m_ai_disabled = disabled; }
    bool HasRemoteProtocols() const { return m_remote_protocols; }
    void SetRemoteProtocols(bool remote) { m_remote_protocols = remote; }
    eLinkingMode WeaponLinkingMode() const { return m_weapon_linking_mode; }
    /// Only a ship with linking hardware takes a mode.
    void SetWeaponLinkMode(eLinkingMode mode);
    bool WeaponLinkingHardware() const { return m_weapon_linking_hardware; }
    void SetWeaponLinkingHardware(bool hardware) { m_weapon_linking_hardware = hardware; }
    int32_t CargoSpace() const { return m_cargo_space; }
    static constexpr float ThrusterRatio() { return 0; }

    void DrawFactionInfo(FcFont* font) const;

protected:
    void OnAttachSubsim(FcSubsim& subsim) override;
    void OnDetachSubsim(FcSubsim& subsim) override;

private:
    class cMemento;

    static const FcClass* StationClass();
    void AddDefaultThrusters();

    // Flight.
    void ZeroYokeDemands();
    void CopyPilotYoke(float seconds);
    void FlyOnYoke(float seconds);
    void ShapeForHumanPilot(bool velocity_mode, FcVector& force) const;
    void ApplyThrusterBurns(FcVector force, FcVector torque);
    void UpdateAvatarChannels(const FcVector& force, const FcVector& torque) const;
    void CountDownDisruption(float seconds);
    /// Whether the ship, flown with that controller, does anything about a potential collision at all.
    bool HeedsPotentialCollisions(const icAITarget* steering) const;
    void SimulateSystems(float seconds);
    void SimulateHeat(float seconds);
    void SortSystems();
    /// The player's pilot lists the weapons of the ship it flies again, as they come and go.
    void RecachePlayerWeapons() const;
    /// Takes the efficiencies of the thrusters and the drive as they stand.
    void RecordPropulsionEfficiency();
    bool IsLocalHumanPilot() const;
    /// The player's autopilot while it has the controls of this ship, the player's.
    icAIPilot* PlayerAutopilot() const;

    // Damage.
    void CheckForReactives(uint32_t attacker);
    void CheckReaction(iiSim* attacker);
    void ApplyCriticals(float damage, float damage_done, const FcDoubleVector& point, const FcVector& direction,
                        const iiSim& weapon);
    void StartPlasmaFire(float largest_ratio, const FcVector& local_point, const FcVector& direction,
                         const iiSim& weapon);
    void MarkHostileToPlayer(uint32_t attacker) const;

    // Replication.
    void WriteYoke(FcBitArchive& archive, cMemento& memento, bool complete);
    void ReadYoke(FcBitArchive& archive);
    void WriteAIStatus(FcBitArchive& archive);
    void WriteProxyAIStatus(FcBitArchive& archive);
    void ReadAIStatus(FcBitArchive& archive);
    void WriteAIBotStatus(FcBitArchive& archive);
    void ReadAIBotStatus(FcBitArchive& archive);
    uint32_t write_client_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete);
    uint32_t write_server_bot_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete);
    uint32_t write_server_proxy_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete);
    void read_client_info(FcBitArchive& archive, float time);
    void read_server_bot_info(FcBitArchive& archive, float time);
    void read_server_proxy_info(FcBitArchive& archive, float time);
    void read_server_player_info(FcBitArchive& archive);
    void MountPowerUps(FcBitArchive& archive);

    // Debug.
    void DisplayDownwardString(FcFont* font, FcPoint<float>& position, const char* text) const;
    void DrawOID(FcFont* font, FcPoint<float>& position, uint32_t id) const;

    // What a ship's tick reads of it every frame sits on two cache lines, right after what a steering think reads
    // of the thruster sim: first the pointers that the think, the flight model and the systems follow (they fill
    // the line that the thruster sim ends in), then the yoke and the pools the systems share on a line of their
    // own. What follows them is read when something happens.
    iiPilot* m_p_pilot = nullptr;       ///< Owned unless it is the player's.
    icAIPilot* m_p_ai_pilot = nullptr;  ///< The pilot seen as an AI pilot, found once when it is attached.
    icThrusters* m_p_thrusters = nullptr;
    icDrive* m_p_drive = nullptr;
    icReactor* m_p_reactor = nullptr;
    icAutorepair* m_p_autorepair = nullptr;
    icCPU* m_p_cpu = nullptr;  ///< The reactor asks it for engine management every tick.
    alignas(kCacheLineSize) iiPilot::sYoke m_yoke;
    mutable float m_power = 0;
    mutable float m_repair_rate = 0;
    float m_heat_rate = 0;
    float m_internal_heat = 0;
    float m_external_heat = 0;
    float m_disruption_time = 0;
    bool m_drifting = false;
    bool m_ai_disabled = false;

    iiContactList* m_p_contact_list = nullptr;  ///< Owned unless it is the player's.

    // What others' sensors read of the ship, beside the systems that change its brightness.
    float m_threat = 0;
    float m_min_brightness = 0;
    bool m_remote_protocols = false;
    int32_t m_cargo_space = 0;
    FcRandom m_random;
    icCapsuleDrive* m_p_capsule_drive = nullptr;
    icActiveSensor* m_p_active_sensor = nullptr;
    icSensorDisruptor* m_p_sensor_disruptor = nullptr;
    icSensor* m_p_sensor = nullptr;
    bool m_ban_subsim_reordering = false;
    int32_t m_max_player_shots_before_aggressive = 4;
    uint32_t m_player_shots = 0;
    mutable uint32_t m_last_fire_target = 0;
    mutable bool m_has_fired = false;
    eLinkingMode m_weapon_linking_mode{0};
    bool m_weapon_linking_hardware = false;
};
