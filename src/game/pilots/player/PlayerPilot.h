#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Message.h"
#include "game/Singleton.h"
#include "game/career/Log.h"
#include "game/pilots/Pilot.h"
#include "game/pilots/ai/AIPilot.h"

class icLDSIRegion;
class iiGun;
class icShip;
class iiSim;

/// The pilot of the ship the player flies. The input mapper posts the player's commands to it; it queues them
/// and, once a frame in Think, turns them into the ship's yoke, or hands the yoke over to an autopilot of its own
/// (an AI pilot given one order at a time). It keeps the player's weapon selection for each fire channel, the
/// aim assist and the zoom, and it can take over another ship by remote link while its own ship waits.
///
/// There is one while a game world exists. Its input starts disabled: whoever shows the flight enables it, and
/// pauses, cut-scenes and conversations disable it again in pairs; input that arrives while disabled goes to the
/// comms instead.
class icPlayerPilot;
/// The base of the player's pilot, as one name for the class line below.
using iiPlayerPilotBase = iiSingleton<icPlayerPilot, iiPilot>;

class icPlayerPilot : public iiPlayerPilotBase {
    ZELK_CLASS(icPlayerPilot, iiPlayerPilotBase)

public:
    enum eAutopilot : uint32_t {
        AP_Off = 0,
        AP_Formate = 1,
        AP_Approach = 2,
        AP_Dock = 3,
        AP_MatchVelocity = 4,
        AP_OrbitingTest = 6,
    };

    /// The axis commands, by the number each is registered with.
    enum eAxis : uint32_t {
        A_Roll,
        A_Pitch,
        A_Yaw,
        A_Throttle,
        A_ThrottleDelta,
        A_LateralX,
        A_LateralY,
        A_LateralZ,
        A_Count
    };

    /// The button commands, by the number each is registered with; 19 and 20 are not used.
    enum eButton : uint32_t {
        B_FreeHold = 0,
        B_FreeToggle,
        B_ToggleLDS,
        B_RollYawToggleHold,
        B_Undock,
        B_CurrentWeaponFire,
        B_LDSIQuickFire,
        B_CycleContactUp,
        B_CycleContactDown,
        B_CycleContactTop,
        B_CycleContactBottom,
        B_TargetNearestEnemy,
        B_TargetNearestCritical,
        B_TargetNearestShipToDirection,
        B_CycleEnemy,
        B_CycleCritical,
        B_TargetLastAggressor,
        B_NextContactFilter,
        B_PreviousContactFilter,
        B_SubTarget = 21,
        B_RemotePilot,
        B_PowerToOffensive,
        B_PowerToDefensive,
        B_PowerToDrive,
        B_BalancePower,
        B_Skip,
        B_NextWeapon,
        B_NextPrimaryWeapon,
        B_NextSecondaryWeapon,
        B_ToggleAimAssist,
        B_ToggleZoom,
        B_ToggleWeaponLinkingMode,
        B_AutopilotFormate,
        B_AutopilotApproach,
        B_AutopilotOff,
        B_AutopilotDock,
        B_AutopilotMatchVelocity,
        B_DevAutopilotOrbitingTest,
        B_DevShowAllContacts,
        B_DevShowPlayerContact,
        B_DevIndestructable,
        B_DevKillCurrentTarget,
        B_DevJumpToCurrentTarget,
        B_DevDamageSelf,
        B_DevStopGameClock,
        B_DevFreezeAI,
        B_LaunchCounterMeasure,
        B_Count
    };

    /// Every command the pilot registers, and the event kinds it asks of the mapper.
    struct sCommand {
        const char* name;
        uint32_t number;
        uint32_t events;
    };
    static constexpr uint32_t kCommandCount = 55;
    static const std::array<sCommand, kCommandCount> m_commands;

    // Class settings, from the "icPlayerPilot" section of the configuration.
    static inline bool m_toggle_roll_yaw = false;
    static inline float m_max_zoom_factor = 10.0f;
    static inline float m_zoom_time = 0.5f;       ///< Seconds to zoom all the way in.
    static inline float m_max_rem_range = 50000;  ///< Metres beyond which the remote link breaks.
    /// Seconds between the autopilot's status messages.
    static constexpr float m_ai_inform_update_time = 4.0f;
    /// The autopilot flies better than the AI's default.
    static constexpr float kAutopilotSkill = 1.0f;
    /// Frames for which fire stays refused after the HUD's menu closes or a comms answer ends.
    static constexpr uint32_t kLockFrames = 2;

    icPlayerPilot();
    /// The copy gets an autopilot of its own and registers nothing.
    icPlayerPilot(const icPlayerPilot& other);
    icPlayerPilot& operator=(const icPlayerPilot&) = delete;
    ~icPlayerPilot() override;

    std::unique_ptr<FcObject> Clone() const override;
    void OnMessage(FcPtr<FmBase> message) override;

    // iiPilot.
    void SetShip(icShip* ship) override;
    void Think(float seconds) override;
    void OnLDSDriveInhibition() override;
    void OnLDSDriveScrambled() override;
    void ClearLDSFlag() override { m_lds_request = false; }
    const sYoke& Yoke() const override { return m_yoke; }
    void ResetUndock() override { m_yoke.undock = false; }
    bool LDSEngaged() const override;
    void DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int detail) override;

    // Controls.

    /// Clears the controls and the throttle; with `stop` the ship also comes to rest.
    void Reset(bool stop);
    void ResetYoke();
    /// The throttle goes to 0, and the throttle axis is heard again only once it moves.
    void ResetThrottle();
    void RequestUndock() { m_yoke.undock = true; }
    float ThrottleSetting() const { return m_throttle_setting; }
    /// Counted: each true needs a false.
    void DisableInput(bool disable);
    bool IsInputDisabled() const { return m_input_disabled > 0; }
    /// Drops the input that has not been handled.
    void PurgeMessageQueue();
    uint32_t QueuedMessageCount() const { return m_input_queue.Count(); }
    bool IsSkipping() const { return m_skipping; }
    /// Whether Think runs: there is a ship and it does not drift. Held controls count only then.
    bool IsFlying() const;
    /// Once a frame, whether or not the ship thinks: while it does not, the queue is dropped and nothing stays held,
    /// so that a control held as the ship began to drift is not held still when it flies again.
    void LetGoUnlessFlying() {
        if (!IsFlying())
            DropHeldInput();
    }
    bool CurrentWeaponFire() const { return m_current_weapon_fire && IsFlying(); }
    bool LDSIFire() const { return m_ldsi_fire && IsFlying(); }
    void ResetLDSIFire() { m_ldsi_fire = false; }
    bool IsFreeFlightHeld() const { return m_free_hold && IsFlying(); }
    bool IsRollYawSwapHeld() const { return m_roll_yaw_hold && IsFlying(); }
    /// Fire and weapon changes are refused while the HUD's menu is open or the player answers comms.
    bool IsLocked() const { return m_menu_lock > 0 || m_comms_lock > 0; }
    /// Flips the ship's weapon linking between chain and salvo fire.
    void ToggleWeaponLinking();
    /// Drops a decoy from the first of the ship's decoy launchers that is ready, as one would by itself at an
    /// incoming missile.
    void LaunchCounterMeasure();

    // The autopilot.

    void SetAutopilot(eAutopilot mode);
    void RemoveAutopilot() { DisengageAutopilot(AP_Off, nullptr); }
    eAutopilot Autopilot() const { return m_autopilot; }
    bool AutopilotEngaged() const { return m_autopilot != AP_Off; }
    icAIPilot& AutopilotAI() { return m_autopilot_ai; }
    const icAIPilot& AutopilotAI() const { return m_autopilot_ai; }
    bool AutoPilotCommandInitiated() const { return m_autopilot_command_initiated; }
    void ClearAutoPilotCommandInitiated() { m_autopilot_command_initiated = false; }
    /// The sim is where the autopilot takes the ship under LDS.
    bool IsAutopilotLDSTarget(const iiSim* sim) const;
    /// Whether the autopilot tells the player that it steers round the body under LDS: not for a hidden sim, the
    /// story's one unannounced station, or a body that the saved game hides on the map.
    static bool IsAvoidanceAnnounced(const iiSim& sim);

    // The remote link.

    /// Takes over the ship; answers whether the player now remote pilots it.
    bool RemoteLink(icShip* ship);
    void SeverRemoteLink();
    bool IsRemotePiloting() const { return m_remote_piloting; }
    /// The player's own ship, also while another is remote piloted.
    icShip* TrueShip() const;
    float RemoteLinkStrength() const { return m_remote_link_strength; }
    void SetServerAcknowledgedRemoteLink(bool acknowledged) { m_server_acknowledged_remote_link = acknowledged; }

    // Threats and regions.

    /// A missile has locked on to the ship.
    void OnIncomingMissile(const iiSim& missile);
    uint32_t IncomingMissileCount() const { return m_incoming_missiles.Count(); }
    float NearestIncomingMissileDistance() const { return m_nearest_incoming_missile; }
    /// The LDS inhibition region the ship is in, or null; the flight model keeps it.
    icLDSIRegion* LDSIRegion() const { return m_p_ldsi_region; }
    void SetLDSIRegion(icLDSIRegion* region) { m_p_ldsi_region = region; }

    // Weapons, aim assist and zoom.

    /// What the weapon selection needs to know of an object among the ship's subsims.
    struct sWeaponInfo {
        bool selectable = false;  ///< A weapon fired on its own, or a weapon link with weapons in it.
        uint32_t channel = 0;     ///< Its fire channel; kSecondaryChannel is the secondary one.
        bool gun = false;         ///< A gun, or a link led by one.
        bool empty = false;       ///< A magazine, or a link of magazines, with nothing left to launch.
        bool sniper = false;      ///< A gun with sniper zoom, or a link holding one.
        bool sniper_working = false;
    };
    static constexpr uint32_t kPrimaryChannel = 1;
    static constexpr uint32_t kSecondaryChannel = 2;
    static constexpr uint32_t kWeaponHistorySize = 4;
    /// Describes one of the ship's subsims to the selection; the weapons themselves answer through it.
    virtual sWeaponInfo DescribeWeapon(const FcObject& object) const;

    const FcArray<uint32_t>& Weapons() const { return m_weapons; }
    int32_t CurrentWeaponIndex() const { return m_current_weapon; }
    int32_t PrimaryWeaponIndex() const { return m_primary_weapon; }
    int32_t SecondaryWeaponIndex() const { return m_secondary_weapon; }
    bool HasSelectedWeapon() const { return m_current_weapon != -1; }
    /// The identifier of the selected weapon or weapon link, or 0.
    uint32_t CurrentWeapon() const;
    /// The selected gun, or the gun that leads the selected link; null when the selection is no gun.
    const iiGun* CurrentGun() const;
    /// Rebuilds the selectable list from the ship's weapons.
    void RecacheWeapons();
    /// Remembers the selected weapon, before the pilot leaves the ship.
    void StoreWeapon();
    void CyclePrimaryWeapon();
    void CycleSecondaryWeapon();
    void CycleWeapon();
    void CycleToBestWeapon();
    bool AimAssist() const { return m_aim_assist; }
    void EnableAimAssist(bool on);
    float ZoomFactor() const { return m_zoom_factor; }
    bool IsZoomed() const { return m_zoom_factor != 1.0f; }
    void EnableZoom(bool on);

    // Developer switches.

    bool ShowAllContacts() const { return m_show_all_contacts; }
    bool ShowPlayerContact() const { return m_show_player_contact; }
    bool AIFrozen() const { return m_ai_frozen; }

protected:
    void RegisterInputs();
    void HandleMessages();
    void HandleButtonMessage(uint32_t command, uint32_t event);
    /// Which way a button went; a message can carry both.
    struct sButtonEvent {
        bool pressed = false;
        bool released = false;
    };
    // The button commands by what they do; each answers whether the command was one of its own.
    bool HandleFlightButton(uint32_t command, sButtonEvent button);
    bool HandleTargetingButton(uint32_t command);
    bool HandleWeaponButton(uint32_t command, sButtonEvent button);
    bool HandleAutopilotButton(uint32_t command);
    void HandleDeveloperButton(uint32_t command);
    void HoldFreeFlight(sButtonEvent button);
    void ToggleFreeFlight();
    /// A request refused because the drive is inhibited or the ship docked is logged and dropped.
    void ToggleLDSRequest();
    /// Pressed sets the trigger unless fire is locked; released clears it.
    void HoldTrigger(bool& trigger, sButtonEvent button) const;
    void HandleLinearMessage(uint32_t command, float value);
    void DistributePower(eButton command);

    /// False when the autopilot already runs that mode on that target.
    bool DisengageAutopilot(eAutopilot mode, const iiSim* target);
    void EngageAutopilotApproach(const iiSim* target, uint32_t route_point);
    void EngageAutopilotFormate(const iiSim* target, uint32_t route_point);
    void EngageAutopilotDock(const iiSim* target, uint32_t route_point);
    void EngageAutopilotMatchVelocity(const iiSim* target, uint32_t route_point);

    void DestroyCurrentTarget();
    void JumpToCurrentTarget();

    /// The next entry of the channel after the current one, or of either with `any`.
    void GetNextWeapon(uint32_t channel, bool any);
    bool IsEmptyMagazine(const FcObject* object) const;
    /// The description of an entry of the list; an entry whose object has gone is not selectable.
    sWeaponInfo Describe(int32_t index) const;
    bool IsSecondary(int32_t index) const { return Describe(index).channel == kSecondaryChannel; }
    /// Whether the selected weapon is a working sniper gun; `event` tells why not when it is a broken one.
    bool GotSniperWeapon(std::optional<icLog::eEvent>& event) const;

private:
    /// Nothing runs Think, so input would pile up; the held controls let go.
    void DropHeldInput();
    /// Answers whether the message is the game clock's switch, which is thrown at once instead of queued.
    bool TakeClockSwitch(const FcPtr<FmBase>& message);
    void ToggleGameClock();
    void UpdateAutopilotMessages(float seconds);
    void UpdateRemoteLink();
    /// Through the nearest L-point of the player's contacts, when the ship is lined up and charged.
    void TryLagrangePointJump();
    void UpdateIncomingMissiles();
    void RaiseCautions();
    void TakeAutopilotYoke();
    void ApplyLDSThrottle();
    /// The player's own LDS run reads the bodies ahead: it is refused with one close in the way, slows down as it
    /// nears one, and drops out short of it.
    void KeepLDSClearOfBodies(float seconds);
    void UpdateAimAssistAndZoom();
    static icLog* Log() { return icLog::Instance(); }

    FcArray<FcPtr<FmBase>> m_input_queue;
    bool m_free_hold = false;
    bool m_roll_yaw_hold = false;
    uint32_t m_menu_lock = 0;   ///< Frames left.
    uint32_t m_comms_lock = 0;  ///< Frames left.
    sYoke m_yoke;
    float m_throttle_setting = 0;  ///< 0 to 1.
    float m_last_throttle_axis = 0;
    bool m_throttle_axis_reset = true;
    float m_last_throttle_delta = 0;  ///< The throttle keys' value of the last frame, which tells a new press.
    uint32_t m_weapon_history_index = 0;
    std::array<uint32_t, kWeaponHistorySize> m_weapon_history{};
    bool m_remote_piloting = false;
    uint32_t m_true_ship = 0;  ///< Held by identifier: the ship may be deleted during the link.
    float m_remote_link_strength = 0;
    bool m_lds_request = false;
    bool m_current_weapon_fire = false;
    bool m_ldsi_fire = false;
    int32_t m_primary_weapon = -1;
    int32_t m_secondary_weapon = -1;
    int32_t m_current_weapon = -1;
    FcArray<uint32_t> m_weapons;
    bool m_aim_assist = true;
    bool m_aim_assist_wanted = true;
    float m_zoom_factor = 1;
    float m_target_zoom_factor = 1;
    FcArray<uint32_t> m_incoming_missiles;
    float m_nearest_incoming_missile = 0;
    bool m_overheated = false;  ///< From the heat threshold until the ship has cooled clearly below it.
    icLDSIRegion* m_p_ldsi_region = nullptr;
    icAIPilot m_autopilot_ai;
    eAutopilot m_autopilot = AP_Off;
    bool m_autopilot_command_initiated = false;
    float m_autopilot_message_timer = 0;
    uint32_t m_autopilot_message_index = 0;
    /// By message index: the body that the status was told of while it holds (0 for one that names none).
    std::array<std::optional<uint32_t>, 4> m_autopilot_told{};
    bool m_show_all_contacts = false;
    bool m_show_player_contact = false;
    uint32_t m_input_disabled = 1;
    bool m_skipping = false;
    bool m_ai_frozen = false;
    bool m_server_acknowledged_remote_link = false;
    /// The identifier of the remote ship, which may be deleted during the link.
    uint32_t m_remote_ship = 0;
    /// The link itself is moving the pilot between ships.
    bool m_changing_link = false;
};
