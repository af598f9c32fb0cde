/*
 * Turns event numbers into localised lines and holds them until they are taken or pushed out. A
 * table checked at compile time gives each event its text key, kind and flags, and LogEvent goes
 * by the kind to fill either the message queue or the single caution slot. Remember adds a stamped
 * copy to the history, which taking a message or caution does not touch. Continuous cautions pass
 * through IsLasting first; it shares its per-event record with Tick, which ends old spells even
 * when nothing is reported.
 */
#include "game/career/Log.h"

#include <array>
#include <memory>

#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER(icLog);

namespace {

using eKind = icLog::eKind;

// Carries the event number beside the table data only so that the order can be checked; MakeEvents
// drops it.
struct sRow {
    icLog::eEvent event;
    icLog::sEventInfo info;
};

constexpr sRow Message(icLog::eEvent event, const char* name) {
    return {event, {name, eKind::Message, false, false}};
}
// The true is announce, which is queued with the line and comes out again through GetMessage.
constexpr sRow Refusal(icLog::eEvent event, const char* name) {
    return {event, {name, eKind::Message, true, false}};
}
constexpr sRow Caution(icLog::eEvent event, const char* name) {
    return {event, {name, eKind::Caution, false, false}};
}
constexpr sRow Continuous(icLog::eEvent event, const char* name) {
    return {event, {name, eKind::Continuous, false, false}};
}

using enum icLog::eEvent;

// In event order; the checks below keep each row at its number.
constexpr std::array<sRow, icLog::kNumEvents> kRows = {{
    Message(E_AutopilotApproachEngaged, "E_AutopilotApproachEngaged"),
    Message(E_AutopilotDockEngaged, "E_AutopilotDockEngaged"),
    Message(E_AutopilotFormateEngaged, "E_AutopilotFormateEngaged"),
    Message(E_AutopilotPursuitEngaged, "E_AutopilotPursuitEngaged"),
    Message(E_AutopilotDisengaged, "E_AutopilotDisengaged"),
    Refusal(E_NoTargetForAutopilot, "E_NoTargetForAutopilot"),
    Refusal(E_AlreadyDocked, "E_AlreadyDocked"),
    Refusal(E_NoPursuitProgram, "E_NoPursuitProgram"),
    Message(E_FlightAssistEngaged, "E_FlightAssistEngaged"),
    Message(E_FlightAssistDisengaged, "E_FlightAssistDisengaged"),
    Message(E_AimAssistEnabled, "E_AimAssistEnabled"),
    Message(E_AimAssistDisabled, "E_AimAssistDisabled"),
    Message(E_ZoomEnabled, "E_ZoomEnabled"),
    Message(E_ZoomDisabled, "E_ZoomDisabled"),
    Refusal(E_NoZoomProgram, "E_NoZoomProgram"),
    Refusal(E_NoCPU, "E_NoCPU"),
    Refusal(E_NoCompatiblePorts, "E_NoCompatiblePorts"),
    Refusal(E_CPUOffline, "E_CPUOffline"),
    Message(E_Undocking, "E_Undocking"),
    Refusal(E_DockportNotReady, "E_DockportNotReady"),
    Refusal(E_ControlOverrideDocked, "E_ControlOverrideDocked"),
    Refusal(E_NoCapsuleDrive, "E_NoCapsuleDrive"),
    Refusal(E_CapsuleDriveDestroyed, "E_CapsuleDriveDestroyed"),
    Message(E_CapsuleDriveCharging, "E_CapsuleDriveCharging"),
    Message(E_QueuingForLP, "E_QueuingForLP"),
    Message(E_UsingLPRoute, "E_UsingLPRoute"),
    Message(E_LDSAvoidance, "E_LDSAvoidance"),
    Refusal(E_NoLPointRoute, "E_NoLPointRoute"),
    Refusal(E_LDSInhibited, "E_LDSInhibited"),
    Message(E_SalvoFireMode, "E_SalvoFireMode"),
    Message(E_ChainFireMode, "E_ChainFireMode"),
    Refusal(E_NoWeaponLink, "E_NoWeaponLink"),
    Refusal(E_WeaponEmpty, "E_WeaponEmpty"),
    Refusal(E_CannotFireInLDS, "E_CannotFireInLDS"),
    Message(E_CounterMeasureLaunch, "E_CounterMeasureLaunch"),
    Caution(E_WarningIncomingMissile, "E_WarningIncomingMissile"),
    Refusal(E_NoREMTarget, "E_NoREMTarget"),
    Refusal(E_NoREMProtocol, "E_NoREMProtocol"),
    Message(E_REMLinkCompleted, "E_REMLinkCompleted"),
    Message(E_REMLinkAborted, "E_REMLinkAborted"),
    Continuous(E_REMLinkActive, "E_REMLinkActive"),
    Continuous(E_REMRangeWarning, "E_REMRangeWarning"),
    Message(E_IFFChanged, "E_IFFChanged"),
    Continuous(E_ProximityWarning, "E_ProximityWarning"),
    Message(E_EnteringLDSIRegion, "E_EnteringLDSIRegion"),
    Message(E_LeavingLDSIRegion, "E_LeavingLDSIRegion"),
    {E_EnteringTrafficControlRegion, {"E_EnteringTrafficControlRegion", eKind::Message, false, true}},
    Message(E_LeavingTrafficControlRegion, "E_LeavingTrafficControlRegion"),
    // Under fire, or scraping along a hull, the hits of one spell are one entry.
    Continuous(E_WeaponDamage, "E_WeaponDamage"),
    Continuous(E_BlastDamage, "E_BlastDamage"),
    Continuous(E_HeatDamage, "E_HeatDamage"),
    Continuous(E_CollisionDamage, "E_CollisionDamage"),
    Caution(E_CatastrophicDamage, "E_CatastrophicDamage"),
    Continuous(E_HullCritical, "E_HullCritical"),
    Continuous(E_TemperatureCritical, "E_TemperatureCritical"),
    Continuous(E_PowerCritical, "E_PowerCritical"),
    Continuous(E_BrightnessCritical, "E_BrightnessCritical"),
    Continuous(E_ExceedingPortSpeed, "E_ExceedingPortSpeed"),
    Message(E_SystemDamaged, "E_SystemDamaged"),
    Message(E_SystemShutdown, "E_SystemShutdown"),
    Message(E_WeaponShutdown, "E_SystemShutdown"),
    Message(E_SystemWorking, "E_SystemWorking"),
    Message(E_WeaponDamaged, "E_WeaponDamaged"),
    Caution(E_CriticalVessel75, "E_CriticalVessel75"),
    Caution(E_CriticalVessel50, "E_CriticalVessel50"),
    Caution(E_CriticalVessel25, "E_CriticalVessel25"),
    Caution(E_CriticalVesselDestroyed, "E_CriticalVesselDestroyed"),
    Message(E_TriOffensive, "hud_tri_offensive"),
    Message(E_TriDefensive, "hud_tri_defensive"),
    Message(E_TriPropulsion, "hud_tri_propulsion"),
    Message(E_TriCentre, "hud_tri_centre"),
    Message(E_VesselDestroyed, "E_VesselDestroyed"),
    Message(E_TargetSelected, "E_TargetSelected"),
    Message(E_TargetLost, "E_TargetLost"),
    Message(E_CargoScooped, "E_CargoScooped"),
    Message(E_CargoJettisoned, "E_CargoJettisoned"),
    Message(E_VesselJumpedIn, "E_VesselJumpedIn"),
    Message(E_VesselJumpedOut, "E_VesselJumpedOut"),
    Message(E_LDSEngaged, "E_LDSEngaged"),
    Message(E_LDSDisengaged, "E_LDSDisengaged"),
    Caution(E_LDSDriveScrambled, "E_LDSDriveScrambled"),
    Message(E_CapsuleJumpStarted, "E_CapsuleJumpStarted"),
    Message(E_CapsuleJumpCompleted, "E_CapsuleJumpCompleted"),
    Message(E_DockingRequested, "E_DockingRequested"),
    Message(E_DockingCompleted, "E_DockingCompleted"),
    Message(E_DockingAborted, "E_DockingAborted"),
    Message(E_IncomingComms, "E_IncomingComms"),
    Message(E_CommsEnded, "E_CommsEnded"),
    Message(E_ObjectiveAdded, "E_ObjectiveAdded"),
    Message(E_ObjectiveSucceeded, "E_ObjectiveSucceeded"),
    Message(E_ObjectiveFailed, "E_ObjectiveFailed"),
    Message(E_GameSaved, "E_GameSaved"),
    Message(E_GameLoaded, "E_GameLoaded"),
    Message(E_PlayerJoined, "E_PlayerJoined"),
    Message(E_PlayerLeft, "E_PlayerLeft"),
    Message(E_PlayerKilled, "E_PlayerKilled"),
    Message(E_ServerMessage, "E_ServerMessage"),
    Message(E_TradeCompleted, "E_TradeCompleted"),
    Refusal(E_CargoHoldFull, "E_CargoHoldFull"),
    Message(E_EmailReceived, "E_EmailReceived"),
    Message(E_WeaponLinkCreated, "E_WeaponLinkCreated"),
    Message(E_WeaponLinkBroken, "E_WeaponLinkBroken"),
    Message(E_MissileDestroyed, "E_MissileDestroyed"),
    Message(E_HyperSpaceTracker, "E_HyperSpaceTracker"),
    Message(E_ScriptEvent, "E_ScriptEvent"),
    Refusal(E_NoCriticalTarget, "E_NoCriticalTarget"),
}};

// Events index the table directly, so row i must hold event i. A forgotten row would leave a
// value-initialised one at the end, whose event is 0, and the build would stop.
constexpr bool RowsAreInEventOrder() {
    for (uint32_t i = 0; i < kRows.size(); ++i)
        if (kRows[i].event != i)
            return false;
    return true;
}
static_assert(RowsAreInEventOrder());

constexpr std::array<icLog::sEventInfo, icLog::kNumEvents> MakeEvents() {
    std::array<icLog::sEventInfo, icLog::kNumEvents> events{};
    for (uint32_t i = 0; i < kRows.size(); ++i)
        events[i] = kRows[i].info;
    return events;
}
constexpr std::array<icLog::sEventInfo, icLog::kNumEvents> kEvents = MakeEvents();

FcString TimeStamp(uint32_t milliseconds) {
    // Parts of a second are dropped: 3725999 ms is 3725 s, which gives 1 hour, 62 % 60 = 2 minutes
    // and 5 seconds, "01:02:05". The hours do not wrap at 24.
    const uint32_t seconds = milliseconds / 1000;
    return FcString::Formatted("%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

}  // namespace

std::span<const icLog::sEventInfo, icLog::kNumEvents> icLog::Events() {
    return kEvents;
}

// The pointer leads into a constant table and stays valid. LineFor relies on getting the table's
// own entry.
const icLog::sEventInfo* icLog::FindEvent(uint32_t event) {
    return event < kNumEvents ? &kEvents[event] : nullptr;
}

void icLog::LogEvent(eEvent event, const FcString& text, int value) {
    const sEventInfo* info = FindEvent(event);
    if (!info)
        return;
    // The cut comes after the parts are joined, so the history gets the same line as the HUD, and
    // a text that fills the limit pushes the value off the end.
    const FcString line = LineFor(*info, text, value).Left(kMaxLineLength);
    if (info->kind == eKind::Message) {
        // Only this branch adds to the queue, one at a time, so testing for equality is enough:
        // with 64 waiting, the oldest makes room for the new one.
        if (m_messages.Count() == kMaxQueuedMessages)
            m_messages.RemoveOrdered(0);
        m_messages.Add({line, event, info->announce});
        Remember(event, line);
        return;
    }
    // The slot is filled before the spell test, so a lasting condition keeps showing although its
    // repeats stay out of the history.
    m_caution = {line, event, info->announce};
    m_caution_waiting = true;
    // The kind is tested first because IsLasting also records the report.
    if (info->kind == eKind::Continuous && IsLasting(event))
        return;
    Remember(event, line);
}

void icLog::LogEventInSystem(eEvent event, const FcString& name, const FcString& system_name, int value) {
    FcString text = name;
    if (!system_name.IsEmpty()) {
        // The space goes in only between two names; with no ship name the text is just the system.
        if (!text.IsEmpty())
            text += " ";
        text += system_name;
    }
    LogEvent(event, text, value);
}

namespace {

/// Whether a report at that time still goes on a spell last reported at `last`. A clock that went back, as a new
/// game's does, ends it.
bool WithinSpell(uint32_t last, uint32_t now) {
    // After a report at 10000, one at 11999 goes on the spell and one at 12000 begins another.
    return now >= last && now - last < icLog::kSpellGap;
}

}  // namespace

void icLog::Tick() {
    const uint32_t now = FnTimeWin32::GameTime();
    // IsLasting tests the gap too, but only when a report comes. If the clock fell from 50000 to 0
    // and the next report came at 50500, the old spell would seem to go on; clearing the mark in
    // the frames between prevents that.
    for (uint32_t event = 0; event < kNumEvents; ++event)
        m_reported[event] = m_reported[event] && WithinSpell(m_last_report[event], now);
}

bool icLog::IsLasting(eEvent event) {
    // A condition reported again and again is one entry for as long as it lasts.
    const uint32_t now = FnTimeWin32::GameTime();
    // The mark is needed beside the time: times start at 0, so a first report at 500 would
    // otherwise look like a repeat. The answer must be worked out before the record is overwritten
    // below.
    const bool lasting = m_reported[event] && WithinSpell(m_last_report[event], now);
    m_reported[event] = true;
    m_last_report[event] = now;
    return lasting;
}

// With nothing waiting, both arguments are left as they were. Taking a caution clears only the
// flag, so a continuous one shows again at its next report.
bool icLog::GetCaution(FcString& text, eEvent& event) {
    if (!m_caution_waiting)
        return false;
    text = m_caution.text;
    event = m_caution.event;
    m_caution_waiting = false;
    return true;
}

bool icLog::GetMessage(FcString& text, bool& announce) {
    if (m_messages.IsEmpty())
        return false;
    text = m_messages[0].text;
    announce = m_messages[0].announce;
    // Removed only after both fields are copied out, since the next message then becomes the
    // first.
    m_messages.RemoveOrdered(0);
    return true;
}

// The script event is recognised by address, so info has to refer into kEvents; a copy would be
// treated as an ordinary event. A script's line ignores the value.
FcString icLog::LineFor(const sEventInfo& info, const FcString& text, int value) const {
    // A script's line, and a player's chat, is a text key or keys joined by '+', such as "name+ : +text".
    if (&info == &kEvents[E_ScriptEvent])
        return FcLocalisedText::Instance().Field(text);
    FcString line = FcLocalisedText::Instance().Field(info.name);
    // Unlike the event's name, this text is added as it stands, without a lookup.
    if (!text.IsEmpty()) {
        if (!line.IsEmpty())
            line += " ";
        line += text;
    }
    if (info.shows_value)
        line.AppendFormat(" %d", value);
    return line;
}

void icLog::Remember(eEvent event, const FcString& line) {
    if (m_history.Count() == kMaxHistory)
        m_history.RemoveOrdered(0);
    // The clock is read once so that an entry's stamp and game_time agree.
    const uint32_t now = FnTimeWin32::GameTime();
    m_history.Add({line, TimeStamp(now), now, event});
}
