// The player's commands: their registration with the input mapper and what each does.

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

#include "engine/frame/input/InputMapper.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/native/Time.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"

namespace {

// The event kinds that the commands ask for.
constexpr uint32_t kAxis = FcInputMapper::AXIS;
constexpr uint32_t kPress = FcInputMapper::PRESSED;
// Commands that are held need both edges. The handlers set a flag on the press and clear it on the
// release, so with the press alone they would never let go of free flight, the roll and yaw swap
// or a trigger.
constexpr uint32_t kPressRelease = FcInputMapper::PRESSED | FcInputMapper::RELEASED;
// Used by the two commands that step through the contact list. HandleTargetingButton is not told
// which kind of event came in, so each repeat of a held key moves the target one further.
constexpr uint32_t kRepeat = FcInputMapper::PRESSED | FcInputMapper::REPEAT;

/// The throttle keys move the setting by a third of its range a second.
constexpr float kThrottleDeltaRate = 0.33333334f;
/// A tap of a throttle key, over in a frame or two, moves the setting by at least this much: a twentieth of the
/// range, a step that shows on the speed and on the LDS, where a frame's worth of the rate would hardly move it.
constexpr float kThrottleTapStep = 0.05f;
/// An even split of power, a step below a third so that the three never add up to more than one.
const float kBalanceWeight = std::bit_cast<float>(uint32_t(0x3EAAAAAA));
/// The developer's self-damage takes half the ship's hit points, and never less than this.
constexpr float kSelfDamageFloor = 10.0f;
constexpr float kSelfDamageShare = 0.5f;

}  // namespace

// Axes and buttons are numbered separately, so a number alone does not identify a command: 0 is
// both A_Roll and B_FreeHold. The kind of message has to decide between HandleLinearMessage and
// HandleButtonMessage. kCommandCount must match the rows, here 8 axes and 47 buttons. With fewer
// rows the array would still compile, and its tail would be registered with null names.
const std::array<icPlayerPilot::sCommand, icPlayerPilot::kCommandCount> icPlayerPilot::m_commands = {{
    {"icPlayerPilot.Roll", A_Roll, kAxis},
    {"icPlayerPilot.Pitch", A_Pitch, kAxis},
    {"icPlayerPilot.Yaw", A_Yaw, kAxis},
    {"icPlayerPilot.Throttle", A_Throttle, kAxis},
    {"icPlayerPilot.ThrottleDelta", A_ThrottleDelta, kAxis},
    {"icPlayerPilot.LateralX", A_LateralX, kAxis},
    {"icPlayerPilot.LateralY", A_LateralY, kAxis},
    {"icPlayerPilot.LateralZ", A_LateralZ, kAxis},
    {"icPlayerPilot.FreeHold", B_FreeHold, kPressRelease},
    {"icPlayerPilot.FreeToggle", B_FreeToggle, kPress},
    {"icPlayerPilot.ToggleLDS", B_ToggleLDS, kPress},
    {"icPlayerPilot.RollYawToggleHold", B_RollYawToggleHold, kPressRelease},
    {"icPlayerPilot.Undock", B_Undock, kPress},
    {"icPlayerPilot.CurrentWeaponFire", B_CurrentWeaponFire, kPressRelease},
    {"icPlayerPilot.LDSIQuickFire", B_LDSIQuickFire, kPressRelease},
    {"icPlayerPilot.CycleContactUp", B_CycleContactUp, kRepeat},
    {"icPlayerPilot.CycleContactDown", B_CycleContactDown, kRepeat},
    {"icPlayerPilot.CycleContactTop", B_CycleContactTop, kPress},
    {"icPlayerPilot.CycleContactBottom", B_CycleContactBottom, kPress},
    {"icPlayerPilot.TargetNearestEnemy", B_TargetNearestEnemy, kPress},
    {"icPlayerPilot.TargetNearestCritical", B_TargetNearestCritical, kPress},
    {"icPlayerPilot.TargetNearestShipToDirection", B_TargetNearestShipToDirection, kPress},
    {"icPlayerPilot.CycleEnemy", B_CycleEnemy, kPress},
    {"icPlayerPilot.CycleCritical", B_CycleCritical, kPress},
    {"icPlayerPilot.TargetLastAggressor", B_TargetLastAggressor, kPress},
    {"icPlayerPilot.NextContactFilter", B_NextContactFilter, kPress},
    {"icPlayerPilot.PreviousContactFilter", B_PreviousContactFilter, kPress},
    {"icPlayerPilot.SubTarget", B_SubTarget, kPress},
    {"icPlayerPilot.RemotePilot", B_RemotePilot, kPress},
    {"icPlayerPilot.PowerToOffensive", B_PowerToOffensive, kPress},
    {"icPlayerPilot.PowerToDefensive", B_PowerToDefensive, kPress},
    {"icPlayerPilot.PowerToDrive", B_PowerToDrive, kPress},
    {"icPlayerPilot.BalancePower", B_BalancePower, kPress},
    {"icPlayerPilot.Skip", B_Skip, kPress},
    {"icPlayerPilot.NextWeapon", B_NextWeapon, kPress},
    {"icPlayerPilot.NextPrimaryWeapon", B_NextPrimaryWeapon, kPress},
    {"icPlayerPilot.NextSecondaryWeapon", B_NextSecondaryWeapon, kPress},
    {"icPlayerPilot.ToggleAimAssist", B_ToggleAimAssist, kPress},
    {"icPlayerPilot.ToggleZoom", B_ToggleZoom, kPress},
    {"icPlayerPilot.ToggleWeaponLinkingMode", B_ToggleWeaponLinkingMode, kPress},
    {"icPlayerPilot.AutopilotFormate", B_AutopilotFormate, kPress},
    {"icPlayerPilot.AutopilotApproach", B_AutopilotApproach, kPress},
    {"icPlayerPilot.AutopilotOff", B_AutopilotOff, kPress},
    {"icPlayerPilot.AutopilotDock", B_AutopilotDock, kPress},
    {"icPlayerPilot.AutopilotMatchVelocity", B_AutopilotMatchVelocity, kPress},
    {"icPlayerPilot.DevAutopilotOrbitingTest", B_DevAutopilotOrbitingTest, kPress},
    {"icPlayerPilot.DevShowAllContacts", B_DevShowAllContacts, kPress},
    {"icPlayerPilot.DevShowPlayerContact", B_DevShowPlayerContact, kPress},
    {"icPlayerPilot.DevIndestructable", B_DevIndestructable, kPress},
    {"icPlayerPilot.DevKillCurrentTarget", B_DevKillCurrentTarget, kPress},
    {"icPlayerPilot.DevJumpToCurrentTarget", B_DevJumpToCurrentTarget, kPress},
    {"icPlayerPilot.DevDamageSelf", B_DevDamageSelf, kPress},
    {"icPlayerPilot.DevStopGameClock", B_DevStopGameClock, kPress},
    {"icPlayerPilot.DevFreezeAI", B_DevFreezeAI, kPress},
    {"icPlayerPilot.LaunchCounterMeasure", B_LaunchCounterMeasure, kPress},
}};

// Registers the whole table under this pilot's own identifier, which is how the mapper knows whom
// to post the commands to.
void icPlayerPilot::RegisterInputs() {
    FcInputMapper& mapper = FcInputMapper::Instance();
    for (const sCommand& command : m_commands)
        mapper.Register(ID(), command.name, command.number, command.events);
}

// Writes each axis straight into m_yoke, where it stays until the next message for that axis or
// until something else replaces it. Later in the same Think, TakeAutopilotYoke overwrites the
// whole yoke, except under AP_MatchVelocity, where the player's steering stays in force.
void icPlayerPilot::HandleLinearMessage(uint32_t command, float value) {
    // Zoomed in, the same stick movement must turn the ship less, or aiming would become too
    // coarse: at a zoom factor of 4, full pitch gives 0.25. The test keeps a factor of 0 from
    // dividing.
    const float scale = m_zoom_factor > 0 ? 1 / m_zoom_factor : 1;
    // Either the setting or the held button swaps the two axes. The zoom scale belongs to the axis
    // of the yoke, not to the command: yaw is scaled whichever control drives it, and roll, which
    // does not move the point of aim, never is.
    const bool swap = m_toggle_roll_yaw || m_roll_yaw_hold;
    switch (command) {
        case A_Roll: (swap ? m_yoke.angular.yaw : m_yoke.angular.roll) = swap ? value * scale : value; break;
        case A_Pitch: m_yoke.angular.pitch = value * scale; break;
        case A_Yaw: (swap ? m_yoke.angular.roll : m_yoke.angular.yaw) = swap ? value : value * scale; break;
        case A_Throttle:
            // After a reset the first value only becomes the reference. A lever parked at 0.6
            // therefore compares equal to itself below and does not throw the throttle back up
            // until it is moved.
            if (m_throttle_axis_reset) {
                m_last_throttle_axis = value;
                m_throttle_axis_reset = false;
            }
            // A throttle lever that does not move leaves the keys' throttle alone.
            if (value != m_last_throttle_axis) {
                m_last_throttle_axis = value;
                // The lever runs from -1 to 1 and the setting from 0 to 1, so -1 gives 0, the
                // middle gives 0.5 and 1 gives 1. The setting is kept apart from the yoke because
                // the autopilot may replace the yoke's throttle, and ApplyLDSThrottle works its
                // curve out from the setting.
                m_throttle_setting = m_yoke.throttle = (value + 1) * 0.5f;
            }
            break;
        case A_ThrottleDelta: {
            // The step follows the game's frame time, so the speed of change does not depend on
            // the frame rate. A full deflection for a frame of 1/60 s gives about 0.0056, and the
            // whole range takes three seconds.
            float change = value * FnTimeWin32::GameDeltaTimeSeconds() * kThrottleDeltaRate;
            // Only a key gives the whole of the axis at once; a stick bound here in a scheme of the player's own
            // moves the setting at its rate alone, or its wobble about the middle would be a stream of steps. Nor
            // does a tap move it while the game's clock stands.
            const bool pressed =
                std::fabs(value) >= 1 && (m_last_throttle_delta == 0 || (value > 0) != (m_last_throttle_delta > 0));
            // Stored only after the press has been judged against the old value. A value of 0 on
            // release arms the next tap, and going straight from 1 to -1 counts as a new press
            // too.
            m_last_throttle_delta = value;
            // The first frame of a press is raised to the tap step, for example from 0.0056 to
            // 0.05. A long frame of 0.2 s already gives about 0.067 and is left alone. Later
            // frames of the same hold add just their own share.
            if (pressed && change != 0 && std::fabs(change) < kThrottleTapStep)
                change = value > 0 ? kThrottleTapStep : -kThrottleTapStep;
            m_throttle_setting += change;
            m_yoke.throttle = m_throttle_setting;
            m_throttle_setting = std::clamp(m_throttle_setting, 0.0f, 1.0f);
            break;
        }
        // The lateral axes push the ship sideways rather than turn it, so the zoom does not scale
        // them.
        case A_LateralX: m_yoke.lateral.x = value; break;
        case A_LateralY: m_yoke.lateral.y = value; break;
        case A_LateralZ: m_yoke.lateral.z = value; break;
        default: break;
    }
}

// Offers the command to each group in turn and stops at the first that claims it. No command
// belongs to two groups, so their order does not matter. A new button needs a case in one of them
// as well as its row in m_commands.
void icPlayerPilot::HandleButtonMessage(uint32_t command, uint32_t event) {
    // A repeat event sets neither flag. Handlers that look at pressed or released ignore repeats,
    // while those that are not given the button act on every message they get.
    const sButtonEvent button{(event & FcInputMapper::PRESSED) != 0, (event & FcInputMapper::RELEASED) != 0};
    // Each group answers whether the command is one of its own; what none knows is ignored.
    if (HandleFlightButton(command, button) || HandleTargetingButton(command) || HandleWeaponButton(command, button) ||
        HandleAutopilotButton(command))
        return;
    HandleDeveloperButton(command);
}

bool icPlayerPilot::HandleFlightButton(uint32_t command, sButtonEvent button) {
    switch (command) {
        case B_FreeHold: HoldFreeFlight(button); break;
        // Ignored while free flight is held, because the hold owns the mode until it is let go.
        case B_FreeToggle:
            if (!m_free_hold && button.pressed)
                ToggleFreeFlight();
            break;
        case B_ToggleLDS: ToggleLDSRequest(); break;
        // The release is looked at first, so a tap whose press and release come in one message
        // does not leave the swap on.
        case B_RollYawToggleHold:
            if (button.released)
                m_roll_yaw_hold = false;
            else if (button.pressed)
                m_roll_yaw_hold = true;
            break;
        // The request stays in the yoke until ResetUndock clears it. TakeAutopilotYoke carries it
        // over when it replaces the yoke, so undocking also works under an autopilot.
        case B_Undock: RequestUndock(); break;
        case B_PowerToOffensive:
        case B_PowerToDefensive:
        case B_PowerToDrive:
        case B_BalancePower: DistributePower(eButton(command)); break;
        // Lasts for one frame: Think clears the flag just before it handles the messages, so it
        // can be read from here until the next Think.
        case B_Skip: m_skipping = true; break;
        default: return false;
    }
    return true;
}

void icPlayerPilot::HoldFreeFlight(sButtonEvent button) {
    icLog* log = Log();
    if (button.released && m_free_hold) {
        m_free_hold = false;
        if (log)
            log->LogEvent(icLog::E_FlightAssistEngaged);
    } else if (button.pressed && !m_free_hold) {
        m_free_hold = true;
        if (log)
            log->LogEvent(icLog::E_FlightAssistDisengaged);
    }
    // The mode follows the hold alone. Letting go ends in Throttle even when ToggleFreeFlight had
    // chosen Direct before the hold began.
    m_yoke.mode = m_free_hold ? sYoke::Direct : sYoke::Throttle;
}

void icPlayerPilot::ToggleFreeFlight() {
    // Whatever mode is not Throttle goes back to Throttle. The log line comes after the change and
    // so names the new state.
    m_yoke.mode = m_yoke.mode == sYoke::Throttle ? sYoke::Direct : sYoke::Throttle;
    if (icLog* log = Log())
        log->LogEvent(m_yoke.mode == sYoke::Throttle ? icLog::E_FlightAssistEngaged : icLog::E_FlightAssistDisengaged);
}

// Switching the request off is never refused, and without a ship it is simply flipped. A request
// accepted here is not final: KeepLDSClearOfBodies runs later in the same Think and drops it again
// when a body is too close ahead.
void icPlayerPilot::ToggleLDSRequest() {
    m_lds_request = !m_lds_request;
    icShip* ship = Ship();
    if (!m_lds_request || !ship)
        return;
    // Inhibition is tested first, so a ship that is both inhibited and docked is told of the
    // inhibition. A ship with a weak parent does not count as docked.
    std::optional<icLog::eEvent> refusal;
    if (ship->IsLDSInhibited())
        refusal = icLog::E_LDSInhibited;
    else if (ship->Parent() && !ship->IsWeaklyParented())
        refusal = icLog::E_ControlOverrideDocked;
    if (!refusal)
        return;
    m_lds_request = false;
    if (icLog* log = Log())
        log->LogEvent(*refusal);
}

namespace {

/// A command that only asks something of the player's contact list.
struct sContactCommand {
    uint32_t command;
    // A plain function pointer, so the lambdas in the table cannot capture anything. It takes a
    // reference, which leaves the check for a missing list to the caller.
    void (*act)(icPlayerContactList& list);
};

constexpr std::array kContactCommands{
    sContactCommand{icPlayerPilot::B_CycleContactUp, [](icPlayerContactList& list) { list.TargetPreviousContact(); }},
    sContactCommand{icPlayerPilot::B_CycleContactDown, [](icPlayerContactList& list) { list.TargetNextContact(); }},
    sContactCommand{icPlayerPilot::B_CycleContactTop, [](icPlayerContactList& list) { list.TargetTopContact(); }},
    sContactCommand{icPlayerPilot::B_CycleContactBottom, [](icPlayerContactList& list) { list.TargetBottomContact(); }},
    sContactCommand{icPlayerPilot::B_TargetNearestEnemy,
                    [](icPlayerContactList& list) { list.TargetNearestHostile(); }},
    sContactCommand{icPlayerPilot::B_TargetNearestShipToDirection,
                    [](icPlayerContactList& list) { list.TargetNearestCentre(false); }},
    sContactCommand{icPlayerPilot::B_CycleEnemy, [](icPlayerContactList& list) { list.TargetNextHostile(); }},
    sContactCommand{icPlayerPilot::B_TargetLastAggressor,
                    [](icPlayerContactList& list) { list.TargetLastAggressor(); }},
    sContactCommand{icPlayerPilot::B_SubTarget, [](icPlayerContactList& list) { list.CycleSubTarget(); }},
};

/// A search of the contact list that may find nothing, which the player is then told: the act may have no
/// mission-critical object anywhere, and a key that did nothing at all would seem broken.
struct sSearchCommand {
    uint32_t command;
    // Answers false when there was nothing to target, and that is what makes HandleTargetingButton
    // log the event below.
    bool (*find)(icPlayerContactList& list);
    icLog::eEvent none;
};

constexpr std::array kSearchCommands{
    sSearchCommand{icPlayerPilot::B_TargetNearestCritical,
                   [](icPlayerContactList& list) { return list.TargetNearestCritical(); }, icLog::E_NoCriticalTarget},
    sSearchCommand{icPlayerPilot::B_CycleCritical, [](icPlayerContactList& list) { return list.TargetNextCritical(); },
                   icLog::E_NoCriticalTarget},
};

}  // namespace

// Tries the remote link, then the searches, then the plain contact commands. A command found in
// either table is claimed even when there is no contact list, so that it does not fall through to
// the other groups.
bool icPlayerPilot::HandleTargetingButton(uint32_t command) {
    icPlayerContactList* list = icPlayerContactList::Instance();
    // One key both makes and breaks the link. Breaking comes first and needs no contact list or
    // target; making one needs a target, and RemoteLink decides whether it can be taken over.
    if (command == B_RemotePilot) {
        if (m_remote_piloting)
            SeverRemoteLink();
        else if (const icContact* target = list ? list->Target() : nullptr)
            RemoteLink(FFind<icShip>(target->sim));
        return true;
    }
    if (const auto* search = std::ranges::find(kSearchCommands, command, &sSearchCommand::command);
        search != kSearchCommands.end()) {
        icLog* log = Log();
        // The search does the targeting itself, so it has to stand before the test of the log: the
        // other way round, a missing log would keep the key from selecting anything.
        if (list && !search->find(*list) && log)
            log->LogEvent(search->none);
        return true;
    }
    const auto* entry = std::ranges::find(kContactCommands, command, &sContactCommand::command);
    if (entry == kContactCommands.end())
        return false;
    // Without a game world there is no list, and the command does nothing.
    if (list)
        entry->act(*list);
    return true;
}

// The lock covers firing, cycling weapons and dropping decoys. Aim assist, zoom and the linking
// mode answer even while it is on.
bool icPlayerPilot::HandleWeaponButton(uint32_t command, sButtonEvent button) {
    switch (command) {
        case B_CurrentWeaponFire: HoldTrigger(m_current_weapon_fire, button); break;
        case B_LDSIQuickFire: HoldTrigger(m_ldsi_fire, button); break;
        case B_NextWeapon:
            if (!IsLocked())
                CycleWeapon();
            break;
        case B_NextPrimaryWeapon:
            if (!IsLocked())
                CyclePrimaryWeapon();
            break;
        case B_NextSecondaryWeapon:
            if (!IsLocked())
                CycleSecondaryWeapon();
            break;
        case B_ToggleAimAssist:
            // A client's aim assist is the server's to decide.
            if (!iiSim::IsClientSession())
                EnableAimAssist(!m_aim_assist);
            break;
        // Only a factor of exactly 1 counts as zoomed out. A press while the zoom is still under
        // way, at 3.2 say, asks for it to go back out.
        case B_ToggleZoom: EnableZoom(m_zoom_factor == 1.0f); break;
        case B_ToggleWeaponLinkingMode: ToggleWeaponLinking(); break;
        case B_LaunchCounterMeasure:
            if (!IsLocked())
                LaunchCounterMeasure();
            break;
        default: return false;
    }
    return true;
}

// Serves both triggers, hence the reference. A press refused by the lock is not remembered: these
// commands ask for no repeats, so a key still held when the lock ends must be pressed again.
void icPlayerPilot::HoldTrigger(bool& trigger, sButtonEvent button) const {
    // A locked trigger can still be let go, so that nothing fires on after the lock.
    if (button.pressed && !IsLocked())
        trigger = true;
    else if (button.released)
        trigger = false;
}

bool icPlayerPilot::HandleAutopilotButton(uint32_t command) {
    switch (command) {
        case B_AutopilotFormate: SetAutopilot(AP_Formate); break;
        case B_AutopilotApproach: SetAutopilot(AP_Approach); break;
        // The yoke's flag is set even when no autopilot was engaged, so the ship gets the request
        // in either case.
        case B_AutopilotOff:
            SetAutopilot(AP_Off);
            m_yoke.autopilot_off = true;
            break;
        case B_AutopilotDock: SetAutopilot(AP_Dock); break;
        case B_AutopilotMatchVelocity: SetAutopilot(AP_MatchVelocity); break;
        // Handled among the autopilot's commands, before HandleDeveloperButton can apply its own
        // test, and so it checks for developer mode itself. Outside that mode the command is still
        // claimed and does nothing.
        case B_DevAutopilotOrbitingTest:
            if (FcDeveloperMode::IsEnabled())
                SetAutopilot(AP_OrbitingTest);
            break;
        default: return false;
    }
    return true;
}

void icPlayerPilot::HandleDeveloperButton(uint32_t command) {
    // The developer's switches are cheats: they answer only in developer mode.
    if (!FcDeveloperMode::IsEnabled())
        return;
    // May be null, so the cases that use the ship test it first.
    icShip* ship = Ship();
    switch (command) {
        case B_DevShowAllContacts: m_show_all_contacts = !m_show_all_contacts; break;
        case B_DevShowPlayerContact:
            // The player's ship becomes the target whichever way the switch goes.
            m_show_player_contact = !m_show_player_contact;
            if (icPlayerContactList* list = icPlayerContactList::Instance())
                list->TargetPlayerShip();
            break;
        case B_DevIndestructable:
            if (ship && !iiSim::IsClientSession())
                ship->SetIndestructible(!ship->IsIndestructible());
            break;
        case B_DevKillCurrentTarget: DestroyCurrentTarget(); break;
        case B_DevJumpToCurrentTarget: JumpToCurrentTarget(); break;
        case B_DevDamageSelf:
            // With 300 hit points left this takes 150. With 12 left half would be 6, so the floor
            // of 10 applies, and repeated presses do finish the ship instead of halving it for
            // ever.
            if (ship)
                ship->ApplyDamage(std::max(kSelfDamageFloor, ship->HitPoints() * kSelfDamageShare),
                                  iiSim::DS_Catastrophic, ID());
            break;
        // Never queued: OnMessage throws the clock's switch as the press comes in.
        case B_DevStopGameClock: break;
        case B_DevFreezeAI: m_ai_frozen = !m_ai_frozen; break;
        default: break;
    }
}

void icPlayerPilot::DistributePower(eButton command) {
    struct sSplit {
        float propulsion, weapons, defence;
        icLog::eEvent event;
    };
    // The even split is the starting value, and it stays for B_BalancePower and for any command
    // that is not one of the three below. Each of those gives everything to one system and nothing
    // to the others.
    sSplit split{kBalanceWeight, kBalanceWeight, kBalanceWeight, icLog::E_TriCentre};
    if (command == B_PowerToOffensive)
        split = {0, 1, 0, icLog::E_TriOffensive};
    else if (command == B_PowerToDefensive)
        split = {0, 0, 1, icLog::E_TriDefensive};
    else if (command == B_PowerToDrive)
        split = {1, 0, 0, icLog::E_TriPropulsion};
    // The setting is passed in the order propulsion, weapons, defence. The call is static and
    // names no ship, so it needs no check for one.
    iiShipSystem::SetTRIPosition(split.propulsion, split.weapons, split.defence);
    if (icLog* log = Log())
        log->LogEvent(split.event);
}

void icPlayerPilot::ToggleWeaponLinking() {
    icShip* ship = Ship();
    icLog* log = Log();
    // Having no ship and having a ship without linking hardware are answered alike, and the mode
    // is not touched.
    if (!ship || !ship->WeaponLinkingHardware()) {
        if (log)
            log->LogEvent(icLog::E_NoWeaponLink);
        return;
    }
    // Mode 0 is chain fire and 1 is salvo fire. The flag tells what the ship changes to, not what
    // it had: from mode 0 it is true, mode 1 is set and salvo fire is logged.
    const bool salvo = ship->WeaponLinkingMode() == icShip::eLinkingMode(0);
    ship->SetWeaponLinkMode(icShip::eLinkingMode(salvo ? 1 : 0));
    if (log)
        log->LogEvent(salvo ? icLog::E_SalvoFireMode : icLog::E_ChainFireMode);
}
