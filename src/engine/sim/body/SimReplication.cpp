// A sim's network packets, and its dealings with mementos.

#include <optional>

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/body/SimSession.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

// A sent value is recorded as sent without waiting for word that it arrived, so a change lost on
// the way is not noticed by comparison. The complete packet, one in every ten by the memento's
// count, makes up for that.
constexpr uint8_t kCompletePacketInterval = 10;
/// An update packet has a presence bit for each of its four groups.
constexpr uint32_t kEmptyUpdateBits = 4;

float GameTimeSeconds() {
    return static_cast<float>(FMillisecondsToSeconds<double>(FnTimeWin32::GameTime()));
}

/// The smallest change of a component that is worth sending.
template <typename T>
constexpr T kThreshold = std::is_same_v<T, double> ? T(1e-14) : T(1e-6);

template <typename T>
bool HasChanged(const FcGenericVector<T>& now, const FcGenericVector<T>& sent) {
    // The largest change of a single component decides, not the length of the change. For floats,
    // (0, 2e-6, 0) counts as a change and (5e-7, 5e-7, 5e-7) does not.
    const FcGenericVector<T> change = now - sent;
    return std::max({std::abs(change.x), std::abs(change.y), std::abs(change.z)}) >= kThreshold<T>;
}

// The comparison goes by component, so a quaternion and its negative count as different although
// they stand for the same rotation. That costs at most a group that need not have been sent.
bool HasChanged(const FcQuaternion& now, const FcQuaternion& sent) {
    return std::abs(now.w - sent.w) >= kThreshold<float> || HasChanged(now.VectorPart(), sent.VectorPart());
}

// Compares with the value last written, not with that of the last frame, so slow drift adds up
// until it is sent. If one float component grows by 4e-7 between packets, the first two
// differences, 4e-7 and 8e-7, are held back, and the third, 1.2e-6, goes out and becomes the new
// base.
template <typename Value>
void WriteGroup(FcBitArchive& archive, const Value& now, Value& sent, bool complete) {
    const bool present = complete || HasChanged(now, sent);
    archive.StoreBit(present);
    if (present) {
        // The archive writes from the record, so the record must be brought up to date first.
        sent = now;
        archive << sent;
    }
}

// Whether a value from a peer is one that a sim can take. A spin may be absurd, since contacts allow for that.

bool IsSound(const FcDoubleVector& position) {
    return FiSim::IsWithin(position, FiSim::kWorldRange);
}

// Finite is enough here. Velocities get their tighter limit in ReadVelocity.
bool IsSound(const FcVector& vector) {
    return FFinite(vector);
}

bool IsSound(const FcUnitQuaternion& orientation) {
    return FFinite(orientation);
}

bool IsSound(const FcMatrix3x3& matrix) {
    return std::ranges::all_of(matrix.elements, [](float element) { return std::isfinite(element); });
}

/// A value that is not sound fails the archive.
template <typename Value>
Value ReadSound(FcBitArchive& archive) {
    Value value;
    archive << value;
    if (!IsSound(value))
        archive.Fail();
    // An unsound value is still returned, so a caller must test HasFailed before it uses anything
    // that it has read. The packet readers below read all their values into locals and test once.
    return value;
}

/// The same for a velocity beyond any in play.
FcVector ReadVelocity(FcBitArchive& archive) {
    const auto velocity = ReadSound<FcVector>(archive);
    if (!FiSim::IsWithin(velocity, FiSim::kAbsurdSpeed))
        archive.Fail();
    return velocity;
}

// The counterpart of WriteGroup: a presence bit, then the value if the bit is set. Nullopt means
// that the peer left the group out, and the sim keeps what it has.
template <typename Value>
std::optional<Value> ReadGroup(FcBitArchive& archive, Value (*read)(FcBitArchive&) = ReadSound<Value>) {
    return archive.LoadBit() ? std::optional(read(archive)) : std::nullopt;
}

}  // namespace

std::unique_ptr<FiSimMemento> FiSim::CreateMemento() const {
    return nullptr;
}

void FiSim::UpdateMemento(FiSimMemento& memento) const {
    // The values are matched by position, so their order must follow that of the members of
    // sSnapshot.
    memento.m_snapshot = {m_position, m_orientation,      m_velocity, m_angular_velocity,
                          m_momentum, m_angular_momentum, m_mass,     m_moment_of_inertia};
    if (m_p_world)
        memento.SetTime(GameTimeSeconds());
}

void FiSim::RecallMemento(const FiSimMemento& memento) {
    const FiSimMemento::sSnapshot& snapshot = memento.Snapshot();
    m_position = snapshot.position;
    NotePlacementChange();
    m_orientation = snapshot.orientation;
    // Velocities and momenta are both in the snapshot and are copied as they are. SetVelocity
    // would work the momentum out from the mass that the sim has before the snapshot's own mass is
    // restored below.
    m_velocity = snapshot.velocity;
    m_angular_velocity = snapshot.angular_velocity;
    m_momentum = snapshot.momentum;
    m_angular_momentum = snapshot.angular_momentum;
    // These two go through their setters so that the inverses used by Integrate and ProcessContact
    // change with them.
    SetMass(snapshot.mass);
    SetMomentOfInertia(snapshot.moment_of_inertia);
}

// Finds where reports about this sim from the other machine are kept: with the server for a Proxy,
// with the client for the other roles that are not Local. The session flag is tested as well as
// the pointer, since a client object exists in single player too. Null means that there is nothing
// to steer by.
FiSimMemento* FiSim::IncomingMemento() const {
    const FtSimSession session = FtSimSession::Current();
    if (m_net_role == eNetRole::Proxy)
        return session.is_server && session.server ? session.server->MementoFromSim(ID()) : nullptr;
    if (m_net_role != eNetRole::Local)
        return session.is_client && session.client ? session.client->MementoFromSim(ID()) : nullptr;
    return nullptr;
}

// Integrate calls this after it has moved and spun the sim by its own motion, and normalises the
// orientation afterwards, so the interpolated one need not be of unit length. An Owned sim is not
// steered at all, and a Proxy only in position.
void FiSim::SteerTowardsPeer(float seconds) {
    FiSimMemento* memento = m_net_role == eNetRole::Owned ? nullptr : IncomingMemento();
    if (!memento)
        return;
    m_position = memento->InterpolatePosition(m_position, seconds);
    NotePlacementChange();
    if (m_net_role != eNetRole::Proxy)
        m_orientation = memento->InterpolateOrientation(m_orientation, seconds);
}

void FiSim::WriteCreatePacket(FcBitArchive& archive) {
    // The same operator serves for reading and writing, so it is handed a variable. The order of
    // the values must match ReadCreatePacket.
    FcString name = Name();
    archive << m_position << m_orientation << m_velocity << m_angular_velocity << name;
}

// Nothing touches the sim until the whole packet has been read and found sound, so a bad one
// leaves it as it was.
void FiSim::ReadCreatePacket(FcBitArchive& archive) {
    const auto position = ReadSound<FcDoubleVector>(archive);
    const auto orientation = ReadSound<FcUnitQuaternion>(archive);
    const auto velocity = ReadVelocity(archive);
    const auto angular_velocity = ReadSound<FcVector>(archive);
    FcString name;
    if ((archive << name).HasFailed())
        return;

    SetPosition(position);
    SetOrientation(orientation);
    SetVelocity(velocity);
    SetAngularVelocity(angular_velocity);
    SetName(name);
}

bool FiSim::IsCompletePacketNeeded(bool requested, const FiSimMemento& memento) const {
    // Counts of 0, 10 and 20 call for a complete packet, whether or not the caller asked for one.
    return requested || memento.m_packet_count % kCompletePacketInterval == 0;
}

void FiSim::UpdatePacketCount(FiSimMemento& memento) {
    ++memento.m_packet_count;
}

// On entry `complete` is the caller's wish, and on return it is what was done. The result leaves
// out the four presence bits, so 0 means that no group was worth sending. The groups must keep the
// order in which ReadUpdatePacket takes them.
uint32_t FiSim::WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& memento, bool& complete) {
    const uint32_t start = archive.BitPosition();
    complete = IsCompletePacketNeeded(complete, memento);

    FiSimMemento::sSnapshot& sent = memento.m_snapshot;
    WriteGroup(archive, m_velocity, sent.velocity, complete);
    WriteGroup(archive, m_angular_velocity, sent.angular_velocity, complete);
    WriteGroup(archive, m_position, sent.position, complete);
    WriteGroup(archive, m_orientation, sent.orientation, complete);

    if (m_p_world)
        memento.SetTime(GameTimeSeconds());
    // Counted only after the decision above: a memento at 0 gets its complete packet and leaves
    // here at 1.
    UpdatePacketCount(memento);
    return archive.BitPosition() - start - kEmptyUpdateBits;
}

void FiSim::ReadUpdatePacket(FcBitArchive& archive, float time) {
    const auto velocity = ReadGroup<FcVector>(archive, ReadVelocity);
    const auto angular_velocity = ReadGroup<FcVector>(archive);
    const auto position = ReadGroup<FcDoubleVector>(archive);
    const auto orientation = ReadGroup<FcUnitQuaternion>(archive);
    if (archive.HasFailed())
        return;

    // A report that the memento refuses fails as a whole, so that the sim, and what a subclass reads after this, keep
    // their last good state.
    FiSimMemento* memento = IncomingMemento();
    // This comes after the test for failure, so the memento never takes in part of a broken
    // packet. A report without a position still brings it the time.
    if (memento &&
        !(position ? memento->AddRecentPacketDetails(*position, time) : memento->AddRecentPacketDetails(time))) {
        archive.Fail();
        return;
    }

    if (velocity)
        SetVelocity(*velocity);
    if (angular_velocity) {
        SetAngularVelocity(*angular_velocity);
        if (memento)
            memento->AddRecentAngularVelocity(*angular_velocity);
    }
    // With a memento the position was handed over above, and SteerTowardsPeer draws the sim
    // towards it frame by frame, unless the sim is Owned. Setting it here as well would make the
    // sim jump.
    if (position && !memento)
        SetPosition(*position);

    // SteerTowardsPeer does not turn a Proxy, so its orientation has to be set at once, as it is
    // for a sim without a memento.
    if (orientation && memento && m_net_role != eNetRole::Proxy)
        memento->AddRecentOrientation(*orientation);
    else if (orientation)
        SetOrientation(*orientation);
}

void FiSim::WriteCollisionPacket(FcBitArchive& archive, FiSimMemento& memento) {
    FiSimMemento::sCollision& collision = memento.m_collision;
    archive << m_orientation << m_velocity << m_angular_velocity << m_moment_of_inertia;
    archive << collision.other_id << collision.point << collision.normal;
    // Keeps the record in step with the tensor that has just gone out.
    memento.m_snapshot.moment_of_inertia = m_moment_of_inertia;
}

void FiSim::ReadCollisionPacket(FcBitArchive& archive) {
    const auto orientation = ReadSound<FcUnitQuaternion>(archive);
    const auto velocity = ReadVelocity(archive);
    const auto angular_velocity = ReadSound<FcVector>(archive);
    const auto moment_of_inertia = ReadSound<FcMatrix3x3>(archive);
    // This is the peer's identifier for the other sim, and means nothing here until ResolveProxyID
    // has translated it.
    uint32_t remote_other_id = 0;
    archive << remote_other_id;
    const auto point = ReadSound<FcDoubleVector>(archive);
    const auto normal = ReadSound<FcVector>(archive);
    if (archive.HasFailed())
        return;

    SetOrientation(orientation);
    SetVelocity(velocity);
    SetAngularVelocity(angular_velocity);
    SetMomentOfInertia(moment_of_inertia);

    const FtSimSession session = FtSimSession::Current();
    const FiSimReplicator* replicator = session.is_server ? session.Replicator() : session.client;
    // If the other sim is not known here, the motion above still stands and only the collision
    // goes unreported.
    if (FiSim* other = replicator ? FFind<FiSim>(replicator->ResolveProxyID(remote_other_id)) : nullptr)
        OnNetworkCollision(*other, point, -normal);
}
