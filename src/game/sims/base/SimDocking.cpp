// A sim's dock ports, and the links to its other systems that change with its subsims.

#include <bit>

#include "engine/sim/body/Subsim.h"
#include "engine/utils/maths/Truncate.h"
#include "game/sims/base/Sim.h"
#include "game/sims/systems/ActiveSensor.h"
#include "game/sims/systems/DockPort.h"
#include "game/sims/systems/Sensor.h"
#include "game/world/effects/CapsuleEffectNode.h"

namespace {

/// A score of a pair of ports is their kinds times this plus their distance, which is capped below it.
constexpr uint32_t kKindScore = 1000000;
// One less than the worth of a single kind, so that no distance, however great, can outweigh a
// difference of one kind.
constexpr uint32_t kMaxDistanceScore = 999999;
/// No pair scoring this much or more is chosen.
constexpr uint32_t kNoScore = 10000000;

// Distance in whole units, so 250.9 scores 250, and ports that differ by less than a unit can tie.
uint32_t DistanceScore(const icDockPort& a, const icDockPort& b) {
    const double distance = (a.WorldPosition() - b.WorldPosition()).Length();
    return std::min(FTruncate<uint32_t>(distance), kMaxDistanceScore);
}

// Null for a missing port and also for a port whose sim is not an iiSim, so callers need only one
// test.
const iiSim* PortSim(const icDockPort* port) {
    return port ? FCast<iiSim>(port->Sim()) : nullptr;
}

}  // namespace

uint32_t iiSim::CountBits(uint32_t mask) {
    return uint32_t(std::popcount(mask));
}

// Counts the kinds both ports accept: one kind on the first and three on the second score 4. Since
// the lowest score wins, ports that take few kinds are used first and the versatile ones stay free
// for others.
uint32_t iiSim::ScorePorts(const icDockPort& first, const icDockPort& second) {
    return CountBits(uint32_t(first.TypeFlags())) + CountBits(uint32_t(second.TypeFlags()));
}

// A subsim that is not a ship system fails the cast and cannot be targeted; for a system, either
// one of the two flags is enough to rule it out.
bool iiSim::IsSubTargetable(const FcSubsim& subsim) {
    const auto* system = FCast<iiShipSystem>(&subsim);
    return system && !system->Flags().AreAnySet({iiShipSystem::Destroyed, iiShipSystem::NotSubTarget});
}

void iiSim::OnAttachSubsim(FcSubsim& subsim) {
    if (auto* port = FCast<icDockPort>(&subsim))
        m_dock_ports.Add(port);
    UpdateSubsimDependencies();
}

// The port list holds plain pointers, so the port has to leave it here, or the docking searches
// would go on walking over a port this sim no longer has.
void iiSim::OnDetachSubsim(FcSubsim& subsim) {
    if (auto* port = FCast<icDockPort>(&subsim))
        m_dock_ports.RemoveValue(port);
    UpdateSubsimDependencies();
}

// Rebuilds the list from the subsims. Clearing it first means that ports already added on
// attachment are not listed twice.
void iiSim::FindDockingPorts() {
    m_dock_ports.Clear();
    for (FcSubsim* subsim : SubsimArray())
        if (auto* port = FCast<icDockPort>(subsim))
            m_dock_ports.Add(port);
    m_dock_ports.SetCapacity(m_dock_ports.Count());
}

// Takes the first active sensor and the first sensor in subsim order and links them. The whole
// array is walked again after each change instead of patching the link, and the sensor is handed
// null if no active sensor is found.
void iiSim::UpdateSubsimDependencies() {
    icActiveSensor* active = nullptr;
    icSensor* sensor = nullptr;
    for (FcSubsim* subsim : SubsimArray()) {
        if (!active)
            active = FCast<icActiveSensor>(subsim);
        if (!sensor)
            sensor = FCast<icSensor>(subsim);
    }
    if (sensor)
        sensor->LinkActiveSensor(active);
}

bool iiSim::FindDockport(const icDockPort* port) const {
    // The array stores non-const pointers, so the cast is only there to compare; the port is not
    // changed. Find gives an index, negative if there is none.
    return m_dock_ports.Find(const_cast<icDockPort*>(port)) >= 0;
}

// Picks the port of this sim that best suits the given one, or null. Only the own port's kinds are
// counted, since the other port is the same for all candidates. A port of one kind at distance
// 5000 scores 1005000 and beats one of two kinds at distance 10, which scores 2000010.
icDockPort* iiSim::FindFreeDockPort(const icDockPort* other) const {
    if (!other)
        return nullptr;
    icDockPort* best = nullptr;
    uint32_t best_score = kNoScore;
    for (icDockPort* port : m_dock_ports) {
        if (!port->IsAvailable() || (port->TypeFlags() & other->TypeFlags()) == 0)
            continue;
        const uint32_t score = CountBits(uint32_t(port->TypeFlags())) * kKindScore + DistanceScore(*port, *other);
        // The strict comparison keeps the earlier port on a tie, and leaves out a port of ten
        // kinds or more, whose score starts at kNoScore.
        if (score < best_score) {
            best_score = score;
            best = port;
        }
    }
    return best;
}

// Tries each pairing of the two sims' ports. On failure own and theirs are left untouched, so the
// caller must set them beforehand or look at the result first.
bool iiSim::FindFreeDockPorts(const iiSim& other, icDockPort*& own, icDockPort*& theirs, bool& compatible) const {
    compatible = false;
    uint32_t best_score = kNoScore;
    bool found = false;
    for (icDockPort* mine : m_dock_ports)
        for (icDockPort* their : other.m_dock_ports) {
            if ((mine->TypeFlags() & their->TypeFlags()) == 0)
                continue;
            // Set before availability is tested, so a caller can tell ports that fit but are taken
            // from ports that could never fit.
            compatible = true;
            if (!mine->IsAvailable() || !their->IsAvailable())
                continue;
            const uint32_t score = ScorePorts(*their, *mine) * kKindScore + DistanceScore(*mine, *their);
            if (score < best_score) {
                best_score = score;
                own = mine;
                theirs = their;
                found = true;
            }
        }
    return found;
}

// Can be const because it changes the ports behind the pointers, not the list itself.
bool iiSim::Dock(iiSim* other) const {
    icDockPort* own = nullptr;
    icDockPort* theirs = nullptr;
    bool compatible = false;
    if (!other || !FindFreeDockPorts(*other, own, theirs, compatible))
        return false;
    // Reserve comes first because it names the partner; Dock is given none.
    own->Reserve(theirs);
    own->Dock();
    return true;
}

// Frees the first port docked to the other sim. A locked port is passed over unless force is set.
// The return straight after Free means the walk does not go on over a list that freeing may have
// changed.
bool iiSim::Undock(iiSim* other, bool immediate, bool force) const {
    for (icDockPort* port : m_dock_ports)
        if (port->IsDocked() && (force || !port->IsLocked()) && PortSim(port->Partner()) == other) {
            port->SetLocked(false);
            port->Free(immediate);
            return true;
        }
    return false;
}

// Frees one port at most per call and leaves locked ones alone. The first pass looks for a partner
// of higher docking priority than this sim; only without one, and if only_preferred is false, does
// the second pass take the first docked port. With priority 2 and partners of 1 and 5, the partner
// of 5 is let go, whatever the order.
void iiSim::Undock(bool immediate, bool only_preferred) {
    // Index loops: freeing a port may detach sims and change what this one holds.
    for (uint32_t i = 0; i < m_dock_ports.Count(); ++i) {
        icDockPort* port = m_dock_ports[i];
        if (!port->IsDocked() || port->IsLocked())
            continue;
        const iiSim* partner = PortSim(port->Partner());
        if (partner && partner->DockingPriority() > m_docking_priority) {
            port->Free(immediate);
            return;
        }
    }
    if (only_preferred)
        return;
    for (uint32_t i = 0; i < m_dock_ports.Count(); ++i)
        if (icDockPort* port = m_dock_ports[i]; port->IsDocked() && !port->IsLocked()) {
            port->Free(immediate);
            return;
        }
}

// Asks from the other side: the port belongs to some other sim, and the question is whether its
// partner port is on this one.
bool iiSim::DockedTo(const icDockPort* port) const {
    return !m_dock_ports.IsEmpty() && port && port->IsDocked() && PortSim(port->Partner()) == this;
}

bool iiSim::IsDocked() const {
    for (const icDockPort* port : m_dock_ports)
        if (port->IsDocked())
            return true;
    return false;
}

// A port with a partner that is not yet docked is still on its approach, the state between Reserve
// and the finished docking.
bool iiSim::IsDocking() const {
    for (const icDockPort* port : m_dock_ports)
        if (port->Partner() && !port->IsDocked())
            return true;
    return false;
}

// With by_roots, being docked to any member of the other sim's assembly counts, since both lead up
// to the same strong root; without it, only a direct link does.
bool iiSim::IsDockedTo(const iiSim* other, bool by_roots) const {
    if (!other || other->World() != World())
        return false;
    for (const icDockPort* port : m_dock_ports) {
        const iiSim* partner = port->IsDocked() ? PortSim(port->Partner()) : nullptr;
        if (!partner)
            continue;
        if (by_roots ? partner->StrongRoot() == other->StrongRoot() : partner == other)
            return true;
    }
    return false;
}

// Also true if the other sim is the root of the assembly that the partner belongs to. Null gives
// false, which CanCollideWith relies on when its cast fails.
bool iiSim::IsDockingTo(const iiSim* other) const {
    if (!other)
        return false;
    for (const icDockPort* port : m_dock_ports) {
        const iiSim* partner = port->IsDocked() ? nullptr : PortSim(port->Partner());
        if (partner && (partner == other || partner->StrongRoot() == other))
            return true;
    }
    return false;
}

void iiSim::OnDetachChild(FiSim* child) {
    // Collect first: freeing a port changes the ports' states under the walk.
    FcCompactArray<icDockPort*> held;
    for (icDockPort* port : m_dock_ports)
        if (port->IsDocked() && port->Partner() && port->Partner()->Sim() == child)
            held.Add(port);
    for (icDockPort* port : held)
        port->Free(false);
    // The base class goes last, so the ports are let go while the child is still attached.
    FiSim::OnDetachChild(child);
}

void iiSim::OnDetachFromParent(FiSim* parent) {
    // By now the sim is its own root, so the jump it was part of is its former parent's.
    const auto* former = FCast<iiSim>(parent);
    if (IsCapsuleJumping() || (former && former->IsCapsuleJumping()))
        RestoreWrappedAvatar();
}

// Unwrap takes over the detached wrapper and hands back the avatar inside it. If it hands back
// nothing, the sim is left without an avatar.
void iiSim::RestoreWrappedAvatar() {
    // Only the capsule effect's wrapper is taken off: any other avatar is the sim's own and stays.
    if (!FCast<icCapsuleEffectNode>(Avatar()))
        return;
    if (std::unique_ptr<FiSceneNode> own = icCapsuleEffectNode::Unwrap(DetachAvatar()))
        AttachAvatar(std::move(own));
}
