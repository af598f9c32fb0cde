#pragma once

#include <array>

#include "engine/sim/body/Sim.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Matrix3x3.h"
#include "engine/utils/maths/Matrix4x4.h"
#include "engine/utils/maths/Point.h"

class FcFont;
class FcModel;
class FcSubsim;
class icDockPort;
class icElectricEffectAvatar;
class icFaction;
class icLog;
class icShip;
class iiPilot;

/// The base of every object of the game's worlds: ships, stations and the rest of the geography, missiles,
/// projectiles, explosions, power-ups, cargo pods and waypoints. To the engine's body it adds a kind, hit points,
/// armour and brightness, a faction, the last sim that hurt it, a death with its explosion, and the docking ports
/// that the sim carries as subsims.
///
/// Other objects are held by identifier and looked up at each use, since any sim may be gone by the next frame.
class iiSim : public FiSim {
    ZELK_CLASS(iiSim, FiSim)

public:
    /// The kinds of sim, in the order of their names in m_type_names.
    enum eType : uint32_t {
        T_None,
        T_Star,
        T_Planet,
        T_Nebula,
        T_Waypoint,
        T_LagrangePoint,
        T_Probe,
        T_Weapon,
        T_Missile,
        T_Mine,
        T_Dolly,
        T_Asteroid,
        T_CargoPod,
        T_Gunstar,
        T_Station,
        T_BioBomber,
        T_Drone,
        T_Waldo,
        T_CommandSection,
        T_Utility,
        T_Passenger,
        T_Fighter,
        T_Tug,
        T_Patcom,
        T_Interceptor,
        T_Corvette,
        T_Freighter,
        T_Destroyer,
        T_Cruiser,
        T_Carrier,
        T_Alien,
        T_PowerUp,
        T_Count
    };

    /// How sensors treat the sim. Thruster sims and ships are 2.
    enum eSensorType : uint32_t {};

    /// What did the damage; each source has its own entry in the player's event log.
    enum eDamageSource : uint32_t {
        DS_Weapon = 0,
        DS_WeaponHit = 1,
        DS_Blast = 2,  ///< Explosions and shockwaves.
        DS_Heat = 3,
        DS_Collision = 4,
        DS_Catastrophic = 5,  ///< Kill, and alien infection.
    };

    /// The kind of a final explosion; the explosion itself does not depend on it.
    enum eExplosion : uint32_t {};

    /// A model of the sim's avatar, where a search for a point on the sim's surface can look.
    struct sModelData {
        const FcModel* model = nullptr;
        FcGenericMatrix4x4<float> transform;
        FcGenericMatrix3x3<float> orientation;
    };

    static const std::array<const char*, T_Count> m_type_names;

    /// Set on the sim while its explosion sequence runs, so that a step tests a flag it has read already and leaves
    /// the sequence's timers alone. It is cleared by the first step after the sequence ends.
    static constexpr FiSim::eSimFlag kExploding = FiSim::eSimFlag(0x800);

    // Tuning of explosions and collisions.
    static inline float m_mean_radius_of_reactor_explosion_sim = 200;
    static inline float m_collision_damage_sweet_speed = 600;
    static inline float m_collision_damage_factor = 3.5f;
    static constexpr float m_min_radius_for_dramatic_explosion = 25;
    /// Seconds of explosion per metre of radius.
    static constexpr float m_explosion_length_scale = 1.0f / 30;
    static constexpr float m_min_time_before_subexplosion = 0.2f;
    static constexpr float m_max_time_before_subexplosion = 0.8f;
    static constexpr float m_min_subexplosion_scale = 0.01f;
    static constexpr float m_max_subexplosion_scale = 0.12f;

    /// The player's pilot registers itself here while it exists.
    static void SetPlayerPilot(iiPilot* pilot) { m_p_player_pilot = pilot; }
    static iiPilot* PlayerPilot() { return m_p_player_pilot; }
    /// The ship the player flies, or null.
    static icShip* PlayerShip();
    bool IsPlayerShip() const;
    /// What the multiplayer layer reports of the network session; all false outside one.
    static bool IsInSession();
    static bool IsClientSession();
    static bool IsServerSession();
    /// The server's copy of a sim that a client made and reports, such as that client's player ship. What the
    /// client's own switches would change of it (its developer mode's indestructible ship) stays the server's.
    bool IsServerProxyOfClientSim() const;

    /// "T_Station", also in double quotes, gives its kind; anything else gives T_None.
    static eType Type(const FcString& name);
    /// The models under a node, with their places in the world.
    static void FindModels(const FiSceneNode& node, FcCompactArray<sModelData>& models);

    iiSim();
    /// A copy is unhurt, never killed, and has no death script; its maximum hit points are the source's current.
    iiSim(const iiSim& other);
    iiSim& operator=(const iiSim&) = delete;
    ~iiSim() override;

    std::unique_ptr<FcObject> Clone() const override;
    void Serialise(FcArchive& archive) override;
    bool Load(const FcINIFile& file) override;
    /// The player's ship is only hidden outside a network session.
    void Destroy() override;
    void Simulate(float seconds) override;
    void OnMovingOutOfRange() override;
    bool ProcessContact(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    /// Of the game's sims only ships steer round anything, and they heed this one within their clearance of it.
    sHeed PotentialCollisionHeed(uint32_t others) const override;
    void OnCollision(FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;
    std::unique_ptr<FiSimMemento> CreateMemento() const override;
    void UpdateMemento(FiSimMemento& memento) const override;
    void RecallMemento(const FiSimMemento& memento) override;
    void WriteCreatePacket(FcBitArchive& archive) override;
    void ReadCreatePacket(FcBitArchive& archive) override;

    // What the game adds to every sim.

    virtual float Brightness() const { return m_brightness; }
    /// Armour takes its share first; answers the damage done.
    virtual float ApplyWeaponDamage(float damage, float penetration, const FcGenericVector<double>& point,
                                    const FcGenericVector<float>& direction, const iiSim& weapon, uint32_t aggressor,
                                    eDamageSource source);
    virtual void ApplyDamage(float amount, eDamageSource source, uint32_t aggressor);
    virtual void OnKilled();
    /// Whether the sim may be destroyed at once, without an explosion sequence.
    virtual bool OnExplode() const;
    virtual bool IsAntimatterBasedWeapon() const { return false; }
    /// The best of this sim's free ports for docking with that one, or null.
    virtual icDockPort* FindFreeDockPort(const icDockPort* other) const;
    virtual bool DockedTo(const icDockPort* port) const;
    virtual bool IsDockedTo(const iiSim* other, bool by_roots) const;
    virtual void OnDock(iiSim*) {}
    virtual void OnFree(iiSim*) {}
    /// The next subsim or child that a player may pick as a sub-target, from index + 1 on; 0, with index -1,
    /// after the last.
    virtual uint32_t CycleSubTarget(int& index) const;
    virtual void DrawDebugInfo(FcFont* font, FcPoint<float>& position, uint32_t page) const;

    eSensorType SensorType() const { return m_sensor_type; }
    void SetSensorType(eSensorType type) { m_sensor_type = type; }
    eType Type() const { return m_type; }
    void SetType(eType type) { m_type = type; }
    const FcString& TypeName() const { return m_type_name; }
    bool VisibleToSensor() const { return m_visible_to_sensor; }
    void SetSensorVisibility(bool visible) { m_visible_to_sensor = visible; }
    void SetBrightness(float brightness) { m_brightness = brightness; }
    bool IsMissionCritical() const { return m_mission_critical; }
    void SetMissionCritical(bool critical) { m_mission_critical = critical; }
    /// The neutral faction for a sim that has none; null only while no factions exist at all.
    icFaction* Faction() const;
    /// Null, or the faction the sim already has, changes nothing.
    void SetFaction(icFaction* faction);
    float HitPoints() const { return m_hit_points; }
    void SetHitPoints(float hit_points) { m_hit_points = hit_points; }
    float MaxHitPoints() const { return m_max_hit_points; }
    void SetMaxHitPoints(float hit_points) { m_max_hit_points = hit_points; }
    /// Never above the maximum.
    void AddHitPoints(float hit_points);
    float Armour() const { return m_armour; }
    void SetArmour(float armour) { m_armour = armour; }
    bool IsIndestructible() const { return m_indestructible; }
    void SetIndestructible(bool indestructible) { m_indestructible = indestructible; }
    bool IsKilled() const { return m_killed; }
    void SetKilled(bool killed) { m_killed = killed; }
    bool IsSelfKilled() const { return m_self_killed; }
    float DockingPriority() const { return m_docking_priority; }
    void SetDockingPriority(float priority) { m_docking_priority = priority; }
    uint32_t DockPortCount() const { return m_dock_ports.Count(); }
    FcCompactArrayIterator<icDockPort*> DockPorts() const { return FcCompactArrayIterator(m_dock_ports); }

    /// Catastrophic damage of twice the maximum, dealt by the sim itself.
    void Kill();
    /// Makes the sim seen by the player's sensor at any range, or no longer.
    void ForceFullSensorVisibility(bool visible);
    /// Recorded on the sim and up its chain of strong parents.
    void SetLastAggressor(uint32_t aggressor);
    uint32_t LastAggressor(bool clear) const;
    bool WasAttacked(bool clear) const;

    /// Each weapon is locked, fired by the player, or fires by itself at the target.
    void ConfigureWeaponsForAI(iiSim* target) { ConfigureWeapons(true, target, false); }
    void ConfigureWeaponsForPlayer() { ConfigureWeapons(false, nullptr, false); }
    void LockDownWeapons() { ConfigureWeapons(false, nullptr, true); }

    // Docking, through the dock ports.

    /// The best pair of free ports of the two sims; `compatible` tells whether any two ports' kinds would match.
    bool FindFreeDockPorts(const iiSim& other, icDockPort*& own, icDockPort*& theirs, bool& compatible) const;
    bool IsDocked() const;
    bool IsDocking() const;
    bool IsDockingTo(const iiSim* other) const;
    bool Dock(iiSim* other) const;
    bool Undock(iiSim* other, bool immediate, bool force) const;
    /// Leaves a partner of higher docking priority, or with `only_preferred` false any partner.
    void Undock(bool immediate, bool only_preferred);

    bool IsCapsuleJumping() const;
    bool IsGeographyBased() const;

    // Death.

    void StartExplosion();
    void StopExplosion(eExplosion kind, bool destroy);
    /// A random point on the sim's visible surface, and the surface's normal there.
    bool FindSurfacePoint(FcGenericVector<double>& point, FcGenericVector<float>& normal) const;
    bool FindSurfacePointNear(const FcGenericVector<double>& near, float range, FcGenericVector<double>& point,
                              FcGenericVector<float>& normal) const;

    void DrawSystemsInfo(FcFont* font) const;

protected:
    virtual void ConfigureWeapons(bool for_ai, iiSim* target, bool lock_down);

    void Integrate(float seconds) override;
    void OnAttachSubsim(FcSubsim& subsim) override;
    void OnDetachSubsim(FcSubsim& subsim) override;
    void OnDetachChild(FiSim* child) override;
    /// A sim that leaves a jumping parent takes back the avatar that the capsule effect wrapped.
    void OnDetachFromParent(FiSim* parent) override;
    /// Takes the sim's own avatar out of the capsule effect's wrapper; any other avatar is left as it is.
    void RestoreWrappedAvatar();

    void FindDockingPorts();
    /// Links the sensor to the active sensor, after any change of subsims.
    void UpdateSubsimDependencies();
    /// The extents of the collision hull, when there is one: depth, width and height.
    bool CheckDimensions(float& x, float& y, float& z) const;
    /// The crackle of a disruptor or an infection under the avatar, or null.
    static icElectricEffectAvatar* ElectricEffect(const FiSceneNode& avatar);
    /// Half the diagonal of a box.
    float CalculateRadius(float x, float y, float z) const;
    /// Whether a sim is the aggressor, or hangs from it or it from the sim through strong parents: what a shot
    /// must not strike.
    static bool BelongsToAggressor(const FiSim& sim, uint32_t aggressor);

private:
    static uint32_t ScorePorts(const icDockPort& first, const icDockPort& second);
    static uint32_t CountBits(uint32_t mask);
    /// A system that is neither destroyed nor hidden from targeting.
    static bool IsSubTargetable(const FcSubsim& subsim);
    static iiPilot* m_p_player_pilot;

    void SetSensorOverride(bool on);
    bool FindDockport(const icDockPort* port) const;
    void DetachAndFlingChild(iiSim& child);
    void DoFinalExplosion(eExplosion kind, bool destroy);
    /// A blast of that radius at a random point of the surface.
    void AddSubExplosion(float radius);
    /// The last blasts of a large sim and its reactor's shockwave.
    void AddFinalBlasts();
    void RunExplosion();
    /// Power-ups, explosions and shockwaves: contact with them is neither a blow nor a bounce.
    static bool IsUntouchable(const FiSim& sim);
    /// Logs the first of the mission-critical thresholds that this damage takes the sim through.
    void WarnOfCriticalDamage(icLog& log, float amount) const;

    eSensorType m_sensor_type{4};
    eType m_type = T_Waypoint;
    bool m_visible_to_sensor = false;
    bool m_mission_critical = false;
    bool m_indestructible = false;
    bool m_killed = false;
    bool m_self_killed = false;
    mutable bool m_attacked = false;
    bool m_no_explode_fling_child = false;
    bool m_no_shockwave = false;
    /// Beside the kind and the visibility, so that a sensor judging the sim reads one line of this class.
    float m_brightness = 0;
    mutable uint32_t m_last_aggressor = 0;
    float m_explosion_time = 0;     ///< Seconds left of the explosion sequence.
    bool m_explosion_done = false;  ///< The final explosion has gone off.
    float m_next_subexplosion_time = 0;
    float m_hit_points = 0;
    float m_max_hit_points = 0;
    float m_armour = 0;
    FcString m_type_name;
    float m_docking_priority = 0;
    FcString m_death_script;  ///< Started once when the sim is killed.
    icFaction* m_p_faction = nullptr;
    FcCompactArray<icDockPort*> m_dock_ports;  ///< Owned as subsims, in subsim order.
};
