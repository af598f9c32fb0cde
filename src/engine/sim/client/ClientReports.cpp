// What the client tells the server in each update.

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/world/World.h"

void FcClient::AddBroadcastMessage(const FcString& text, uint32_t sender, eBcastMessageType type) {
    // The empty team stands for everyone: UpdateBroadcastMessages picks the kind of message by it.
    AddBroadcastTeamMessage({}, text, sender, type);
}

void FcClient::AddBroadcastTeamMessage(const FcString& team, const FcString& text, uint32_t sender,
                                       eBcastMessageType type) {
    m_broadcasts.AddTail({sender, team, text, type});
}

void FcClient::AddUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data) {
    // The entry holds both identifiers before the type, unlike the parameters, and
    // UpdateUserMessages unpacks it in this order.
    m_user_messages.AddTail({first_id, second_id, type, data});
}

void FcClient::AddFireMessage(uint32_t firer_id, const FcString& weapon, uint32_t target_id,
                              const FcString& target_name) {
    m_fire.AddTail({firer_id, weapon, target_id, target_name});
}

void FcClient::Send(FcPtr<FmBase> message, FiNetworkDevice::sDelivery delivery) {
    m_p_network_device->Send(m_server_player, m_server_id, std::move(message), delivery);
}

// Needs a world and a network device. Departures go first, then the state of the living sims, then
// the queued events, so that a sim new in this update is announced before a shot that names it is
// sent.
void FcClient::UpdateWorldToServer() {
    ReportDepartedSims();
    for (auto sims = m_p_world->Sims(); !sims.IsDone(); sims.Next())
        ReportSim(*sims.Current());

    // The exchange empties the queue before the loop starts, so each entry is sent once and
    // anything queued meanwhile waits for the next update. The queues below work alike.
    for (const FcMultiplayFire& fire : std::exchange(m_fire, {}))
        Send(FMakePtr<FmMultiplayFire>(fire, FmMultiplay::Now()), FiNetworkDevice::kTimely);
    UpdateBroadcastMessages();
    UpdateUserMessages();
    for (const uint32_t id : std::exchange(m_resend_requests, {}))
        Send(FMakePtr<FmMultiplayResendRequest>(0, FmMultiplay::Now(), id), FiNetworkDevice::kTimely);
}

void FcClient::ReportDepartedSims() {
    // A memento is the mark of a sim that this client tracks, so one whose sim has left the world
    // means a departure to report. Forget then drops the entry, which keeps it from being reported
    // again.
    for (const uint32_t id : FSimsGoneFrom(*m_p_world, m_mementos)) {
        Send(FMakePtr<FmMultiplayDestroySim>(id, FmMultiplay::Now()), FiNetworkDevice::kEssential);
        Forget(id);
    }
}

void FcClient::ReportSim(FiSim& sim) {
    // A reporting replica is moved by the server, and the client tells only of its collisions. Of
    // the remaining roles, only Owned sims are reported.
    if (sim.NetRole() == FiSim::eNetRole::ReportingReplica)
        return ReportCollision(sim);
    if (sim.NetRole() != FiSim::eNetRole::Owned)
        return;

    if (sim.IsSimFlagSet(FiSim::kCreateOnServer)) {
        // A sim created here goes by the same identifier on both sides, so it maps to itself and
        // FindProxy can find it when the server's messages name it.
        m_proxies[sim.ID()] = sim.ID();
        // The first update announces the sim and stores its memento; motion follows from the
        // second one on, if the sim sends updates.
        if (!m_mementos.Contains(sim.ID()))
            ReportNewSim(sim);
        else if (sim.IsSimFlagSet(FiSim::kSendUpdates))
            ReportMotion(sim, sim.ID());
    }

    // CreateReplica filled this table, so an Owned sim found in it came from the server and must
    // be reported under the server's identifier, not the local one.
    const bool is_controlled_replica = m_server_ids.Contains(sim.ID());
    if (is_controlled_replica)
        ReportMotion(sim, sim.RemoteID());
}

void FcClient::ReportNewSim(FiSim& sim) {
    std::unique_ptr<FiSimMemento> memento = sim.CreateMemento();
    if (!memento)
        return;
    Send(FAnnounceSim(sim, *memento, false), FiNetworkDevice::kEssential);
    // Without this entry the sim would be announced again at every update.
    m_mementos[sim.ID()] = std::move(memento);
}

void FcClient::ReportMotion(FiSim& sim, uint32_t id) {
    FiSimMemento* memento = MementoFromSim(sim.ID());
    if (!memento)
        return;

    const float now = FmMultiplay::Now();
    const float delta = now - memento->Time();
    // The memento is carried forward to the present first, so that the packet is written against
    // where it would be now. With a memento time of 12 and a present time of 12.25, it is
    // simulated for 0.25. A result of 0 from WriteUpdatePacket means that nothing is sent.
    memento->Simulate(delta);
    FcBitArchive packet(FcArchive::eMode::Store);
    bool complete = false;
    if (sim.WriteUpdatePacket(packet, *memento, complete) != 0)
        Send(FMakePtr<FmMultiplayUpdateSim>(id, now, delta, false, packet), FiNetworkDevice::kTimely);
}

void FcClient::ReportCollision(FiSim& sim) {
    FiSimMemento* memento = MementoFromSim(sim.ID());
    if (!memento || !memento->Collided())
        return;

    // Cleared so that one collision is reported once; OnCollision notes the next.
    memento->ResetCollisionFlag();
    FcBitArchive packet(FcArchive::eMode::Store);
    sim.WriteCollisionPacket(packet, *memento);
    // The sim's local identifier is turned into the server's through m_server_ids.
    Send(FMakePtr<FmMultiplayCollisionSim>(ResolveProxyID(sim.ID()), FmMultiplay::Now(), packet),
         FiNetworkDevice::kTimely);
}

void FcClient::UpdateBroadcastMessages() {
    const float now = FmMultiplay::Now();
    for (const auto& [sender, team, text, type] : std::exchange(m_broadcasts, {})) {
        if (team.IsEmpty())
            Send(FMakePtr<FmMultiplayBroadcastPlayer>(sender, now, text, type), FiNetworkDevice::kTimely);
        else
            Send(FMakePtr<FmMultiplayBroadcastTeam>(sender, now, text, team, type), FiNetworkDevice::kTimely);
    }
}

void FcClient::UpdateUserMessages() {
    // Without a world the messages still go out, stamped 0.
    const float time = m_p_world ? FmMultiplay::Now() : 0;
    for (const auto& [first_id, second_id, type, data] : std::exchange(m_user_messages, {}))
        Send(FMakePtr<FmMultiplayUser>(first_id, time, second_id, type, data), FiNetworkDevice::kPlain);
}
