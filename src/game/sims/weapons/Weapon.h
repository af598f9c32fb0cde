#pragma once

#include <cstdint>

#include "engine/utils/maths/Quaternion.h"
#include "engine/utils/maths/Vector.h"
#include "engine/utils/text/String.h"
#include "game/sims/systems/ShipSystem.h"

class FcINIFile;
class FcObject;
class icWeaponLink;

/// A ship system that fires. To the system it adds who may fire it (its mode), which trigger it answers (its
/// fire channel), its target, where its muzzle sits on the ship, and one operation, AttemptToActivateWeapon, that
/// decides each tick whether it fires: the player's trigger and selection, readiness, the target, docking and LDS
/// are checked in turn, the derived class is asked for a firing solution and fires, and the shot is then counted,
/// reported to the peers, cued to the camera director and shown as a muzzle flash.
///
/// A weapon in a link is fired by the link, through the same attempt; any other weapon tries from its own
/// Simulate. The outcome of a failed attempt is logged to the player once per run of failures.
class iiWeapon : public iiShipSystem {
    ZELK_CLASS(iiWeapon, iiShipSystem)

public:
    enum eMode : uint32_t {
        M_Inactive = 0,
        M_Player = 1,     ///< Fired by the player's commands, on the ship the player flies.
        M_Automatic = 2,  ///< Fires by itself at its target or the ship's contact.
    };

    enum eFireChannel : uint32_t {
        FC_Primary = 1,
        FC_Secondary = 2,
        FC_SelfTargeting = 3,  ///< Never takes the target of the ship's contact list.
    };

    enum eFireResult : uint32_t {
        FR_Fired = 0,
        FR_NotTriggered = 1,
        FR_OutOfAction = 2,
        FR_UnderPowered = 3,
        FR_NotEnoughEnergy = 4,
        FR_Damaged = 5,
        FR_Disrupted = 6,
        FR_SwitchedOff = 7,
        FR_OutOfAmmunition = 8,
        FR_NoTarget = 9,
        FR_Docked = 10,
        FR_InLDS = 11,
        FR_Inactive = 12,
        FR_Reloading = 13,
    };

    /// The avatar channel of the muzzle flash.
    static const FcString m_fire_channel_name;
    /// The camera director's event for a shot.
    static constexpr uint32_t kDirectorFireEvent = 5;

    iiWeapon();
    /// The copy has no target, no link and no pending network shot.
    iiWeapon(const iiWeapon& other);
    iiWeapon& operator=(const iiWeapon& other);

    bool Load(const FcINIFile& file) override;
    void Simulate(float seconds) override;

    virtual eFireResult AttemptToActivateWeapon(float seconds);
    /// Derived weapons call this first.
    virtual eFireResult IsReadyToFire() const = 0;
    /// While the player's input is disabled, the player's own weapons and every turret ship's hold fire.
    virtual bool IsLockedOut() const;
    virtual float Range() const = 0;
    /// What the HUD shows beside the weapon: a charge or a count.
    virtual void GetHUDInfo(bool& show, unsigned int& value) const = 0;
    /// The muzzle's turn within the weapon.
    virtual FcUnitQuaternion InternalOrientation() const { return {}; }
    /// Another machine reported that this weapon fired; the next attempt fires without asking who may.
    virtual void SetExplicitNetworkFiring() { m_explicit_network_firing = true; }
    /// The direction is in the muzzle's frame.
    virtual void Fire(const FcVector& direction, const unsigned int& target) = 0;
    /// True, with a direction in the muzzle's frame, when the target can be engaged.
    virtual bool ComputeFiringSolution(const FcObject* target, FcVector& direction) const = 0;

    eMode Mode() const { return m_mode; }
    void SetMode(eMode mode) { m_mode = mode; }
    eFireChannel FireChannel() const { return m_fire_channel; }
    void SetFireChannel(eFireChannel channel) { m_fire_channel = channel; }
    void SetTarget(uint32_t target) { m_target = target; }
    icWeaponLink* Link() const { return m_p_link; }
    void SetLink(icWeaponLink* link) { m_p_link = link; }
    bool IsLinked() const { return m_p_link != nullptr; }
    bool ExplicitNetworkFiring() const { return m_explicit_network_firing; }
    const FcVector& FirePositionTranslation() const { return m_fire_position_translation; }
    const FcVector& FirePositionRotation() const { return m_fire_position_rotation; }
    void SetFirePositionTranslation(const FcVector& translation) { m_fire_position_translation = translation; }
    void SetFirePositionRotation(const FcVector& rotation) { m_fire_position_rotation = rotation; }
    bool UseFirePositionTransformation() const { return m_use_fire_position_transformation; }
    void SetUseFirePositionTransformation(bool use) { m_use_fire_position_transformation = use; }

    /// The muzzle's place and turn in the world.
    void FindWorldMuzzle(FcDoubleVector& position, FcUnitQuaternion& orientation) const;
    /// The target's place and velocity relative to the muzzle, in the muzzle's frame.
    void FindLocalTarget(const FcObject* target, FcVector& position, FcVector& velocity) const;
    /// Puts the weapon's avatar, at its muzzle, inside the model; nothing when the model does not load.
    void MakeVisible(const FcString& model_name);
    void SwitchOffFireChannel();

    /// Tells the player, once, why the weapon on the player's ship did not fire.
    static void LogFireResult(iiShipSystem* system, eFireResult result);

protected:
    uint32_t Target() const { return m_target; }
    /// The share of an energy store that is full, in whole percent, as the HUD shows a weapon's charge; 0 for a
    /// store that holds nothing or reads no number.
    static unsigned int ChargePercent(float stored, float capacity);
    /// Whether a shot tells the ship what it last fired at; counter-measures and anti-missile turrets do not.
    virtual bool MarksShipFireTarget() const { return true; }

private:
    /// The first of the checks: who may fire, and at what. Answers FR_Fired to go on.
    eFireResult CheckTrigger(const FcObject*& target, bool& ldsi_launch);
    const FcObject* ContactTarget() const;
    /// Docking, LDS and mode.
    eFireResult CheckShip() const;
    void CountShot() const;
    void SendFireMessage(uint32_t target) const;
    FcUnitQuaternion FireRotation() const;

    // What the trigger checks each tick fills the rest of the system's own tick line, the network's firing flag
    // (read first) in the byte after the system's own; what only a shot reads follows, on the next.
    bool m_explicit_network_firing = false;
    eMode m_mode = M_Player;
    eFireChannel m_fire_channel = FC_Primary;
    uint32_t m_target = 0;
    icWeaponLink* m_p_link = nullptr;
    FcVector m_fire_position_translation;
    FcVector m_fire_position_rotation;
    bool m_use_fire_position_transformation = false;
};
