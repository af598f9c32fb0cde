#pragma once

#include "game/pilots/ai/AIAgent.h"

class iiSim;

/// Fights one target. It sizes up its own ship and the target (strength and manoeuvrability) and picks one of
/// five manoeuvres: strafing runs past the target, biting its tail, holding station as a gun platform, a
/// facing attack, or keeping far off as a missile boat. It drives the steering controller through the
/// manoeuvre's phases, and plans again every minute and whenever the target changes, flying something other
/// than what it just flew. A persistent attack looks for a new target when it loses its own.
class icAIAttackAgent : public icAIAgent {
public:
    enum eAttackMode : uint32_t {
        AM_Strafe = 0,
        AM_TailBite = 1,
        AM_GunPlatform = 2,
        AM_FacingAttack = 3,
        AM_MissileBoat = 4,
    };

    enum eState : uint32_t {
        Plan = 0,
        TailBiteApproach = 1,
        TailBiteCloseIn = 2,
        Facing = 3,
        StrafingRun = 4,
        MissileBoating = 5,
        WaitingForTarget = 6,
        GunPlatformApproach = 7,
        GunPlatformHold = 8,
        CleanUp = 9,
    };

    /// The agents' bits of the data's order flags, as this agent reads them.
    enum eOrderFlags : uint32_t {
        Persistent = 0x1,  ///< A lost target is replaced from the contact list.
        GiveUp = 0x2,      ///< ... unless the ship cannot sense one.
        AlwaysTailBite = 0x4,
        AlwaysStrafe = 0x8,
        AlwaysGunPlatform = 0x10,
        AlwaysFacingAttack = 0x20,
        AlwaysMissileBoat = 0x40,  ///< Dropped once missile boating stops paying.
        HoldFire = 0x80,
        HoldStationAtOnce = 0x100,  ///< A gun platform holds where it is, before it has reached its station.
    };

    /// Seconds between plans.
    static constexpr float m_replan_time = 60;
    /// Seconds between checks whether missile boating still pays.
    static constexpr float m_missile_check_time = 10;
    /// The standoff without a ship to size it.
    static constexpr float m_default_standoff = 3000;
    /// The standoff of a ship without weapons, and the greatest.
    static constexpr float m_max_half_weapons_range = 20000;
    /// Weapons of shorter half range do not size the standoff.
    static constexpr float m_min_half_weapons_range = 3000;
    static constexpr float m_max_run_distance = 10000;
    static constexpr float m_max_station_radius = 3000;
    static constexpr float m_missile_boat_radius = 10000;
    static constexpr float m_missile_boat_radius_spread = 500;
    /// A gun platform moves again once pushed this far off its station.
    static constexpr float m_gun_platform_drift = 500;
    /// How many missiles are worth one other weapon to a missile boat.
    static constexpr float m_missiles_per_weapon = 6;
    /// Strafing points lie this many bounds radii to the side of the target.
    static constexpr float m_strafe_offset_radii = 3;

    icAIAttackAgent(const icAIOrder& order, icAIPilot* pilot);
    icAIAttackAgent(const icAITarget::cData& data, icAIPilot* pilot);
    icAIAttackAgent(const icAIAttackAgent&) = default;
    icAIAttackAgent& operator=(const icAIAttackAgent&) = default;
    /// Hands the weapons back to the AI with no target.
    ~icAIAttackAgent() override;

    eAgentReturnCode Think(float seconds) override;
    bool IsComplete() const override { return IsControllerComplete(); }
    const FcString& Name() const override { return m_name; }

    bool IsMissileBoating() const { return m_attack_mode == AM_MissileBoat; }
    eAttackMode AttackMode() const { return m_attack_mode; }
    float TargetStrength() const { return m_target_strength; }
    float StandoffRange() const { return m_standoff_range; }

    /// Half the range of the ship's shortest-reaching weapon that reaches at least twice the least half range.
    static float MinHalfWeaponsRange(const icShip& ship);

protected:
    void SetAttackMode(eAttackMode mode) { m_attack_mode = mode; }
    void CalculateStanding(iiSim* target);
    /// Sets the measures the next choice of manoeuvre weighs, as CalculateStanding would.
    void SetStanding(float our_strength, float our_manoeuvrability, float target_strength,
                     float target_manoeuvrability) {
        m_our_strength = our_strength;
        m_our_manoeuvrability = our_manoeuvrability;
        m_target_strength = target_strength;
        m_target_manoeuvrability = target_manoeuvrability;
    }
    /// Adds this ship to the player's explicit hostiles when it attacks the player.
    void MarkAsPlayersEnemy(const iiSim* target) const;
    bool IsMissileBoatWorthy() const;
    /// The next strafing point: across the target from the last one, and off to a random side.
    static void GetNewStrafeVector(const iiSim* target, FcGenericVector<float>& vector);
    void Strafe(icAITarget::cData& data, iiSim* target);
    void TailBite(icAITarget::cData& data);
    void GunPlatform(icAITarget::cData& data);
    void FacingAttack(icAITarget::cData& data);
    void MissileBoat(icAITarget::cData& data);
    void GetSensibleManeuver(iiSim* target, icAITarget::cData& data, bool replan);

private:
    void Construct(const icAITarget::cData& data, icAIPilot* pilot);
    void Cleanup();
    eAttackMode ChooseManoeuvre(bool replan) const;
    bool IsCapitalShip() const;
    /// The state after Plan that starts each manoeuvre.
    static eState FirstState(eAttackMode mode);
    eAgentReturnCode OnTargetLost();

    static const FcString m_name;

    float m_our_strength = 0;
    float m_our_manoeuvrability = 0;
    float m_target_strength = 0;
    float m_target_manoeuvrability = 0;
    float m_standoff_range = m_default_standoff;
    float m_replan_timer = m_replan_time;
    float m_missile_timer = 0;
    eAttackMode m_attack_mode = AM_Strafe;
    icAITarget::cData m_order_data;
    bool m_persistent = false;
};
