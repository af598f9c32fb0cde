/*
 * Runs the LDS drive as a state machine stepped once a tick: off, warming up, running, or
 * inhibited after a scramble. The pilot's wish, or a constant yes off a ship, starts and ends a
 * run, and the running states write the sim's velocity directly instead of applying thrust. After
 * the state step, inhibit regions may still cancel the run, and only then are the avatar and the
 * rumble updated. One timer serves both warm-up and inhibition, counting up in the first and down
 * in the second, so its meaning depends on the state.
 */
#include "game/sims/systems/LDSDrive.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/scene/SceneNode.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/SystemDisplay.h"
#include "game/world/effects/FFEffects.h"

ZELK_REGISTER(
    icLDSDrive, Property("max_speed", &icLDSDrive::m_max_speed), Property("acceleration", &icLDSDrive::m_acceleration),
    Property("ramp_up_time", &icLDSDrive::m_warm_up_time),
    StaticProperty("fraction_of_difference_gained_per_sec_squared", &m_fraction_of_difference_gained_per_sec_squared),
    StaticProperty("max_fraction_of_difference_gained_per_sec", &m_max_fraction_of_difference_gained_per_sec));

const char* const icLDSDrive::m_running_channel = "running";
// Indexed by eState, so the order must follow the enum.
const std::array<const char*, icLDSDrive::StateCount> icLDSDrive::m_state_names{"Off", "Warming up", "Running",
                                                                                "LDSI inhibited"};

namespace {

const FcVector kForward{0, 0, 1};

}  // namespace

icLDSDrive::icLDSDrive() {
    SetType(TRI_Propulsion);
    SetPriority(1);
}

icLDSDrive::icLDSDrive(const icLDSDrive& other)
    : iiShipSystem(other),
      m_max_speed(other.m_max_speed),
      m_acceleration(other.m_acceleration),
      m_warm_up_time(other.m_warm_up_time) {}

std::unique_ptr<FcObject> icLDSDrive::Clone() const {
    return std::make_unique<icLDSDrive>(*this);
}

bool icLDSDrive::Load(const FcINIFile& file) {
    if (!iiShipSystem::Load(file))
        return false;
    if (Avatar())
        Avatar()->AddChannel(m_running_channel, 0);
    return true;
}

iiPilot* icLDSDrive::Pilot() const {
    const icShip* ship = Ship();
    return ship ? ship->Pilot() : nullptr;
}

// A 10 s scramble with 2.5 s left gives 0.25. The length is zero outside an inhibition, which
// keeps this at 0 while the warm-up uses the same timer.
float icLDSDrive::ScrambleStrength() const {
    return m_inhibition_length > 0 ? m_timer / m_inhibition_length : 0;
}

float icLDSDrive::WarmUpTimeRemaining() const {
    switch (m_state) {
        case WarmingUp: return std::max(0.0f, m_warm_up_time - m_timer);
        case Running: return 0;
        default: return m_warm_up_time;
    }
}

// Replaces the whole velocity, so any sideways drift is lost.
void icLDSDrive::SetForwardSpeed(float speed) const {
    if (FiSim* sim = Sim())
        sim->SetVelocity(sim->DirectionToWorld(kForward) * speed);
}

void icLDSDrive::Simulate(float seconds) {
    // Usage is set from the state the last tick left, before the base class runs its own step.
    SetUsage(IsRunningOrWarmingUp() ? 1.0f : 0.0f);
    iiShipSystem::Simulate(seconds);

    // A drive off a ship, a missile's, always wants to run; a ship with nobody at the controls never does.
    const icShip* ship = Ship();
    iiPilot* pilot = Pilot();
    // Without a pilot the whole state machine stands still, the inhibition countdown included.
    if (ship && !pilot)
        return;
    const bool want = pilot ? pilot->LDSEngaged() : true;

    switch (m_state) {
        case Off:
            if (want && IsWorking())
                SimulateOff();
            break;
        case WarmingUp: SimulateWarmingUp(seconds, want); break;
        case Running: SimulateRunning(seconds, want); break;
        case Inhibited: SimulateInhibited(seconds); break;
        case StateCount: break;
    }
    // Checked after the state step, so a warm-up begun in this very tick is cancelled in it too,
    // and the avatar shows the inhibited value for that tick.
    UpdateAvatar(ApplyInhibitRegions());
    Rumble(want);
}

void icLDSDrive::SimulateOff() {
    m_timer = 0;
    m_state = WarmingUp;
    const FiSim* sim = Sim();
    // Only the forward part of the velocity counts as entry speed; the warm-up ramp starts from
    // it.
    m_entry_speed = sim ? sim->DirectionToLocal(sim->Velocity()).z : 0;
    CueDirector(icDirector::EV_DEPART);
}

void icLDSDrive::CueDirector(int32_t event) const {
    icDirector* director = icDirector::Instance();
    if (const icShip* ship = Ship(); director && ship)
        director->Cue(icDirector::eEvent(event), *ship, nullptr);
}

void icLDSDrive::SimulateWarmingUp(float seconds, bool want) {
    if (!want || !IsWorking()) {
        m_state = Off;
        BreakShipOutOfLDS();
        return;
    }
    // With a warm-up time of 250 s and a weight of 1.25 the drive runs after 200 s. Progress is
    // then 0.8, so a ship that entered at rest has reached about 800 m/s, and the first running
    // tick lifts it to the base speed.
    m_timer += seconds;
    // The player's share of power for propulsion shortens the warm-up; the speed still follows the full time.
    if (m_timer > m_warm_up_time / TRIWeight()) {
        m_state = Running;
        return;
    }
    // A ship already at the base speed or faster keeps its velocity untouched; recording the speed
    // lets the run carry on from there.
    if (m_entry_speed >= kBaseSpeed) {
        m_speed = m_entry_speed;
        return;
    }
    const float progress = m_warm_up_time > 0 ? m_timer / m_warm_up_time : 0;
    m_speed = m_entry_speed + (kBaseSpeed - m_entry_speed) * progress;
    SetForwardSpeed(m_speed);
}

void icLDSDrive::SimulateRunning(float seconds, bool want) {
    if (std::fabs(Efficiency()) < kDeadEfficiency) {
        m_target_speed = kBaseSpeed;
    } else if (const iiPilot* pilot = Pilot()) {
        // The throttle scales the maximum speed, but never asks for less than the base speed
        // unless the maximum itself is lower. Without a pilot the target stays as SetTargetSpeed
        // left it.
        m_target_speed = std::min(std::max(pilot->Yoke().throttle * m_max_speed, kBaseSpeed), m_max_speed);
    }
    if (!want) {
        m_state = Off;
        BreakShipOutOfLDS();
        return;
    }
    const icShip* ship = Ship();
    if (ship && ship->IsOnTrolley()) {
        // The formation moves the ship; the drive only lets it close up a little faster each second.
        m_fraction_to_catch_up =
            std::clamp(m_fraction_to_catch_up + m_fraction_of_difference_gained_per_sec_squared * seconds, 0.0f,
                       m_max_fraction_of_difference_gained_per_sec);
        return;
    }
    // Slowing to a lower target is immediate, while gaining speed compounds: from 1000 m/s with
    // acceleration 0.5, weight 1 and a tick of 0.1 s, the next speed is 1050.
    if (m_target_speed <= m_speed)
        m_speed = m_target_speed;
    else
        m_speed = std::min(m_target_speed, m_speed * (1 + TRIWeight() * m_acceleration * seconds));
    m_speed = std::min(std::max(m_speed, kBaseSpeed), m_max_speed);
    SetForwardSpeed(m_speed);
}

void icLDSDrive::SimulateInhibited(float seconds) {
    m_timer -= seconds;
    if (m_timer >= 0)
        return;
    m_state = Off;
    // Must be cleared, or ScrambleStrength would read the next warm-up's timer as a scramble.
    m_inhibition_length = 0;
    // The scramble kept the sim from being culled; give that back unless the sim was kept before.
    FiSim* sim = Sim();
    if (sim && !(m_drive_flags & KeptBeforeScramble))
        sim->ClearSimFlag(FiSim::kKeepWhenUninteresting);
    m_drive_flags &= ~KeptBeforeScramble;
}

bool icLDSDrive::ApplyInhibitRegions() {
    const icShip* ship = Ship();
    const auto* craft = ship ? ship : FCast<iiThrusterSim>(Sim());
    if (!craft || !craft->IsLDSInhibited() || (m_drive_flags & IgnoresInhibitRegions) || !IsRunningOrWarmingUp())
        return false;
    // Goes to Off, not Inhibited: no timer has to run out before the drive may warm up again.
    m_state = Off;
    BreakShipOutOfLDS();
    m_fraction_to_catch_up = 0;
    if (iiPilot* pilot = Pilot())
        pilot->OnLDSDriveInhibition();
    return true;
}

void icLDSDrive::UpdateAvatar(bool inhibited) {
    if (!Avatar())
        return;
    const float value = inhibited ? kChannelInhibited : IsRunningOrWarmingUp() ? kChannelRunning : 0;
    Avatar()->SetChannelValue(m_running_channel, value);
}

void icLDSDrive::Rumble(bool want) const {
    const icFFEffects* effects = icFFEffects::Instance();
    FcForceFeedback* effect = effects ? effects->Effect(icFFEffects::LDS) : nullptr;
    if (!effect || !Pilot() || !IsPlayer(true))
        return;
    // Below the base speed there is nothing to feel.
    const float excess = std::max(0.0f, m_target_speed - kBaseSpeed);
    // The fourth root flattens the rumble at high speed: a target of 1016 m/s gives 0.05 * 2 =
    // 0.1, and 11000 m/s gives 0.05 * 10 = 0.5, the cap.
    const float magnitude = want ? std::min(kMaxRumble, kRumbleScale * std::sqrt(std::sqrt(excess))) : 0;
    effect->Play(FcForceFeedback::kWithMagnitude, magnitude, {});
}

// Stops the sim's turning and leaves it at the base speed along its nose, whatever its speed was.
// Callers set the state to Off themselves.
void icLDSDrive::BreakShipOutOfLDS() {
    if (FiSim* sim = Sim())
        sim->SetAngularVelocity({});
    SetForwardSpeed(kBaseSpeed);
    if (iiPilot* pilot = Pilot())
        pilot->ClearLDSFlag();
    CueDirector(icDirector::EV_ARRIVE);
}

void icLDSDrive::Scramble(float seconds) {
    FiSim* sim = Sim();
    // Only a running drive has its motion cut; a scramble during warm-up leaves the velocity as it
    // is.
    if (m_state == Running) {
        if (sim)
            sim->SetAngularVelocity({});
        if (icPlayerPilot* player = icPlayerPilot::Instance(); player && Pilot() == player)
            player->Reset(true);
        SetForwardSpeed(kBaseSpeed);
    }
    // Only the first scramble of a run sees whether the sim was kept before; later ones see its own mark.
    if (m_state != Inhibited) {
        const bool kept = sim && sim->IsSimFlagSet(FiSim::kKeepWhenUninteresting);
        if (kept)
            m_drive_flags |= KeptBeforeScramble;
        else
            m_drive_flags &= ~KeptBeforeScramble;
    }
    m_state = Inhibited;
    // A new scramble replaces the time left, even with a shorter one, and puts the strength back
    // to 1.
    m_timer = m_inhibition_length = seconds;
    if (sim)
        sim->SetSimFlag(FiSim::kKeepWhenUninteresting);
    if (iiPilot* pilot = Pilot())
        pilot->OnLDSDriveScrambled();
}

void icLDSDrive::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    nSystemDisplay::Text(font, cursor,
                         m_state == Off
                             ? FcString("Off")
                             : FcString::Formatted("%s: Speed = %.3g", m_state_names[m_state], double(m_speed)));
}
