/*
 * Carries sims to a distant destination, each jump being a small state machine stepped once a
 * frame. RegisterJump queues a jump, PerformJumps steps it through AdvanceJump, and MakeEffect
 * picks its route: into the tunnel, leaving, entering, or no effect. These routes meet in
 * DoCapsuleJump, which does the actual move, and finish in EndJump; a jump that has lost its sim
 * or destination goes through DropJump instead. Jumps and spawn effects store object identifiers
 * and look them up again each frame, because a sim can be deleted between frames. Spawn effects
 * reuse the same avatar wrapping but move nothing.
 */
#include "game/world/cluster/CapsuleSpace.h"

#include <cmath>
#include <limits>

#include "engine/sim/body/Subsim.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "game/career/Log.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/CPU.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CapsuleEffectNode.h"
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "game/world/system/PlayerShip.h"

// Both bounds are static members, so a value set through these properties applies to each computed
// exit speed, not to one jump.
ZELK_REGISTER(icCapsuleSpace, StaticProperty("min_exit_speed", &m_min_exit_speed),
              StaticProperty("max_exit_speed", &m_max_exit_speed));

namespace {

/// A ship slower than this is pushed to it as its jump begins, so that it flies into the effect.
constexpr float kLeastEntrySpeed = 50;
// At or below this speed the direction of motion is not used, and the ship's nose gives the
// direction instead.
constexpr float kStill = 1;
/// The farthest random offset of an arrival from the destination.
constexpr float kMaxArrivalOffset = 375;
/// Nearer the camera than this, a jump's end is shown.
constexpr float kNearCamera = 100000;
// Seconds between the player losing the controls and the entry effect starting.
constexpr float kPlayerWait = 2;
// Seconds in the tunnel before the random share is added: a fraction of 0.5 gives 8 + 4 * 0.5 = 10
// seconds.
constexpr float kLeastTunnelTime = 8;
constexpr float kTunnelTimeSpread = 4;
/// A computed exit speed is one from which the sim stops within this distance.
constexpr float kStoppingDistance = 3000;
// Stands in for a sim without thrusters and is the floor for one with weak thrusters, so ExitSpeed
// never divides by a zero speed.
constexpr float kLeastAcceleration = 10;
/// The player's ship brakes with less than its full thrust.
constexpr float kPlayerBraking = 0.8f * 0.8f;
/// A big sim leaves at least fast enough to clear its own size in this long.
constexpr float kClearingTime = 2.5f;
// The longest a spawn effect may last; it ends sooner when the effect itself stops running.
constexpr float kSpawnSeconds = 7;
constexpr float kLeastSpawnSpeed = 50;

// Null when the object is gone or is not an iiSim. Callers rely on that to notice a sim deleted
// since the last frame.
iiSim* FindSim(uint32_t id) {
    return FCast<iiSim>(FcRegistry::Instance().FindInstance(id));
}

bool IsPlayerShip(const FiSim& sim) {
    return icPlayerShip::Is(&sim);
}

/// Gives a ship at least the least entry speed along the way it moves, or its nose when it is still.
FcVector PushToEntrySpeed(icShip& ship) {
    FcVector velocity = ship.Velocity();
    const float speed = velocity.Length();
    // With a least speed of 50, a ship at 20 is scaled by 2.5 and keeps its heading, one at 0.5
    // gets 50 along its nose, and one at 80 is left alone.
    if (speed < kLeastEntrySpeed) {
        velocity = speed <= kStill ? ship.OrientationMatrix().Row(2) * kLeastEntrySpeed
                                   : velocity * (kLeastEntrySpeed / speed);
        ship.SetVelocity(velocity);
    }
    return velocity;
}

// A sim outside the active world counts as infinitely far, so a destination in another star system
// never passes the near test in MakeEffect.
float CameraDistance(const FiSim& sim) {
    FcWorld* active = FcWorld::ActiveWorld();
    if (!active || sim.World() != active)
        return std::numeric_limits<float>::max();
    return FPositionSubtract(sim.Position(), active->GraphicsFocus()).Length();
}

/// The last second in the tunnel, which the director hears of.
constexpr float kTunnelEnding = 1;

/// Only the player's jump is told to the director in this way.
void CuePlayer(icDirector::eEvent event, const iiSim& sim) {
    if (icDirector* director = icDirector::Instance(); director && IsPlayerShip(sim))
        director->Cue(event, sim, nullptr);
}

// Unlike CuePlayer this tells the director of whichever sim is given; MakeEffect uses it for ships
// other than the player's.
void Cue(icDirector::eEvent event, const iiSim& sim) {
    if (icDirector* director = icDirector::Instance())
        director->Cue(event, sim, nullptr);
}

void LogJump(icLog::eEvent event, const iiSim& sim) {
    if (icLog* log = icLog::Instance())
        log->LogEvent(event, sim, 0);
}

// Does nothing when the avatar holds no blank. Callers step the effect first and then ask
// IsEffectRunning, so an effect that ends is noticed in the same frame.
void AdvanceEffect(FiSim& sim, float seconds) {
    if (icCapsuleEntryBlankAvatar* blank = icCapsuleEffectNode::FindBlank(sim.Avatar()))
        blank->Update(seconds);
}

bool IsEffectRunning(const FiSim& sim) {
    return icCapsuleEffectNode::IsRunning(sim.Avatar());
}

// Null without a cluster, which callers must test. EnterTunnel then leaves the player in its
// present world but still runs the wait.
icCapsuleSpaceSystem* CapsuleSpaceSystem() {
    const icCluster* cluster = icCluster::Instance();
    return cluster ? cluster->CapsuleSpaceSystem() : nullptr;
}

}  // namespace

icCapsuleSpace::~icCapsuleSpace() = default;

void icCapsuleSpace::RegisterJump(iiSim& sim, const iiSim& destination, float offset_x, float offset_y,
                                  float exit_speed, bool no_tunnel_wait) {
    // One sim has at most one jump. A second request changes where it arrives but keeps the state,
    // timer, offset and exit speed of the first, so a running effect is not restarted.
    for (sJump& jump : m_jumps) {
        if (jump.sim == sim.ID()) {
            jump.destination = destination.ID();
            return;
        }
    }
    sJump jump{
        .sim = sim.ID(), .destination = destination.ID(), .exit_speed = exit_speed, .no_tunnel_wait = no_tunnel_wait};
    // One fraction scales both axes, so the direction stays and only the distance varies. A
    // direction of (0.6, 0.8) with a fraction of 0.5 gives a distance of 187.5 and an offset of
    // (112.5, 150, 0).
    const float t = FnRandom::Fraction();
    const float distance = t * kMaxArrivalOffset;
    jump.offset = {offset_x * distance, offset_y * distance, 0};
    if (icShip* ship = FCast<icShip>(&sim)) {
        // Drift and no spin keep the ship on a straight line into the effect. The velocity is
        // stored because AdvanceJump sets it again each frame while the effect plays; a sim that
        // is not a ship keeps the default from sJump.
        ship->EnableDrift(true);
        ship->SetAngularVelocity({});
        jump.velocity = PushToEntrySpeed(*ship);
    }
    TrackPlayerTarget(sim, destination);
    m_jumps.Add(jump);
}

void icCapsuleSpace::RegisterJump(iiSim& sim, const iiSim& destination, bool random_offset, float exit_speed) {
    float x = 0, y = 0;
    if (random_offset) {
        x = FnRandom::Fraction() - 0.5f;
        y = FnRandom::Fraction() - 0.5f;
        if (std::fabs(x) < kTolerance)
            x += 0.0001f;
        // Reduces the pair to a direction of length one, since the other overload applies the
        // distance. For example 0.3 and -0.4 have length 0.5 and become 0.6 and -0.8. Without a
        // random offset both stay 0 and the arrival is not shifted sideways.
        const float length = std::sqrt(x * x + y * y);
        if (length >= kTolerance) {
            x /= length;
            y /= length;
        }
    }
    RegisterJump(sim, destination, x, y, exit_speed, false);
}

void icCapsuleSpace::RegisterJump(iiSim& sim, const iiSim& destination) {
    RegisterJump(sim, destination, 0, 0, 0, false);
}

// Acts only if the player's ship runs the jump tracker program and the jumping sim is the contact
// now targeted; otherwise the jump goes unrecorded.
void icCapsuleSpace::TrackPlayerTarget(iiSim& sim, const iiSim& destination) {
    const icShip* player = FCast<icShip>(icPlayerShip::Get());
    const icPlayerContactList* contacts = icPlayerContactList::Instance();
    if (!player || !contacts || !player->HasProgram(icCPU::P_JumpTracker))
        return;
    const icContact* target = contacts->Target();
    if (!target || target->sim != sim.ID())
        return;
    if (icCPU* cpu = player->CPU()) {
        cpu->SetJumpTrackerSim(sim.ID());
        cpu->SetJumpTrackerDestination(destination.ID());
    }
    if (icLog* log = icLog::Instance())
        log->LogEventWithWorld(icLog::E_HyperSpaceTracker, destination, 0);
    sim.SetSimFlag(FiSim::kKeepWhenUninteresting);
}

// True from registration until EndJump removes the entry, so it covers the wait before the effect
// as well. Null answers false.
bool icCapsuleSpace::IsJumping(const iiSim* sim) const {
    if (!sim)
        return false;
    for (const sJump& jump : m_jumps) {
        if (jump.sim == sim->ID())
            return true;
    }
    return false;
}

// True only while the sim has an entry in the spawn effects; an ordinary jump does not count.
bool icCapsuleSpace::IsRespawning(const iiSim* sim) const {
    if (!sim)
        return false;
    for (const sSpawnEffect& effect : m_spawn_effects) {
        if (effect.sim == sim->ID())
            return true;
    }
    return false;
}

void icCapsuleSpace::PerformJumps() {
    const float seconds = FnTimeWin32::GameDeltaTimeSeconds();
    // A jump may run scripts and delete sims, or end other jumps: hold an index.
    for (uint32_t i = 0; i < m_jumps.Count();) {
        // The index stays put when a jump ends, because the last jump has moved into its slot and
        // still needs its step this frame.
        if (AdvanceJump(i, seconds))
            ++i;
    }
    AdvanceSpawnEffects(seconds);
}

// Takes one step of one jump. The timer is reduced before the state is looked at, so a timer set
// to 0 in one frame is below 0 in the next, provided time has passed.
bool icCapsuleSpace::AdvanceJump(uint32_t index, float seconds) {
    iiSim* sim = FindSim(m_jumps[index].sim);
    iiSim* destination = FindSim(m_jumps[index].destination);
    // Set before any effect is stepped, since OnEffectEnter and OnEffectExit are given no sim and
    // read this one. It becomes null when the sim is gone.
    m_p_current_sim = sim;
    if (!sim || !destination) {
        DropJump(index, sim);
        return false;
    }
    sJump& jump = m_jumps[index];
    jump.timer -= seconds;
    bool finished = false;
    switch (jump.state) {
        // MakeEffect leaves the state unchanged while there is no player ship, so the jump stays
        // here and tries again next frame.
        case eState::NoEffect:
            MakeEffect(jump, *sim, *destination);
            if (jump.state == eState::NoEffect)
                FDebugTraceEngine(kTraceDetail, "Jumping sim \"%s\" stuck in state NoEffect\n", sim->Name().CString());
            break;
        case eState::WaitingForEffect:
            if (jump.timer < 0) {
                FullEffect(jump, *sim, *destination);
                if (jump.state == eState::WaitingForEffect)
                    FDebugTraceEngine(kTraceDetail, "Jumping sim \"%s\" stuck in state WaitingForEffect\n",
                                      sim->Name().CString());
            }
            break;
        case eState::Leaving:
            // Set again each frame so that nothing else can slow or turn the sim before the effect
            // has closed over it.
            sim->SetVelocity(jump.velocity);
            AdvanceEffect(*sim, seconds);
            if (!IsEffectRunning(*sim)) {
                // The move comes only after the effect has ended, so the sim is not seen to vanish
                // early. There is no exit effect on this route, and the jump ends at once.
                DoCapsuleJump(*sim, *destination, jump);
                DetachEffect(*sim);
                finished = true;
            }
            break;
        case eState::Entering:
            AdvanceEffect(*sim, seconds);
            if (!IsEffectRunning(*sim)) {
                DetachEffect(*sim);
                finished = true;
            }
            break;
        case eState::IntoTunnel:
            sim->SetVelocity(jump.velocity);
            AdvanceEffect(*sim, seconds);
            if (!IsEffectRunning(*sim))
                EnterTunnel(jump, *sim);
            break;
        // A sim other than the player's has a timer of 0 here and leaves on its first step in this
        // state.
        case eState::InTunnel: LeaveTunnel(jump, *sim, *destination); break;
        case eState::Emerging:
            AdvanceEffect(*sim, seconds);
            if (!IsEffectRunning(*sim)) {
                DetachEffect(*sim);
                // Restarts the countdown so that Finishing ends on a later frame, when the timer
                // has dropped below 0.
                jump.timer = 0;
                jump.state = eState::Finishing;
            }
            break;
        case eState::Finishing:
            // Also reached from NoEffect, where the sim has been moved already and only the
            // clean-up in EndJump is left.
            if (jump.timer < 0) {
                if (IsPlayerShip(*sim))
                    GiveControlsBack();
                finished = true;
            }
            break;
    }
    if (!finished)
        return true;
    EndJump(index, sim);
    return false;
}

void icCapsuleSpace::EnterTunnel(sJump& jump, iiSim& sim) {
    jump.state = eState::InTunnel;
    icCapsuleEffectNode::SetState(sim.Avatar(), icCapsuleEffectNode::Finished);
    const bool player = IsPlayerShip(sim);
    icCapsuleSpaceSystem* space = CapsuleSpaceSystem();
    if (player && space && sim.World()) {
        // The old world is kept in a local because the sim is about to be removed from it. It is
        // also recorded in capsule space, where DropJump finds it if the jump is cut short.
        FcWorld* left = sim.World();
        space->SetNonPlayerWorld(left);
        left->RemoveSim(&sim);
        space->AddSim(&sim);
        SendShipDownTunnel(&sim);
    }
    // Only a player who has not asked to skip the wait gets a time in the tunnel; a timer of 0
    // lets LeaveTunnel go ahead on the next step.
    jump.timer = player && !jump.no_tunnel_wait ? kLeastTunnelTime + kTunnelTimeSpread * FnRandom::Fraction() : 0;
}

void icCapsuleSpace::LeaveTunnel(sJump& jump, iiSim& sim, iiSim& destination) {
    CuePlayer(icDirector::EV_CAPSULE_TRAVEL, sim);
    const bool player = IsPlayerShip(sim);
    // The player stays until the timer runs out, and the exit cue is repeated each frame of the
    // last second. Others fall through to the move at once.
    if (player && jump.timer > 0) {
        if (jump.timer <= kTunnelEnding)
            CuePlayer(icDirector::EV_CAPSULE_EXIT, sim);
        return;
    }
    if (player && destination.World())
        destination.World()->AddSim(&sim);
    DoCapsuleJump(sim, destination, jump);
    OnEffectExit();
    jump.state = eState::Emerging;
    icCapsuleEffectNode::SetState(sim.Avatar(), icCapsuleEffectNode::Emerging);
}

// Undoes for a ship what the jump switched on: drift goes off and collisions come back. The sim
// may be null, in which case only the entry is removed. References into the array must not be used
// after this call.
void icCapsuleSpace::EndJump(uint32_t index, iiSim* sim) {
    if (icShip* ship = FCast<icShip>(sim)) {
        ship->EnableDrift(false);
        SetCollisionFlag(*ship, true);
    }
    m_jumps.Remove(index);
}

void icCapsuleSpace::DropJump(uint32_t index, iiSim* sim) {
    // A jump cut short still hands the controls back, takes the effect off a sim that is left, and brings a player
    // stranded in the tunnel back to the world it left.
    const sJump jump = m_jumps[index];
    if (sim) {
        if (jump.state != eState::NoEffect)
            DetachEffect(*sim);
        // The world test picks out a player that really entered the tunnel. One whose jump is
        // dropped earlier is still in its own world and is not moved.
        icCapsuleSpaceSystem* space = CapsuleSpaceSystem();
        if (IsPlayerShip(*sim) && space && sim->World() == space && space->NonPlayerWorld()) {
            space->RemoveSim(sim);
            space->NonPlayerWorld()->AddSim(sim);
        }
        if (IsPlayerShip(*sim))
            GiveControlsBack();
    } else if (jump.state != eState::NoEffect) {
        GiveControlsBack();
    }
    EndJump(index, sim);
}

// Chooses the route once per jump. The player waits first and then gets the full effect, whatever
// the distances. For others the camera decides: with the ship 60000 away and the destination
// 250000 away, only the ship is near, so the leaving effect plays.
void icCapsuleSpace::MakeEffect(sJump& jump, iiSim& sim, iiSim& destination) {
    if (!icPlayerShip::Get())
        return;
    if (IsPlayerShip(sim)) {
        jump.state = eState::WaitingForEffect;
        jump.timer = kPlayerWait;
        // The controls are taken away: the yoke's demands go, its flags stay.
        if (icPlayerPilot* pilot = icPlayerPilot::Instance()) {
            pilot->ResetYoke();
            pilot->DisableInput(true);
        }
        m_input_disabled = true;
        CuePlayer(icDirector::EV_CAPSULE_ENTER, sim);
        return;
    }
    jump.timer = 0;
    const bool sim_near = CameraDistance(sim) < kNearCamera;
    const bool destination_near = CameraDistance(destination) < kNearCamera;
    if (sim_near && destination_near) {
        FullEffect(jump, sim, destination);
        LogJump(icLog::E_VesselJumpedIn, sim);
        Cue(icDirector::EV_DEPART, sim);
    } else if (destination_near) {
        EnteringSystemEffect(jump, sim, destination);
        LogJump(icLog::E_VesselJumpedIn, sim);
        Cue(icDirector::EV_ARRIVE, sim);
    } else if (sim_near) {
        LeavingSystemEffect(jump, sim, destination);
        LogJump(icLog::E_VesselJumpedOut, sim);
        Cue(icDirector::EV_DEPART, sim);
    } else {
        NoEffect(jump, sim, destination);
    }
}

void icCapsuleSpace::FullEffect(sJump& jump, iiSim& sim, iiSim&) {
    AttachEffect(sim);
    jump.state = eState::IntoTunnel;
}

void icCapsuleSpace::LeavingSystemEffect(sJump& jump, iiSim& sim, iiSim&) {
    AttachEffect(sim);
    jump.state = eState::Leaving;
}

// The move comes first so that the effect opens at the destination. The effect state can only be
// set after AttachEffect, because it belongs to the wrapped avatar.
void icCapsuleSpace::EnteringSystemEffect(sJump& jump, iiSim& sim, iiSim& destination) {
    DoCapsuleJump(sim, destination, jump);
    AttachEffect(sim);
    icCapsuleEffectNode::SetState(sim.Avatar(), icCapsuleEffectNode::Emerging);
    jump.state = eState::Entering;
}

void icCapsuleSpace::NoEffect(sJump& jump, iiSim& sim, iiSim& destination) {
    DoCapsuleJump(sim, destination, jump);
    jump.state = eState::Finishing;
}

// Motion and orientation are reset so that the ship flies straight along z. Its strong children
// have their own velocity, spin and orientation cleared too.
void icCapsuleSpace::SendShipDownTunnel(iiSim* sim) {
    if (!sim)
        return;
    sim->SetVelocity({0, 0, icCapsuleSpaceSystem::kTunnelSpeed});
    sim->SetAngularVelocity({});
    sim->SetOrientation({});
    for (FiSim* child : sim->StrongChildren()) {
        child->SetVelocity({});
        child->SetAngularVelocity({});
        child->SetOrientation({});
    }
}

float icCapsuleSpace::ExitSpeed(const iiSim& sim, const sJump& jump) {
    // An explicit speed is used as it is, without the bounds applied to a computed one.
    if (jump.exit_speed != 0)
        return jump.exit_speed;
    float acceleration = kLeastAcceleration;
    if (const iiThrusterSim* thruster = FCast<iiThrusterSim>(&sim)) {
        acceleration = const_cast<iiThrusterSim*>(thruster)->MaxPositiveAcceleration().z;
        if (IsPlayerShip(sim))
            acceleration *= kPlayerBraking;
        acceleration = std::max(acceleration, kLeastAcceleration);
    }
    // From v squared = 2ad: an acceleration of 100 over 3000 gives about 775. The player's is
    // first cut to 64, which gives about 620.
    float speed = std::sqrt(2 * acceleration * kStoppingDistance);
    const float radius = std::max(sim.Radius(), 1.0f);
    // A sim of radius 5000 at 775 would need about 6.5 seconds to cover its radius, so its speed
    // rises to 5000 / 2.5 = 2000. The clamp comes last and can still lower that.
    if (radius / speed >= kClearingTime)
        speed = radius / kClearingTime;
    return std::clamp(speed, m_min_exit_speed, m_max_exit_speed);
}

// Places the sim at the destination: world first, then orientation, velocity and position. The
// velocity follows the sim's new nose, so the orientation must be set before it, and the step back
// at the end needs the velocity.
void icCapsuleSpace::DoCapsuleJump(iiSim& sim, iiSim& destination, const sJump& jump) {
    sim.SetSimFlag(FiSim::kNoSafePlacement);
    if (sim.World() != destination.World()) {
        if (sim.World())
            sim.World()->RemoveSim(&sim);
        if (destination.World())
            destination.World()->AddSim(&sim);
    }
    if (icShip* ship = FCast<icShip>(&sim)) {
        ship->EnableDrift(true);
        ship->SetAngularVelocity({});
    }
    const FcMatrix3x3& axes = destination.OrientationMatrix();
    FcDoubleVector position = destination.Position();
    // Turns the offset from the destination's axes into world axes, one row at a time. The sum is
    // kept in doubles because positions are.
    for (size_t row = 0; row < 3; ++row) {
        const FcVector axis = axes.Row(row);
        const double along = row == 0 ? jump.offset.x : row == 1 ? jump.offset.y : jump.offset.z;
        position += FcDoubleVector(axis.x, axis.y, axis.z) * along;
    }
    sim.SetOrientation(destination.Orientation());
    const FcVector velocity = sim.OrientationMatrix().Row(2) * ExitSpeed(sim, jump);
    sim.SetVelocity(velocity);
    // The sim starts one radius behind the exit point.
    const float length = velocity.Length();
    if (length >= kTolerance) {
        const FcVector back = velocity * (sim.Radius() / length);
        position -= FcDoubleVector(back.x, back.y, back.z);
    }
    sim.SetPosition(position);
}

// Wraps the avatars of the sim, its strong children and its subsims, then turns collisions off.
// DetachEffect takes the wrapping off but leaves collisions as they are; EndJump and
// AdvanceSpawnEffects restore them for ships.
void icCapsuleSpace::AttachEffect(iiSim& sim) {
    if (std::unique_ptr<icCapsuleEffectNode> root = icCapsuleEffectNode::WrapSim(sim))
        sim.AttachAvatar(std::move(root));
    for (FiSim* child : sim.StrongChildren()) {
        if (!FCast<iiSim>(child) || !child->Avatar())
            continue;
        // An avatar has one owner at a time: it is detached, handed to the wrapper, and the
        // wrapper is attached in its place.
        if (auto wrapped = icCapsuleEffectNode::Wrap(&sim, child->DetachAvatar(), nullptr))
            child->AttachAvatar(std::move(wrapped));
    }
    for (FcSubsim* subsim : sim.Subsims()) {
        if (!subsim->Avatar())
            continue;
        if (auto wrapped = icCapsuleEffectNode::Wrap(&sim, subsim->DetachAvatar(), subsim))
            subsim->AttachAvatar(std::move(wrapped));
    }
    SetCollisionFlag(sim, false);
}

void icCapsuleSpace::DetachEffect(iiSim& sim) {
    icCapsuleEffectNode::UnwrapSim(sim);
    for (FiSim* child : sim.StrongChildren()) {
        if (!child->Avatar())
            continue;
        if (auto avatar = icCapsuleEffectNode::Unwrap(child->DetachAvatar()))
            child->AttachAvatar(std::move(avatar));
    }
    for (FcSubsim* subsim : sim.Subsims()) {
        if (!subsim->Avatar())
            continue;
        if (auto avatar = icCapsuleEffectNode::Unwrap(subsim->DetachAvatar()))
            subsim->AttachAvatar(std::move(avatar));
    }
}

void icCapsuleSpace::SetCollisionFlag(FiSim& sim, bool collides) {
    if (collides)
        sim.ClearSimFlag(FiSim::kNoCollision);
    else
        sim.SetSimFlag(FiSim::kNoCollision);
    // Goes down through the whole tree of attached sims, so docked or mounted parts change with
    // their parent. Weakly parented children are passed over and keep their own flag.
    for (FiSim* child : sim.Children()) {
        if (!child->IsWeaklyParented() && child->Parent())
            SetCollisionFlag(*child, collides);
    }
}

// Shows only the emerging half of the effect where the sim already is. Drift and a least speed of
// 50 carry a ship out of it, worked out as in PushToEntrySpeed.
void icCapsuleSpace::AddSpawnEffect(iiSim& sim) {
    m_spawn_effects.Add({sim.ID(), kSpawnSeconds});
    AttachEffect(sim);
    icCapsuleEffectNode::SetState(sim.Avatar(), icCapsuleEffectNode::Emerging);
    if (icShip* ship = FCast<icShip>(&sim)) {
        ship->EnableDrift(true);
        ship->SetAngularVelocity({});
        const FcVector velocity = ship->Velocity();
        const float speed = velocity.Length();
        if (speed < kLeastSpawnSpeed)
            ship->SetVelocity(speed <= kStill ? ship->OrientationMatrix().Row(2) * kLeastSpawnSpeed
                                              : velocity * (kLeastSpawnSpeed / speed));
    }
}

void icCapsuleSpace::AdvanceSpawnEffects(float seconds) {
    for (uint32_t i = 0; i < m_spawn_effects.Count();) {
        iiSim* sim = FindSim(m_spawn_effects[i].sim);
        if (!sim) {
            m_spawn_effects.Remove(i);
            continue;
        }
        sSpawnEffect& effect = m_spawn_effects[i];
        effect.seconds_left -= seconds;
        // Whichever comes first ends it, the time limit or the effect. The index is not advanced
        // after a removal, so the entry now in that slot is handled next.
        if (effect.seconds_left <= 0 || !IsEffectRunning(*sim)) {
            DetachEffect(*sim);
            if (icShip* ship = FCast<icShip>(sim)) {
                SetCollisionFlag(*ship, true);
                ship->EnableDrift(false);
            }
            m_spawn_effects.Remove(i);
            continue;
        }
        AdvanceEffect(*sim, seconds);
        ++i;
    }
}

// Acts only if a jump took the controls, so input disabled for another reason is left alone. The
// flag is cleared first, which makes a second call do nothing. Input returns even in a cut-scene,
// where only the camera mode is kept.
void icCapsuleSpace::GiveControlsBack() {
    if (!m_input_disabled)
        return;
    m_input_disabled = false;
    // A cut-scene keeps the cameras it has.
    if (icDirector* director = icDirector::Instance(); director && director->Mode() != icDirector::MODE_CUTSCENE)
        director->ChangeMode(icDirector::MODE_PLAYER, false);
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(false);
}

bool icCapsuleSpace::OnEffectEnter() {
    if (!m_p_current_sim || !IsPlayerShip(*m_p_current_sim))
        return false;
    // The player's ship is through the blank: the director films the way into capsule space.
    CuePlayer(icDirector::EV_CAPSULE_TRAVEL, *m_p_current_sim);
    return true;
}

bool icCapsuleSpace::OnEffectExit() {
    return m_p_current_sim && IsPlayerShip(*m_p_current_sim);
}

// Affects only jumps already in the tunnel. With the timer at 0, the next AdvanceJump sends the
// player through the normal exit, so the move and the emerging effect still happen.
void icCapsuleSpace::Skip() {
    for (sJump& jump : m_jumps) {
        if (jump.state == eState::InTunnel)
            jump.timer = 0;
    }
}
