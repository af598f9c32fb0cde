#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/utils/containers/Array.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/text/String.h"
#include "game/Singleton.h"

class iiSim;

/// The player's event log: what the game tells the player in words. Each event is either a caution, shown
/// alone under the centre of the screen, or a message, queued for the list in the corner; the head-up display
/// takes them with GetCaution and GetMessage while it draws. Every event also goes into the history, the list
/// that the log page shows, stamped with the game time. The log exists while a world is built; callers log
/// only when Instance is not null.
///
/// Some cautions describe a condition that the game reports again and again while it lasts (the hull is
/// critical, the ship is too hot, something lies close ahead, the ship is under fire and hit after hit). Those keep the
/// caution slot filled for as long as they are reported, but enter the history once per spell: a spell lasts while the
/// reports come less than kSpellGap of game time apart, since some come every frame and others only on the frames their
/// test passes.
class icLog : public iiSingleton<icLog> {
    ZELK_CLASS(icLog, iiSingleton<icLog>)

public:
    enum eEvent : uint32_t {
        E_AutopilotApproachEngaged,
        E_AutopilotDockEngaged,
        E_AutopilotFormateEngaged,
        E_AutopilotPursuitEngaged,
        E_AutopilotDisengaged,
        E_NoTargetForAutopilot,
        E_AlreadyDocked,
        E_NoPursuitProgram,
        E_FlightAssistEngaged,
        E_FlightAssistDisengaged,
        E_AimAssistEnabled,
        E_AimAssistDisabled,
        E_ZoomEnabled,
        E_ZoomDisabled,
        E_NoZoomProgram,
        E_NoCPU,
        E_NoCompatiblePorts = 16,
        E_CPUOffline,
        E_Undocking,
        E_DockportNotReady,
        E_ControlOverrideDocked,
        E_NoCapsuleDrive = 21,
        E_CapsuleDriveDestroyed = 22,
        E_CapsuleDriveCharging,
        E_QueuingForLP,
        E_UsingLPRoute,
        E_LDSAvoidance,
        E_NoLPointRoute = 27,
        E_LDSInhibited,
        E_SalvoFireMode,
        E_ChainFireMode,
        E_NoWeaponLink,
        E_WeaponEmpty,
        E_CannotFireInLDS,
        E_CounterMeasureLaunch,
        E_WarningIncomingMissile,
        E_NoREMTarget,
        E_NoREMProtocol,
        E_REMLinkCompleted,
        E_REMLinkAborted,
        E_REMLinkActive,
        E_REMRangeWarning,
        E_IFFChanged,
        E_ProximityWarning,
        E_EnteringLDSIRegion = 44,
        E_LeavingLDSIRegion = 45,
        E_EnteringTrafficControlRegion = 46,  ///< Carries the speed limit.
        E_LeavingTrafficControlRegion = 47,
        E_WeaponDamage,
        E_BlastDamage,
        E_HeatDamage,
        E_CollisionDamage,
        E_CatastrophicDamage,
        E_HullCritical,
        E_TemperatureCritical,
        E_PowerCritical,
        E_BrightnessCritical,
        E_ExceedingPortSpeed,
        E_SystemDamaged,
        E_SystemShutdown = 59,  ///< A ship system has shut down.
        E_WeaponShutdown = 60,  ///< A weapon has; its text is the same, "E_SystemShutdown".
        E_SystemWorking,
        E_WeaponDamaged,
        E_CriticalVessel75,
        E_CriticalVessel50,
        E_CriticalVessel25,
        E_CriticalVesselDestroyed,
        E_TriOffensive = 67,  ///< The power triangle's corners and centre.
        E_TriDefensive = 68,
        E_TriPropulsion = 69,
        E_TriCentre = 70,
        E_VesselDestroyed,
        E_TargetSelected,
        E_TargetLost,
        E_CargoScooped,
        E_CargoJettisoned,
        E_VesselJumpedIn = 76,
        E_VesselJumpedOut = 77,
        E_LDSEngaged,
        E_LDSDisengaged,
        E_LDSDriveScrambled,
        E_CapsuleJumpStarted,
        E_CapsuleJumpCompleted,
        E_DockingRequested,
        E_DockingCompleted,
        E_DockingAborted,
        E_IncomingComms,
        E_CommsEnded,
        E_ObjectiveAdded,
        E_ObjectiveSucceeded,
        E_ObjectiveFailed,
        E_GameSaved,
        E_GameLoaded,
        E_PlayerJoined,
        E_PlayerLeft,
        E_PlayerKilled,
        E_ServerMessage,
        E_TradeCompleted,
        E_CargoHoldFull,
        E_EmailReceived,
        E_WeaponLinkCreated,
        E_WeaponLinkBroken,
        E_MissileDestroyed,
        E_HyperSpaceTracker = 103,
        E_ScriptEvent = 104,       ///< A script's line; its text, localised, is the whole message.
        E_NoCriticalTarget = 105,  ///< The critical-target keys found no mission-critical contact.
        kNumEvents
    };

    /// How the player is told of an event.
    enum class eKind : uint8_t {
        Message,     ///< Queued for the message list.
        Caution,     ///< Put in the caution slot, over any caution still waiting there.
        Continuous,  ///< A caution that the game reports again and again while the condition lasts.
    };

    struct sEventInfo {
        const char* name = "";  ///< Also the key of the event's localised text.
        eKind kind = eKind::Message;
        bool announce = false;  ///< The player's request was refused: a message the HUD sounds.
        bool shows_value = false;
    };

    struct sEntry {
        FcString text;
        FcString time_stamp;     ///< The game time, "hh:mm:ss".
        uint32_t game_time = 0;  ///< Milliseconds.
        eEvent event = E_ScriptEvent;
    };

    /// At most this many messages wait for the HUD, and this many entries stay in the history; the oldest go.
    static constexpr uint32_t kMaxQueuedMessages = 64;
    static constexpr uint32_t kMaxHistory = 256;
    /// Milliseconds of game time without a report that end a spell of a continuous caution.
    static constexpr uint32_t kSpellGap = 2000;
    /// A line is cut to this many characters, more than any line of the HUD or the log page shows: a script's or
    /// another machine's text may be any length.
    static constexpr uint32_t kMaxLineLength = 255;

    static std::span<const sEventInfo, kNumEvents> Events();
    /// Null for a number outside the table.
    static const sEventInfo* FindEvent(uint32_t event);

    /// Becomes the instance.
    icLog() = default;
    ~icLog() override = default;

    /// The line is the event's localised text, then the text given, then the value when the event shows one;
    /// a script's event is the localised text of the keys given. An event number outside the table is dropped.
    void LogEvent(eEvent event) { LogEvent(event, FcString(), 0); }
    void LogEvent(eEvent event, const FcString& text) { LogEvent(event, text, 0); }
    void LogEvent(eEvent event, const FcString& text, int value);
    /// With the sim's name as the text. Defined with the sims.
    void LogEvent(eEvent event, const iiSim& sim, int value);
    /// With the sim's name and its star system's. Defined with the sims; it calls LogEventInSystem.
    void LogEventWithWorld(eEvent event, const iiSim& sim, int value);
    void LogEventInSystem(eEvent event, const FcString& name, const FcString& system_name, int value);

    /// Once a frame, before the world: ends the spells of continuous cautions that were not reported for
    /// kSpellGap.
    void Tick();

    /// Takes the caution waiting in the slot.
    bool GetCaution(FcString& text, eEvent& event);
    /// Takes the oldest queued message; announce is the event's announce flag.
    bool GetMessage(FcString& text, bool& announce);

    uint32_t HistoryCount() const { return m_history.Count(); }
    /// Oldest first.
    const sEntry& HistoryEntry(uint32_t index) const { return m_history[index]; }

private:
    struct sPending {
        FcString text;
        eEvent event = E_ScriptEvent;
        bool announce = false;
    };

    FcString LineFor(const sEventInfo& info, const FcString& text, int value) const;
    void Remember(eEvent event, const FcString& line);
    /// Notes a report of a continuous caution, and whether it goes on a spell that is already in the history.
    bool IsLasting(eEvent event);

    FcArray<sEntry> m_history;
    FcArray<sPending> m_messages;  ///< Oldest first.
    sPending m_caution;
    bool m_caution_waiting = false;
    /// Per event: whether a continuous caution was reported in this log, and the game time of its last report.
    std::array<bool, kNumEvents> m_reported{};
    std::array<uint32_t, kNumEvents> m_last_report{};
};
