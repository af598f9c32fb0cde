/*
 * Pairs two docking ports, joins their sims as parent and child, and parts them again. Reserve
 * links the ports, then TryToDock joins them once they are close and aligned, or Dock does so
 * without that test; Free undoes a reservation or a docking. Each port holds a pointer to its
 * partner and its own docked and locked flags, so changes have to reach both sides. The steps that
 * notify the sims read the partner pointer, so they run before it is cleared.
 */
#include "game/sims/systems/DockPort.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/graphics/scene/SceneNode.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "game/career/Log.h"
#include "game/presentation/director/Director.h"
#include "game/sims/base/ThrusterSim.h"
#include "game/sims/systems/SystemDisplay.h"

ZELK_REGISTER(icDockPort, Property("type_flags", &icDockPort::m_type_flags));

const char* const icDockPort::m_dock_channel = "dock";
const char* const icDockPort::m_undock_channel = "undock";

namespace {

/// The user message that tells the server a client's sim has docked.
constexpr uint32_t kDockedMessage = 204;
/// Turns one port to face the other.
const FcUnitQuaternion kHalfTurnAboutY{0, 0, 1, 0};

// Both answers are three characters wide, which keeps the debug line from shifting.
const char* YesNo(bool value) {
    return value ? "Yes" : "No ";
}

}  // namespace

icDockPort::icDockPort() {
    SetType(TRI_None);
    SetPriority(0);
    Flags().Set(NotSubTarget);
}

// Only the settings are copied. A copied partner pointer would name a port that does not point
// back.
icDockPort::icDockPort(const icDockPort& other) : iiShipSystem(other), m_type_flags(other.m_type_flags) {}

// The partner is told while its pointer still leads here, because OnFree reads the sims through
// it; only then is it cleared, so that it does not dangle.
icDockPort::~icDockPort() {
    if (icDockPort* partner = std::exchange(m_p_partner, nullptr)) {
        partner->OnFree(false);
        partner->m_p_partner = nullptr;
        partner->m_docked = false;
    }
}

std::unique_ptr<FcObject> icDockPort::Clone() const {
    return std::make_unique<icDockPort>(*this);
}

// PulseChannel later drives these two channels, so they are added at rest as soon as the avatar is
// loaded.
bool icDockPort::Load(const FcINIFile& file) {
    if (!iiShipSystem::Load(file))
        return false;
    if (Avatar()) {
        Avatar()->AddChannel(m_dock_channel, 0);
        Avatar()->AddChannel(m_undock_channel, 0);
    }
    return true;
}

void icDockPort::Simulate(float seconds) {
    SetUsage(0);
    iiShipSystem::Simulate(seconds);
}

iiSim* icDockPort::OwnerSim() const {
    return FCast<iiSim>(Sim());
}

// The flags are tested only for being non-zero and are not compared: ports with 1 and 2 go
// together, and a port with 0 goes with none.
bool icDockPort::IsCompatibleWith(const icDockPort* other) const {
    return other && m_type_flags != 0 && other->m_type_flags != 0;
}

// Both ends are linked or neither is. A refusal is silent, so the caller must look at the port to
// learn whether it was reserved.
void icDockPort::Reserve(icDockPort* other) {
    if (!other || other == this || !IsFree() || !other->IsFree())
        return;
    m_p_partner = other;
    other->m_p_partner = this;
    m_docked = false;
}

// Skips the tests of distance and alignment, but still needs a partner reserved beforehand.
bool icDockPort::Dock() {
    if (m_docked)
        return true;
    if (IsFree())
        return false;
    OnDock();
    m_p_partner->OnDock();
    return true;
}

// Fast or turning sims get more slack, since they can pass the exact spot between ticks. Turning
// at pi/2 adds half of kTurningTolerance. Half of kToleranceSpeed gives an eighth of
// kMovingTolerance, because the share is cubed. The larger of the two results counts, not their
// sum.
float icDockPort::Tolerance() const {
    const FiSim* sim = Sim();
    if (!sim)
        return kRestTolerance;
    float tolerance = kRestTolerance;
    const float turning = sim->AngularVelocity().Length();
    if (turning >= kStillSpeed)
        tolerance = kRestTolerance +
                    kTurningTolerance * std::min(turning, std::numbers::pi_v<float>) / std::numbers::pi_v<float>;
    const float speed = sim->Velocity().Length();
    if (speed >= kStillSpeed) {
        const float share = std::min(speed, kToleranceSpeed) / kToleranceSpeed;
        tolerance = std::max(tolerance, kMovingTolerance * share * share * share);
    }
    return tolerance;
}

// Ports that face each other squarely score (1 + 1 + 1) / 3 = 1, also when one is rolled by half a
// turn. A quarter roll zeroes x and y and leaves 1/3, the same as two ports pointing the same way.
float icDockPort::Alignment() const {
    if (!m_p_partner)
        return 0;
    const FcUnitQuaternion own = WorldOrientation();
    const FcUnitQuaternion theirs = m_p_partner->WorldOrientation();
    // The forward axes must face each other; the others may lie either way.
    const float x = FDotProduct(own.Rotate(FcVector::AxisX()), theirs.Rotate(FcVector::AxisX()));
    const float y = FDotProduct(own.Rotate(FcVector::AxisY()), theirs.Rotate(FcVector::AxisY()));
    const float z = FDotProduct(own.Rotate(FcVector::AxisZ()), theirs.Rotate(FcVector::AxisZ()));
    return (std::fabs(x) + std::fabs(y) - z) / 3;
}

bool icDockPort::TryToDock() {
    if (m_docked)
        return true;
    if (IsFree())
        return false;
    const FcVector offset(FPositionSubtract(WorldPosition(), m_p_partner->WorldPosition()));
    if (offset.Length() > Tolerance() || Alignment() < kAlignment)
        return false;
    icDockPort& partner = *m_p_partner;
    OnDock();
    partner.OnDock();
    PulseChannel(*this, m_dock_channel);
    PulseChannel(partner, m_dock_channel);
    return true;
}

// Runs on both ports in turn, and just one of them does the joining. The flag is set first because
// the second call reads it: with equal priorities the first port attaches the other sim, and the
// second finds its partner docked and stops. With unequal ones the port of the higher priority
// does it, whichever is called first.
void icDockPort::OnDock() {
    m_docked = true;
    iiSim* own = OwnerSim();
    iiSim* other = m_p_partner ? m_p_partner->OwnerSim() : nullptr;
    if (!own || !other)
        return;
    // With equal priorities the port that docks first makes its sim the parent.
    if (own->DockingPriority() == other->DockingPriority() && m_p_partner->m_docked)
        return;
    if (other->DockingPriority() > own->DockingPriority())
        return;
    AttachPartnerSim();
    own->OnDock(other);
    other->OnDock(own);
    ReportDocking();
}

// Places the child so that its port lies on this one, facing it. With unrotated ports at z = 10
// here and z = 5 on the child, the half turn takes the child's port to -5, so the child is put at
// 10 + 5 = 15 and its port lands on 10.
void icDockPort::AttachPartnerSim() {
    iiSim* own = OwnerSim();
    iiSim* other = m_p_partner->OwnerSim();
    const FcUnitQuaternion orientation = Orientation() * kHalfTurnAboutY * FInverse(m_p_partner->Orientation());
    const FcVector position = Position() - orientation.Rotate(m_p_partner->Position());
    own->AttachChild(other, position, orientation);
}

// Relies on OnDock having checked both sims for null. The owned sim is named first, and if both
// are owned only one message is sent.
void icDockPort::ReportDocking() const {
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    FcClient* client = FcClient::Instance();
    const iiSim* own = OwnerSim();
    const iiSim* other = m_p_partner->OwnerSim();
    if (!device || !device->IsInSession() || !client)
        return;
    if (own->NetRole() == FiSim::eNetRole::Owned)
        client->AddUserMessage(kDockedMessage, own->RemoteID(), other->RemoteID(), other->Name());
    else if (other->NetRole() == FiSim::eNetRole::Owned)
        client->AddUserMessage(kDockedMessage, other->RemoteID(), own->RemoteID(), own->Name());
}

// Reads who is whose parent, so it must be called before Free detaches the child.
void icDockPort::CueUndocking(const icDockPort& partner) const {
    icDirector* director = icDirector::Instance();
    const iiSim* own = OwnerSim();
    const iiSim* other = partner.OwnerSim();
    if (!director || !own || !other)
        return;
    // The director wants the one that leaves first and the one left behind second.
    const bool own_leaves = own->Parent() == other;
    director->Cue(icDirector::EV_UNDOCK, own_leaves ? *own : *other, own_leaves ? other : own);
}

// A lock refuses the request, and only a player who is actually docked is told so. The partner is
// kept in a local because the member is cleared halfway, while the other port still needs its
// OnFree. The child is detached last, since the cue and the launch both look at the parent link.
void icDockPort::Free(bool no_launch) {
    icLog* log = icLog::Instance();
    if (m_locked && m_docked && m_p_partner && log && IsPlayer(true))
        log->LogEvent(icLog::E_DockportNotReady);
    if (m_locked)
        return;
    icDockPort* partner = m_p_partner;
    if (m_docked && partner)
        CueUndocking(*partner);
    OnFree(no_launch);
    m_p_partner = nullptr;
    m_docked = false;
    if (!partner)
        return;
    partner->OnFree(no_launch);
    partner->m_p_partner = nullptr;
    partner->m_docked = false;
    FiSim* own = Sim();
    FiSim* other = partner->Sim();
    if (own && other && other->Parent() == own) {
        own->DetachChild(other);
        // TurnToLeave compares the child's orientation with a direction in the world, so it
        // follows the detaching.
        if (!no_launch)
            TurnToLeave(*other);
    } else if (own && other && own->Parent() == other) {
        other->DetachChild(own);
        if (!no_launch)
            partner->TurnToLeave(*own);
    }
}

// Called for both ports, but only the one whose sim is the parent launches the other. A pair that
// was merely reserved is notified too, without the undocking pulse.
void icDockPort::OnFree(bool no_launch) {
    iiSim* own = OwnerSim();
    iiSim* other = m_p_partner ? m_p_partner->OwnerSim() : nullptr;
    if (!own || !other)
        return;
    icLog* log = icLog::Instance();
    if (log && IsPlayer(true))
        log->LogEvent(icLog::E_Undocking);
    if (other->Parent() == own && !no_launch)
        Launch(*other);
    own->OnFree(other);
    if (m_docked)
        PulseChannel(*this, m_undock_channel);
}

void icDockPort::Launch(iiSim& child) const {
    // The child leaves as fast as its thrusters would take it over a few of its own lengths.
    float acceleration = 0;
    if (auto* craft = FCast<iiThrusterSim>(&child)) {
        const FcVector& maximum = craft->Acceleration();
        acceleration = std::max({maximum.x, maximum.y, maximum.z});
    }
    // The speed follows from v = sqrt(2as): an acceleration of 10 over a run of 20 gives 20,
    // before clamping. A child without thrusters has an acceleration of 0 and leaves at
    // kMinLaunchSpeed.
    const float run = kLaunchRunRadii * child.BoundsRadius();
    const float speed = std::clamp(std::sqrt(std::max(0.0f, 2 * acceleration * run)), kMinLaunchSpeed, kMaxLaunchSpeed);
    child.SetVelocity(Sim()->Velocity() + WorldOrientation().Rotate(FcVector::AxisZ()) * speed);
}

void icDockPort::TurnToLeave(FiSim& child) const {
    // A ship clamps on nose first, so it would leave backwards, facing the station it is pushed away from, and
    // any thrust would take it straight back into the bay. Turned about its middle, it stays clear of the port.
    const FcVector out = WorldOrientation().Rotate(FcVector::AxisZ());
    // A negative product means the nose points back into the port. Multiplying on the right turns
    // the child about its own Y axis, so its up direction is kept.
    if (FDotProduct(child.Orientation().Rotate(FcVector::AxisZ()), out) < 0)
        child.SetOrientation(child.Orientation() * kHalfTurnAboutY);
}

// The partner gets the same flag, so that Free is refused from either end. A partner reserved
// later does not inherit it.
bool icDockPort::SetLocked(bool lock) {
    m_locked = lock;
    if (m_p_partner)
        m_p_partner->m_locked = lock;
    return true;
}

// The avatar is placed relative to the graphics focus, and Prepare runs while the channel is at 1.
// Setting it back to 0 afterwards makes this a single pulse and lets the next docking trigger it
// again.
void icDockPort::PulseChannel(icDockPort& port, const char* channel) {
    const FiSim* sim = port.Sim();
    FiSceneNode* avatar = port.Avatar();
    const FcWorld* world = sim ? sim->World() : nullptr;
    if (!world || !avatar)
        return;
    const FcVector offset(FPositionSubtract(port.WorldPosition(), world->GraphicsFocus()));
    if (offset.Length() > kPulseRange)
        return;
    avatar->SetPosition(offset);
    avatar->SetChannelValue(channel, 1);
    avatar->Prepare();
    avatar->SetChannelValue(channel, 0);
}

void icDockPort::DebugDisplay(FcFont* font, FcPoint<float>& cursor) {
    iiShipSystem::DebugDisplay(font, cursor);
    const char* priority = "N/A";
    // "Yes" means that this port's sim is the parent of the pair.
    if (m_docked && m_p_partner && Sim())
        priority = m_p_partner->Sim() && m_p_partner->Sim()->Parent() == Sim() ? "Yes" : "No";
    nSystemDisplay::Text(font, cursor,
                         FcString::Formatted("Reserved: %s Docked: %s Priority: %s Locked: %s", YesNo(IsReserved()),
                                             YesNo(m_docked), priority, YesNo(m_locked)));
}
