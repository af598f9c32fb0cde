// A ship over the network. Its create packet says who flies it and which power-up weapons it carries; its update
// packet depends on who owns it and which side writes: the client's own ship reports its body and yoke, the
// server reports its AI ships with their orders, and the server's copy of a player's ship goes to the others.

#include <cmath>

#include "engine/sim/body/SimSession.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/object/Value.h"
#include "game/app/client/NetworkNames.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/pilots/contacts/Contact.h"
#include "game/pilots/contacts/ContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/net/ShipMemento.h"

namespace {

/// The modes of the autopilot status block.
enum eAutopilotMode : uint32_t {
    // These numbers travel in the packet, and WriteAIStatus casts the player pilot's own autopilot
    // value straight into the same field. They must therefore agree between peers and with the
    // modes of icPlayerPilot. A number that ReadAIStatus has no case for gives no order.
    AP_None = 0,
    AP_Formate = 1,
    AP_Approach = 2,
    AP_Dock = 3,
    AP_MatchVelocity = 4,
    AP_Release = 7,
};

// MountPowerUps puts this on each weapon it creates and WriteCreatePacket collects weapons by it,
// so a ship built from a packet can pass its power-ups on in a packet of its own.
constexpr const char* kPowerUp = "mp_powerup";
// Holds a bool: true for the first mount, false for the second.
constexpr const char* kPowerUpMount = "mp_powerup_mountpoint";
constexpr const char* kFirstMount = "mp_is_mountpoint1";
constexpr const char* kSecondMount = "mp_is_mountpoint2";

/// A formation order from the server flies this close behind its place.
constexpr float kFormationCompletion = 0.1f;
/// The attack option that makes a server's bot attack as it was told, not as it sees fit.
constexpr uint32_t kAttackAsOrdered = 0x80;

const FcClass* WeaponClass() {
    return FcRegistry::Instance().FindClass("iiWeapon");
}

const FcClass* GunClass() {
    return FcRegistry::Instance().FindClass("iiGun");
}

// A null object or a null class is no match, so callers can pass a failed lookup straight in.
bool IsA(const FcObject* object, const FcClass* kind) {
    return object && kind && object->IsKindOf(kind);
}

/// A float that came in as something other than a number is dropped.
bool ReadFloat(FcBitArchive& archive, float& value) {
    // The bits are consumed even when the value is then refused, which keeps the reads that follow
    // aligned. The caller's variable is written only on success, so a refused float leaves the old
    // value standing.
    float read = 0;
    archive << read;
    if (archive.HasFailed() || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

// 0 means that the peer has no identifier for the sim, or that there is no replicator to ask;
// WriteTarget then falls back to the name.
uint32_t ResolveForPeer(uint32_t id) {
    const FiSimReplicator* replicator = FtSimSession::Current().Replicator();
    return replicator ? replicator->ResolveProxyID(id) : 0;
}

/// A target, by its identifier as the peer knows it, or by name when the peer cannot know it.
void WriteTarget(FcBitArchive& archive, const FiSim* target) {
    // A null target also ends up with id 0, but by_name stays false for it, so it goes out as a
    // plain 0 and not as a name.
    uint32_t id = target ? ResolveForPeer(target->ID()) : 0;
    bool by_name = target && id == 0;
    archive.SerialiseBit(by_name);
    if (by_name) {
        FcString name = target->Name();
        archive << name;
    } else {
        archive << id;
    }
}

// Mirrors WriteTarget bit for bit. Null can mean a failed archive or a target that was not found
// here, so callers test HasFailed separately before they act on it.
FiSim* ReadTarget(FcBitArchive& archive) {
    const bool by_name = archive.LoadBit();
    if (by_name) {
        FcString name;
        archive << name;
        const FcWorld* world = FcWorld::ActiveWorld();
        return archive.HasFailed() || !world ? nullptr
                                             : world->FindFirstSimWithNameAndClass(name, FiSim::StaticClassID());
    }
    uint32_t id = 0;
    archive << id;
    return archive.HasFailed() ? nullptr : FFind<FiSim>(id);
}

/// Stores whether the AI pilot has an autopilot change to tell, and answers that.
bool StoreAIStatusPresence(FcBitArchive& archive, const icAIPilot* ai) {
    // Without an AI pilot this stores a 0 bit, so the reader always finds its presence bit and
    // skips the block.
    const bool present = ai && (ai->AutoPilotCommandInitiated() || ai->AutoPilotCommandCancelled());
    archive.StoreBit(present);
    return present;
}

}  // namespace

std::unique_ptr<FiSimMemento> iiSim::CreateMemento() const {
    return std::make_unique<icSimMemento>(this);
}

// WriteYoke needs the yoke last sent, which only this type of memento holds; the update writers
// cast back to it.
std::unique_ptr<FiSimMemento> icShip::CreateMemento() const {
    return std::make_unique<cMemento>(this);
}

// Copies the whole yoke at once, whereas WriteYoke brings the memento up to date field by field as
// it sends. A memento of another type still gets the body.
void icShip::UpdateMemento(FiSimMemento& memento) const {
    if (auto* ship_memento = dynamic_cast<cMemento*>(&memento))
        ship_memento->yoke = m_yoke;
    iiThrusterSim::UpdateMemento(memento);
}

void icShip::RecallMemento(const FiSimMemento& memento) {
    if (const auto* ship_memento = dynamic_cast<const cMemento*>(&memento))
        m_yoke = ship_memento->yoke;
    iiThrusterSim::RecallMemento(memento);
}

// The create packet.

void icShip::WriteCreatePacket(FcBitArchive& archive) {
    // The base class's fields come first and the ship's follow in a fixed order with no tags
    // between them. Any change here needs the same change in ReadCreatePacket.
    iiThrusterSim::WriteCreatePacket(archive);
    icAIPilot* ai = AIPilot();
    // Two bits, because a pilot need not be an AI pilot: such a ship stores 1 then 0, and no skill
    // follows.
    archive.StoreBit(m_p_pilot != nullptr);
    archive.StoreBit(ai != nullptr);
    if (ai) {
        float skill = ai->SkillLevel();
        archive << skill;
    }
    // Gathered before anything is written, since the count has to precede the entries.
    FcCompactArray<FcSubsim*> power_ups;
    for (FcSubsim* subsim : SubsimArray())
        if (IsA(subsim, WeaponClass()) && subsim->IsProperty(kPowerUp))
            power_ups.Add(subsim);
    uint32_t count = power_ups.Count();
    archive << count;
    for (FcSubsim* weapon : power_ups) {
        // The template's name is enough for the reader to create the same weapon; the bit after it
        // picks the mount.
        FcString name = weapon->TemplateName();
        archive << name;
        archive.StoreBit(weapon->Property(kPowerUpMount).Bool());
    }
    archive << m_remote_protocols;
}

void icShip::ReadCreatePacket(FcBitArchive& archive) {
    iiThrusterSim::ReadCreatePacket(archive);
    if (archive.HasFailed())
        return;
    // A ship with any kind of pilot gets an AI pilot here, so that the copy has one to take the
    // orders that later updates bring.
    const bool has_pilot = archive.LoadBit();
    const bool has_ai = archive.LoadBit();
    if (has_pilot && !AIPilot())
        AttachPilot(new icAIPilot);
    // The skill follows whenever the AI bit is set, whether or not there is a pilot to give it to.
    if (has_ai) {
        float skill = 0;
        // ReadFloat has already refused NaN, which std::clamp would let through. A skill of 3 is
        // stored as 1, and one of -0.5 as 0.
        if (ReadFloat(archive, skill))
            if (icAIPilot* ai = AIPilot())
                ai->SetSkillLevel(std::clamp(skill, 0.0f, 1.0f));
    }
    // This can stop partway with the archive failed. Weapons mounted by then stay on the ship, and
    // the rest of the packet is not applied.
    MountPowerUps(archive);
    if (archive.HasFailed())
        return;
    LockDownWeapons();
    bool remote = false;
    archive << remote;
    // Nor whether others may take over its ship, which a client's developer mode can switch on for every ship.
    if (!archive.HasFailed() && !IsServerProxyOfClientSim())
        m_remote_protocols = remote;
}

void icShip::MountPowerUps(FcBitArchive& archive) {
    // The first two different guns are the mount points, the one farther to starboard (the larger x) first.
    FcSubsim* first = nullptr;
    FcSubsim* second = nullptr;
    // The search ends at the second gun, so on a ship with more than two the order of the subsim
    // array decides which serve as mounts.
    for (FcSubsim* subsim : SubsimArray())
        if (IsA(subsim, GunClass())) {
            if (!first)
                first = subsim;
            else if (subsim != first) {
                second = subsim;
                break;
            }
        }
    FcSubsim* mount_one = first;
    FcSubsim* mount_two = second;
    // With guns at x = -4 and x = 4, found in that order, the two are swapped and the one at 4
    // becomes the first mount. Equal x keeps the array's order. With fewer than two guns neither
    // is marked, and each weapon is added to the ship without a mount.
    if (first && second) {
        if (first->Position().x < second->Position().x)
            std::swap(mount_one, mount_two);
        mount_one->AddUserProperty(kFirstMount, true);
        mount_two->AddUserProperty(kSecondMount, true);
    }
    uint32_t count = 0;
    archive << count;
    // Stop as soon as the packet runs out, however many it promised.
    for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i) {
        FcString name;
        archive << name;
        // Read before the name is judged, so that a rejected weapon still consumes its whole entry
        // and the next one starts at the right bit.
        const bool on_first = archive.LoadBit();
        if (archive.HasFailed())
            return;
        // Only a weapon's template: the peer's name opens no other file.
        std::unique_ptr<FcSubsim> weapon = icNetworkNames::IsTemplateRequest(name) ? FcSubsim::Create(name) : nullptr;
        // A template that turns out not to be a weapon is destroyed here by its unique_ptr, and
        // the loop goes on with the next entry.
        if (!weapon || !IsA(weapon.get(), WeaponClass()))
            continue;
        // Both properties must be set again on this side, because WriteCreatePacket reads them and
        // not the actual mount.
        weapon->AddUserProperty(kPowerUp, true);
        weapon->AddUserProperty(kPowerUpMount, on_first);
        FcSubsim* mount = first && second ? (on_first ? mount_one : mount_two) : nullptr;
        if (mount)
            AddSubsimAtSubsim(mount, weapon.release());
        else
            AddSubsim(weapon.release());
    }
}

// The yoke.

void icShip::WriteYoke(FcBitArchive& archive, cMemento& memento, bool complete) {
    // Each field is compared with the value last sent and preceded by a bit that says whether it
    // follows. An unchanged yoke costs three bits. Sending also updates the memento, so the next
    // call compares with this one; a complete update sends every field regardless.
    iiPilot::sYoke& sent = memento.yoke;
    const bool throttle = complete || m_yoke.throttle != sent.throttle;
    archive.StoreBit(throttle);
    if (throttle) {
        sent.throttle = m_yoke.throttle;
        archive << sent.throttle;
    }
    const bool mode = complete || m_yoke.mode != sent.mode;
    archive.StoreBit(mode);
    if (mode) {
        sent.mode = m_yoke.mode;
        // One bit carries the mode: Throttle is 1, and anything else arrives as Direct.
        archive.StoreBit(m_yoke.mode == iiPilot::sYoke::Throttle);
    }
    const bool lateral = complete || m_yoke.lateral != sent.lateral;
    archive.StoreBit(lateral);
    if (lateral) {
        sent.lateral = m_yoke.lateral;
        archive << sent.lateral.x << sent.lateral.y << sent.lateral.z;
    }
}

// Reads the fields in WriteYoke's order. One whose presence bit is 0 keeps its value, so the yoke
// here builds up from successive updates.
void icShip::ReadYoke(FcBitArchive& archive) {
    if (archive.LoadBit())
        ReadFloat(archive, m_yoke.throttle);
    if (archive.LoadBit())
        m_yoke.mode = archive.LoadBit() ? iiPilot::sYoke::Throttle : iiPilot::sYoke::Direct;
    if (archive.LoadBit()) {
        // Starts from the current demand, so an axis whose float is refused keeps its old value
        // while the others change.
        FcVector lateral = m_yoke.lateral;
        for (int axis = 0; axis < 3; ++axis)
            ReadFloat(archive, lateral[size_t(axis)]);
        m_yoke.lateral = lateral;
    }
}

// The autopilot blocks.

void icShip::WriteAIStatus(FcBitArchive& archive) {
    // Only the player's own autopilot orders are told, once each, and only while there is a target to fly to.
    icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icContact* target = m_p_contact_list ? m_p_contact_list->Target() : nullptr;
    // The early return below leaves the pilot's initiated flag set, so a command given without a
    // target stays pending until an update finds one.
    const bool present = pilot && PlayerShip() == this && pilot->AutoPilotCommandInitiated() && target;
    archive.StoreBit(present);
    if (!present)
        return;
    // The pilot's own notice of a release outlives it, so an autopilot engaged since is told as itself.
    const bool release = m_yoke.autopilot_off && pilot->Autopilot() == icPlayerPilot::AP_Off;
    uint32_t mode = release ? uint32_t(AP_Release) : uint32_t(pilot->Autopilot());
    // Cleared whichever mode is told, so an old notice of release cannot turn a later command into
    // one.
    m_yoke.autopilot_off = false;
    archive << mode;
    WriteTarget(archive, FFind<FiSim>(target->sim));
    // Cleared only once the command is in the packet; this is what makes it go out once.
    pilot->ClearAutoPilotCommandInitiated();
}

// Tells the other clients what the player's ship is doing by translating the order that its AI
// pilot holds on the server back into an autopilot mode. The receivers read it with ReadAIStatus,
// as the server read the player's own block.
void icShip::WriteProxyAIStatus(FcBitArchive& archive) {
    icAIPilot* ai = AIPilot();
    if (!StoreAIStatusPresence(archive, ai))
        return;
    const icAIOrder* order = ai->CurrentOrder();
    // A cancelled command goes first and wins over any order still held. Approach stands for two
    // modes, told apart by NeverCompletePosition, the flag that ReadAIStatus sets when it matches
    // velocity. Other agents go out as AP_None.
    uint32_t mode = AP_None;
    if (ai->AutoPilotCommandCancelled())
        mode = AP_Release;
    else if (order && order->Agent() == icAIOrder::Formate)
        mode = AP_Formate;
    else if (order && order->Agent() == icAIOrder::Approach)
        mode = order->Data().IsFlagSet(icAITarget::cData::NeverCompletePosition) ? AP_MatchVelocity : AP_Approach;
    else if (order && order->Agent() == icAIOrder::Dock)
        mode = AP_Dock;
    archive << mode;
    // A release may leave no order and hence no target. The reader handles AP_Release before it
    // asks for a target, so that is enough.
    WriteTarget(archive, order ? FFind<FiSim>(order->Data().m_target_sim) : nullptr);
}

void icShip::ReadAIStatus(FcBitArchive& archive) {
    if (!archive.LoadBit())
        return;
    // Mode and target are both read before anything is acted on, so a packet that breaks off here
    // changes neither the thrusters nor the orders.
    uint32_t mode = 0;
    archive << mode;
    FiSim* target = ReadTarget(archive);
    if (archive.HasFailed())
        return;
    // With AI thrusters on, MaxThrust is the AI acceleration times the mass on every axis. Only a
    // release turns them off again here.
    EnableAIThrusters(true);
    if (!AIPilot())
        AttachPilot(new icAIPilot);
    icAIPilot* ai = AIPilot();
    if (!ai)
        return;
    // Must come before the test for a target, since a release can arrive without one.
    if (mode == AP_Release) {
        if (ai->CurrentOrder())
            ai->RemoveCurrentOrder();
        EnableAIThrusters(false);
        return;
    }
    if (!target)
        return;
    switch (mode) {
        case AP_Formate:
            ai->AddOrder(icAIOrder("AutopilotFormate", icAIServices::DefaultFormate(this, target), icAIOrder::Formate,
                                   icAIOrder::NoFlags));
            break;
        case AP_Approach:
            ai->AddOrder(icAIOrder("AutopilotApproach", icAIServices::DefaultApproach(this, target),
                                   icAIOrder::Approach, icAIOrder::NoFlags));
            break;
        case AP_Dock: {
            icAITarget::cData data;
            data.SetTargetSim(target->ID());
            ai->AddOrder(icAIOrder("AutopilotDock", data, icAIOrder::Dock, icAIOrder::NoFlags));
            break;
        }
        // Matching velocity is an approach that does not complete. Its completion radius is the
        // distance at the moment of reading, so a target 800 away gives a radius of 800.
        case AP_MatchVelocity: {
            icAITarget::cData data;
            data.SetTargetSim(target->ID());
            data.SetFlag(icAITarget::cData::PositionComponent | icAITarget::cData::NeverCompletePosition);
            data.m_completion_radius = DistanceBetweenCentres(target);
            ai->AddOrder(icAIOrder("AutopilotMatchVelocity", data, icAIOrder::Approach, icAIOrder::NoFlags));
            break;
        }
        default: break;
    }
}

void icShip::WriteAIBotStatus(FcBitArchive& archive) {
    icAIPilot* ai = AIPilot();
    if (!StoreAIStatusPresence(archive, ai))
        return;
    const icAIOrder* order = ai->CurrentOrder();
    // Unlike the proxy block, this one sends the order's agent as it is, so the numbers of
    // icAIOrder's agents are part of the packet format.
    uint32_t agent = order ? uint32_t(order->Agent()) : 0;
    archive << agent;
    WriteTarget(archive, order ? FFind<FiSim>(order->Data().m_target_sim) : nullptr);
    // Only these two agents have fields of their own. ReadAIBotStatus branches on the same agent
    // to know how many bits follow, so a field added here must be added there.
    if (agent == icAIOrder::Formate) {
        FcVector offset = order->Data().m_target_vector;
        archive << offset.x << offset.y << offset.z;
    } else if (agent == icAIOrder::Approach) {
        archive.StoreBit(order->Data().IsFlagSet(icAITarget::cData::NoAvoidance));
    }
}

void icShip::ReadAIBotStatus(FcBitArchive& archive) {
    if (!archive.LoadBit())
        return;
    uint32_t agent = 0;
    archive << agent;
    FiSim* target = ReadTarget(archive);
    // The agent's own fields follow whether or not the target is known here, or the body after them is misread.
    FcVector offset;
    bool no_avoidance = false;
    if (agent == icAIOrder::Formate)
        for (int axis = 0; axis < 3; ++axis)
            ReadFloat(archive, offset[size_t(axis)]);
    else if (agent == icAIOrder::Approach)
        no_avoidance = archive.LoadBit();
    // Attack is taken as the highest agent that can arrive; a larger number is dropped before a
    // pilot is attached or an order touched.
    if (archive.HasFailed() || agent > icAIOrder::Attack)
        return;
    if (!AIPilot())
        AttachPilot(new icAIPilot);
    icAIPilot* ai = AIPilot();
    if (!ai)
        return;
    // Having no order needs no target, so this comes before the target is tested.
    if (agent == icAIOrder::None) {
        if (ai->CurrentOrder())
            ai->RemoveCurrentOrder();
        return;
    }
    // Docking is not passed on to a server's bot: the copy keeps whatever order it had.
    if (!target || agent == icAIOrder::Dock)
        return;
    switch (agent) {
        // The default formation supplies the rest of the data; the offset from the packet then
        // replaces its place, with radius 0 and a completion radius of 0.1.
        case icAIOrder::Formate: {
            icAITarget::cData data = icAIServices::DefaultFormate(this, target);
            data.SetLocalTargetVector(offset);
            data.SetRadius(0);
            data.m_completion_radius = kFormationCompletion;
            data.SetFlag(icAITarget::cData::FormationFollower);
            ai->AddOrder(icAIOrder("Formate", data, icAIOrder::Formate, icAIOrder::NoFlags));
            break;
        }
        case icAIOrder::Approach: {
            icAITarget::cData data = icAIServices::DefaultApproach(this, target);
            if (no_avoidance)
                data.SetFlag(icAITarget::cData::NoAvoidance);
            ai->AddOrder(icAIOrder("AutopilotApproach", data, icAIOrder::Approach, icAIOrder::NoFlags));
            break;
        }
        case icAIOrder::Flee:
            ai->AddOrder(icAIOrder("Flee", icAIServices::DefaultFlee(FCast<iiSim>(target)), icAIOrder::Flee,
                                   icAIOrder::NoFlags));
            break;
        case icAIOrder::Attack: {
            icAITarget::cData data = icAIServices::DefaultAttack(target);
            data.m_order_flags |= kAttackAsOrdered;
            ai->AddOrder(icAIOrder("Attack", data, icAIOrder::Attack, icAIOrder::NoFlags));
            break;
        }
        default: break;
    }
}

// The update packet.

uint32_t icShip::WriteUpdatePacket(FcBitArchive& archive, FiSimMemento& memento, bool& complete) {
    // The writer's role always goes first, because the reader chooses the layout of everything
    // after it from this role and its own.
    uint32_t role = uint32_t(NetRole());
    archive << role;
    if (IsClientSession()) {
        if (NetRole() == eNetRole::Owned || (NetRole() == eNetRole::ReportingReplica && IsSimFlagSet(kSendUpdates)))
            return write_client_info(archive, memento, complete);
    } else if (IsServerSession()) {
        if (NetRole() == eNetRole::ReportingReplica)
            return write_server_bot_info(archive, memento, complete);
        if (NetRole() == eNetRole::Proxy)
            return write_server_proxy_info(archive, memento, complete);
    }
    // 0 says that nothing followed the role: this side has no say over the ship.
    return 0;
}

// Hit points are absent, since those come from the server. Here the body precedes the yoke, unlike
// in the server's packets, and read_client_info follows the same order.
uint32_t icShip::write_client_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete) {
    float brightness = Brightness();
    archive << brightness;
    FiSim::WriteUpdatePacket(archive, memento, complete);
    // ReadYoke on the other side reads its bits unconditionally, so the memento has to be the
    // cMemento that icShip::CreateMemento makes.
    if (auto* ship_memento = dynamic_cast<cMemento*>(&memento))
        WriteYoke(archive, *ship_memento, complete);
    WriteAIStatus(archive);
    archive.StoreBit(IsSelfKilled());
    UpdatePacketCount(memento);
    return archive.BitCount();
}

uint32_t icShip::write_server_bot_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete) {
    float hit_points = HitPoints();
    archive << hit_points;
    if (auto* ship_memento = dynamic_cast<cMemento*>(&memento))
        WriteYoke(archive, *ship_memento, complete);
    WriteAIBotStatus(archive);
    // The body goes last so that a reader can leave it unread for a docked ship and still have had
    // the yoke and orders. The added 1 keeps the result apart from the 0 that means nothing was
    // sent, even if the body reports 0.
    return FiSim::WriteUpdatePacket(archive, memento, complete) + 1;
}

uint32_t icShip::write_server_proxy_info(FcBitArchive& archive, FiSimMemento& memento, bool& complete) {
    // Hit points must stay the first field: the owner of the ship receives this same layout, but
    // read_server_player_info takes only that float and leaves the rest.
    float hit_points = HitPoints();
    float brightness = Brightness();
    archive << hit_points << brightness;
    if (auto* ship_memento = dynamic_cast<cMemento*>(&memento))
        WriteYoke(archive, *ship_memento, complete);
    WriteProxyAIStatus(archive);
    return FiSim::WriteUpdatePacket(archive, memento, complete) + 1;
}

void icShip::ReadUpdatePacket(FcBitArchive& archive, float time) {
    uint32_t sender = 0;
    archive << sender;
    if (archive.HasFailed())
        return;
    // A role that fits none of the pairs below, an unknown number included, leaves the ship as it
    // is.
    const auto from = eNetRole(sender);
    const eNetRole own = NetRole();
    // Where the sender's role shows that control of the ship has changed hands, the packet only
    // switches the role here and its other fields are left unread. A client's ReportingReplica
    // that hears from a Proxy becomes a Replica, and the next such packet is read in full by
    // read_server_proxy_info.
    if (IsClientSession()) {
        if (own == eNetRole::Owned && from == eNetRole::Proxy)
            read_server_player_info(archive);
        else if (own == eNetRole::Replica && from == eNetRole::Proxy)
            read_server_proxy_info(archive, time);
        else if (own == eNetRole::Replica && from == eNetRole::ReportingReplica)
            SetNetRole(eNetRole::ReportingReplica);
        else if (own == eNetRole::ReportingReplica && from == eNetRole::ReportingReplica)
            read_server_bot_info(archive, time);
        else if (own == eNetRole::ReportingReplica && from == eNetRole::Proxy)
            SetNetRole(eNetRole::Replica);
    } else if (IsServerSession()) {
        // The server's side of the handover: an Owned report makes its copy a Proxy that follows
        // the client from the next packet on, and a ReportingReplica report gives the ship back to
        // the server.
        if (own == eNetRole::ReportingReplica && from == eNetRole::Owned)
            SetNetRole(eNetRole::Proxy);
        else if (own == eNetRole::Proxy && from == eNetRole::Owned)
            read_client_info(archive, time);
        else if (own == eNetRole::Proxy && from == eNetRole::ReportingReplica)
            SetNetRole(eNetRole::ReportingReplica);
    }
}

void icShip::read_client_info(FcBitArchive& archive, float time) {
    float brightness = 0;
    if (ReadFloat(archive, brightness))
        SetBrightness(brightness);
    FiSim::ReadUpdatePacket(archive, time);
    ReadYoke(archive);
    ReadAIStatus(archive);
    // The archive is tested before the bit is believed, so that a packet cut short does not
    // destroy the ship.
    const bool self_killed = archive.LoadBit();
    if (!archive.HasFailed() && self_killed)
        Destroy();
}

void icShip::read_server_bot_info(FcBitArchive& archive, float time) {
    float hit_points = 0;
    if (ReadFloat(archive, hit_points))
        SetHitPoints(hit_points);
    ReadYoke(archive);
    ReadAIBotStatus(archive);
    // While the bot is docked to this machine's player with the player as its strong parent, the
    // body from the server is dropped and the ship stays where the docking holds it. Hit points,
    // yoke and orders have been applied by then.
    const iiSim* player = PlayerShip();
    if (archive.HasFailed() || (player && IsDockedTo(player, false) && StrongParent() == player))
        return;
    FiSim::ReadUpdatePacket(archive, time);
}

void icShip::read_server_proxy_info(FcBitArchive& archive, float time) {
    float hit_points = 0;
    float brightness = 0;
    if (ReadFloat(archive, hit_points))
        SetHitPoints(hit_points);
    if (ReadFloat(archive, brightness))
        SetBrightness(brightness);
    ReadYoke(archive);
    ReadAIStatus(archive);
    // Wider than the test for a bot: any docked ship that has a parent also keeps its place
    // relative to that parent and ignores the body sent.
    const iiSim* player = PlayerShip();
    if (archive.HasFailed() || (player && IsDockedTo(player, false) && StrongParent() == player) ||
        (IsDocked() && Parent()))
        return;
    FiSim::ReadUpdatePacket(archive, time);
}

// The client has the say over its own ship's body and yoke, so hit points are all it accepts from
// the server's copy.
void icShip::read_server_player_info(FcBitArchive& archive) {
    float hit_points = 0;
    if (ReadFloat(archive, hit_points))
        SetHitPoints(hit_points);
}
