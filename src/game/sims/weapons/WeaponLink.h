#pragma once

#include <cstdint>

#include "engine/utils/containers/Array.h"
#include "game/sims/weapons/Weapon.h"

/// Like weapons of one ship grouped under one trigger. The link is a system of the ship beside the weapons it
/// holds, and the player selects it as one weapon. Its weapons no longer try to fire from their own ticks: the
/// link's tick fires them, through each weapon's own attempt, either all at once (salvo) or one after another
/// (chain), spreading the group's rate of fire over its members. A chain is a little slower than the guns could
/// manage, and without the ship's linking hardware it is only halfway faster than one gun.
///
/// An automatic lead, or any link in a network game, simply lets every weapon attempt each tick.
class icWeaponLink : public iiShipSystem {
    ZELK_CLASS(icWeaponLink, iiShipSystem)

public:
    enum eLinkType : uint32_t { LT_Guns = 0, LT_Beams = 1, LT_Magazines = 2 };

    /// A linked chain fires this much slower than its weapons could.
    static constexpr float kIntervalMargin = 1.1f;
    /// Without linking hardware a chain's interval goes back this share of the way to one weapon's.
    static constexpr float kNoHardwareShare = 0.5f;
    static constexpr float kMillisecondsPerSecond = 1000;

    icWeaponLink();
    explicit icWeaponLink(eLinkType type);
    /// The copy links nothing.
    icWeaponLink(const icWeaponLink& other);
    ~icWeaponLink() override;

    std::unique_ptr<FcObject> Clone() const override;
    void Simulate(float seconds) override;

    /// The first weapon names the link and gives it its fire channel.
    void AddWeapon(iiWeapon* weapon);
    void RemoveAllWeapons();
    /// Null when the link is empty or the first weapon is gone.
    iiWeapon* LeadWeapon() const;
    /// Only a link of magazines can be empty: when none of them has a round left.
    bool AllMagazinesEmpty() const;

    uint32_t WeaponCount() const { return m_weapons.Count(); }
    iiWeapon* Weapon(uint32_t index) const { return FFind<iiWeapon>(m_weapons[index]); }
    iiWeapon::eFireChannel FireChannel() const { return m_fire_channel; }
    eLinkType LinkType() const { return m_link_type; }
    uint32_t NextFireTime() const { return m_next_fire_time; }
    bool HasSentThisTick() const { return m_sent_this_tick; }
    void MarkSentThisTick() { m_sent_this_tick = true; }

private:
    using eFireResult = iiWeapon::eFireResult;

    eFireResult FireGunLink(float seconds, uint32_t mode, bool triggered, bool hardware);
    eFireResult FireBeamLink(float seconds, uint32_t mode, bool triggered);
    eFireResult FireMagazineLink(float seconds, uint32_t mode, bool triggered, bool hardware);
    void FireAllWeapons(float seconds);
    /// The timed volleys that a gun or magazine link owes up to now, one every interval, in seconds. When the link
    /// is not triggered and its time has come, `ldsi_launch` lets one LDSI launch through instead.
    eFireResult FireTimed(float seconds, float interval, bool salvo, bool triggered, bool ldsi_launch);
    /// The first weapon of the link that will go makes the launch.
    void LaunchLDSI(float seconds);
    /// One weapon of the chain after the last that fired; answers whether one did.
    bool FireChain(float seconds, eFireResult& failure);
    /// Every weapon attempts once; answers whether any fired, and keeps the last failure.
    bool FireSalvo(float seconds, eFireResult& failure);
    /// A chain's interval: the group's rate spread over its members.
    float ChainInterval(float single, bool hardware) const;

    FcCompactArray<uint32_t> m_weapons;
    iiWeapon::eFireChannel m_fire_channel = iiWeapon::FC_Primary;
    bool m_sent_this_tick = false;
    eLinkType m_link_type = LT_Guns;
    uint32_t m_next_fire_time = 0;  ///< Milliseconds of game time.
    uint32_t m_chain_index = 0;
};
