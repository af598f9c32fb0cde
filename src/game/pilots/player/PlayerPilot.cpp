#include "game/pilots/player/PlayerPilot.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/native/Time.h"
#include "game/career/Comms.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"

ZELK_REGISTER(icPlayerPilot, StaticProperty("toggle_roll_yaw", &icPlayerPilot::m_toggle_roll_yaw),
              StaticProperty("max_zoom_factor", &icPlayerPilot::m_max_zoom_factor),
              StaticProperty("zoom_time", &icPlayerPilot::m_zoom_time),
              StaticProperty("max_rem_range", &icPlayerPilot::m_max_rem_range));

icPlayerPilot::icPlayerPilot() {
    RegisterInputs();
    m_autopilot_ai.SetSkillLevel(std::clamp(kAutopilotSkill, 0.0f, 1.0f));
    Reset(true);
    m_weapon_history.fill(0);
    m_weapon_history_index = 0;
    // Only the instance is the player's; another pilot made meanwhile must not take its place.
    if (Instance() == this)
        iiSim::SetPlayerPilot(this);
}

icPlayerPilot::icPlayerPilot(const icPlayerPilot& other)
    : iiPlayerPilotBase(other),
      m_yoke(other.m_yoke),
      m_throttle_setting(other.m_throttle_setting),
      m_last_throttle_axis(other.m_last_throttle_axis),
      m_throttle_axis_reset(other.m_throttle_axis_reset),
      m_weapon_history_index(other.m_weapon_history_index),
      m_weapon_history(other.m_weapon_history),
      m_lds_request(other.m_lds_request),
      m_primary_weapon(other.m_primary_weapon),
      m_secondary_weapon(other.m_secondary_weapon),
      m_current_weapon(other.m_current_weapon),
      m_weapons(other.m_weapons),
      m_aim_assist(other.m_aim_assist),
      m_aim_assist_wanted(other.m_aim_assist_wanted),
      m_zoom_factor(other.m_zoom_factor),
      m_target_zoom_factor(other.m_target_zoom_factor),
      m_show_all_contacts(other.m_show_all_contacts),
      m_show_player_contact(other.m_show_player_contact),
      m_input_disabled(other.m_input_disabled),
      m_ai_frozen(other.m_ai_frozen) {
    // A copy flies nothing: the ship, the link and the autopilot stay with the original.
    iiPilot::SetShip(nullptr);
}

icPlayerPilot::~icPlayerPilot() {
    if (m_remote_piloting)
        SeverRemoteLink();
    if (icShip* ship = Ship(); ship && ship->Pilot() == this)
        ship->DetachPilot();
    iiPilot::SetShip(nullptr);
    FcInputMapper::Instance().UnregisterRecipient(ID());
    PurgeMessageQueue();
    if (iiSim::PlayerPilot() == this)
        iiSim::SetPlayerPilot(nullptr);
}

std::unique_ptr<FcObject> icPlayerPilot::Clone() const {
    return std::make_unique<icPlayerPilot>(*this);
}

void icPlayerPilot::SetShip(icShip* ship) {
    // The weapon in use is remembered for when the player comes back to this ship.
    if (Ship() && ship != Ship())
        StoreWeapon();
    // Leaving its ship the autopilot lets go first, while its orders can still give the ship back what they took.
    if (!ship && Ship())
        RemoveAutopilot();
    iiPilot::SetShip(ship);
    m_autopilot_ai.SetShip(ship);
    if (!ship) {
        // No Think runs without a ship.
        DropHeldInput();
        // A remote ship that goes, killed or not, or is taken from the pilot, ends the link.
        if (m_remote_piloting && !m_changing_link)
            SeverRemoteLink();
        return;
    }
    // Taking over a ship, the player starts on its guns.
    RecacheWeapons();
    CycleToBestWeapon();
    if (ship->Pilot() != this)
        ship->AttachPilot(this);
}

icShip* icPlayerPilot::TrueShip() const {
    if (!m_remote_piloting)
        return Ship();
    return FFind<icShip>(m_true_ship);
}

// Controls.

bool icPlayerPilot::IsFlying() const {
    const icShip* ship = Ship();
    return ship && !ship->IsDrifting();
}

void icPlayerPilot::Reset(bool stop) {
    ResetYoke();
    ResetThrottle();
    if (icShip* ship = Ship(); ship && stop) {
        ship->SetVelocity({0, 0, 0});
        ship->SetAngularVelocity({0, 0, 0});
    }
    m_current_weapon_fire = false;
    m_ldsi_fire = false;
}

void icPlayerPilot::ResetYoke() {
    m_yoke.angular = icEuler();
    m_yoke.lateral = {0, 0, 0};
    m_yoke.throttle = 0;
    m_yoke.mode = sYoke::Throttle;
}

void icPlayerPilot::ResetThrottle() {
    m_throttle_setting = 0;
    m_throttle_axis_reset = true;
}

void icPlayerPilot::DisableInput(bool disable) {
    if (disable)
        ++m_input_disabled;
    else if (m_input_disabled > 0)
        --m_input_disabled;
}

void icPlayerPilot::OnLDSDriveInhibition() {
    m_lds_request = false;
    m_autopilot_ai.OnLDSDriveInhibition();
}

void icPlayerPilot::OnLDSDriveScrambled() {
    DisengageAutopilot(AP_Off, nullptr);
}

bool icPlayerPilot::LDSEngaged() const {
    return AutopilotEngaged() ? m_autopilot_ai.LDSEngaged() : m_lds_request;
}

void icPlayerPilot::DrawInfo(FcFont* font, FcPoint<float>& cursor, unsigned int detail) {
    iiPilot::DrawInfo(font, cursor, detail);
    if (AutopilotEngaged())
        m_autopilot_ai.DrawInfo(font, cursor, detail);
}

// The input queue.

void icPlayerPilot::OnMessage(FcPtr<FmBase> message) {
    if (!message)
        return;
    if (IsInputDisabled()) {
        if (icComms* comms = icComms::Instance())
            comms->OnMessage(message);
        return;
    }
    if (!message->IsKindOf(FmInput::kID)) {
        FcObject::OnMessage(message);
        return;
    }
    if (TakeClockSwitch(message))
        return;
    // Only Think empties the queue, and it does not run without a ship or while the ship drifts: what comes in
    // then would be replayed long after.
    if (!IsFlying()) {
        DropHeldInput();
        return;
    }
    m_input_queue.Add(std::move(message));
}

bool icPlayerPilot::TakeClockSwitch(const FcPtr<FmBase>& message) {
    // While the game's clock is stopped no sim thinks, so Think would never hear a queued press that should start
    // it again: the switch is thrown as it comes in, with or without a ship.
    const FmInputButton* button = FCast<FmInputButton>(message);
    if (!button || button->Command() != B_DevStopGameClock)
        return false;
    if ((button->Event() & FcInputMapper::PRESSED) && FcDeveloperMode::IsEnabled())
        ToggleGameClock();
    return true;
}

void icPlayerPilot::ToggleGameClock() {
    if (FnTimeWin32::IsGameTimerRunning())
        FnTimeWin32::GameTimerStop();
    else
        FnTimeWin32::GameTimerStart();
}

void icPlayerPilot::PurgeMessageQueue() {
    m_input_queue.Clear();
}

void icPlayerPilot::DropHeldInput() {
    PurgeMessageQueue();
    m_current_weapon_fire = false;
    m_ldsi_fire = false;
    m_free_hold = false;
    m_roll_yaw_hold = false;
}

void icPlayerPilot::HandleMessages() {
    // A handler may disable input or cut the link, and so post nothing more; the queue is taken first.
    FcArray<FcPtr<FmBase>> queue = std::move(m_input_queue);
    m_input_queue.Clear();
    for (const FcPtr<FmBase>& message : queue) {
        if (const FmInputButton* button = FCast<FmInputButton>(message))
            HandleButtonMessage(button->Command(), button->Event());
        else if (const FmInputAxis* axis = FCast<FmInputAxis>(message))
            HandleLinearMessage(axis->Command(), axis->Value());
    }
}
