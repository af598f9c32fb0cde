// What the client does with the server's game messages, and its tables of replicas.

#include <vector>

#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"

void FcClient::OnServerMessage(FcPtr<FmBase> message) {
    if (m_state != eState::Playing || !m_p_world)
        return;

    const uint32_t sender = message->Sender();
    if (const auto* update = FCast<FmMultiplayUpdateSim>(message)) {
        ReceiveUpdate(*update);
    } else if (const auto* create = FCast<FmMultiplayCreateSim>(message)) {
        CreateReplica(*create);
    } else if (const auto* collision = FCast<FmMultiplayCollisionSim>(message)) {
        FcBitArchive packet = collision->Packet();
        if (FiSim* sim = FindProxy(sender))
            sim->ReadCollisionPacket(packet);
    } else if (FCast<FmMultiplayDestroySim>(message)) {
        if (FiSim* sim = FindProxy(sender))
            OnSimDestruction(sim, 0);
    } else if (const auto* kill = FCast<FmMultiplayDestroyPlayer>(message)) {
        if (FiSim* sim = FindProxy(sender))
            OnSimDestruction(sim, ResolveProxyID(kill->LastAttacker()));
    } else if (const auto* respawn = FCast<FmMultiplayRespawnSim>(message)) {
        ReceiveRespawn(*respawn);
    } else if (const auto* broadcast = FCast<FmMultiplayBroadcastPlayer>(message)) {
        ForwardBroadcastMessage(broadcast->BcastMessage(), sender, broadcast->MessageType());
    } else if (const auto* user = FCast<FmMultiplayUser>(message)) {
        OnUserMessage(user->UserType(), ResolveProxyID(sender), ResolveProxyID(user->SecondID()), user->UserData());
    } else if (const auto* fire = FCast<FmMultiplayFire>(message)) {
        OnFire(sender, fire->WeaponName(), fire->TargetID(), fire->TargetName());
    } else if (FCast<FmMultiplayServerPlayerID>(message)) {
        ReceivePlayerID(sender);
    } else if (const auto* scores = FCast<FmMultiplayScores>(message)) {
        m_end_game_info = scores->Info();
        OnScores(m_end_game_info, scores->WinningTeamName());
    }
}

void FcClient::CreateReplica(const FmMultiplayCreateSim& create) {
    const uint32_t server_id = create.Sender();
    if (m_proxies.Contains(server_id) || !HasRoomForReplica(create))
        return;

    FcString rejection;
    FiSim* sim = FCreatePeerSim(create.TemplateName(), "client", rejection).release();
    if (!sim)
        return OnRejected(rejection, false);

    sim->SetNetRole(create.ServerSim() ? FiSim::eNetRole::ReportingReplica : FiSim::eNetRole::Replica);
    if (create.ServerSim())
        sim->ClearSimFlag({FiSim::kCreateOnServer, FiSim::kSendUpdates});
    sim->SetRemoteID(server_id);
    m_proxies[server_id] = sim->ID();
    m_p_world->AddSim(sim);

    // While the sim has no memento, the packets place it at once instead of steering it there.
    FcBitArchive packet = create.Packet();
    sim->ReadCreatePacket(packet);
    sim->ReadUpdatePacket(packet, create.TimeStamp());
    if (sim->Name().Length() > kMaxReplicaNameLength)
        sim->SetName(sim->Name().Left(kMaxReplicaNameLength));

    m_server_ids[sim->ID()] = server_id;
    std::unique_ptr<FiSimMemento> memento = sim->CreateMemento();
    sim->UpdateMemento(*memento);
    m_mementos[sim->ID()] = std::move(memento);

    if (IsPlayerSim(sim))
        OnNewPlayer(sim);
}

bool FcClient::HasRoomForReplica(const FmMultiplayCreateSim& create) {
    const bool full = ReplicaCount() >= kMaxReplicas;
    if (full && !m_refusing_replicas) {
        // Once a spell: a server that floods announcements must not flood the log too.
        FDebugTraceEngine(kTraceAlways,
                          "Client refuses the sim \"%.64s\" of the server: it holds %u replicas already\n",
                          create.TemplateName().CString(), ReplicaCount());
    }
    m_refusing_replicas = full;
    return !full;
}

// A replica deleted while this machine is a client in a session leaves the tables as it goes; one deleted otherwise,
// as with the session closed, is found gone here.
void FcClient::ForgetDeletedReplicas() {
    std::vector<uint32_t> gone;
    for (const uint32_t id : m_destroyed_replicas) {
        if (!m_p_world || FIsSimGoneFrom(*m_p_world, id))
            gone.push_back(id);
    }
    for (const uint32_t id : gone)
        m_destroyed_replicas.Remove(id);
}

void FcClient::ReceiveUpdate(const FmMultiplayUpdateSim& update) {
    FiSim* sim = FindProxy(update.Sender());
    FiSimMemento* memento = sim ? MementoFromSim(sim->ID()) : nullptr;
    if (!memento || update.TimeStamp() < memento->LastUpdateTime())
        return;

    memento->SetNetworkDelay(update.Delta());
    memento->SetLastUpdateTime(update.TimeStamp());
    FcBitArchive packet = update.Packet();
    sim->ReadUpdatePacket(packet, update.TimeStamp());
}

void FcClient::ReceiveRespawn(const FmMultiplayRespawnSim& respawn) {
    FiSim* sim = FindProxy(respawn.Sender());
    if (!sim)
        return;

    sim->SetPosition(respawn.Position());
    if (FiSimMemento* memento = MementoFromSim(sim->ID())) {
        // Any old position left in the history would steer the sim back there.
        constexpr int kHistoryLength = 3;
        for (int i = 0; i < kHistoryLength; ++i)
            memento->AddRecentPacketDetails(respawn.Position(), respawn.TimeStamp());
    }
    OnRespawn(sim->ID());
}

void FcClient::ReceivePlayerID(uint32_t server_id) {
    m_own_player_server_id = server_id;
    if (FiSim* sim = FFind<FiSim>(m_own_player_id))
        sim->SetRemoteID(server_id);
}

FiSim* FcClient::FindProxy(uint32_t id) const {
    return FFind<FiSim>(m_proxies.Get(id));
}

uint32_t FcClient::ResolveProxyID(uint32_t id) const {
    if (id != 0 && id == m_own_player_server_id)
        return m_own_player_id;
    return m_proxies.Get(id, m_server_ids.Get(id));
}

FiSimMemento* FcClient::MementoFromSim(uint32_t sim_id) const {
    const std::unique_ptr<FiSimMemento>* memento = m_mementos.Find(sim_id);
    return memento ? memento->get() : nullptr;
}

void FcClient::RemoveFromProxyTable(const FiSim& sim) {
    Forget(sim.ID());
}

// This does not go by the sim's remote identifier: a replica can outlive its entry, while it explodes for instance,
// and by the time it is deleted the server may have announced the same sim again.
void FcClient::Forget(uint32_t sim_id) {
    if (const uint32_t* server_id = m_server_ids.Find(sim_id))
        m_proxies.Remove(*server_id);
    m_proxies.Remove(sim_id);
    m_server_ids.Remove(sim_id);
    m_mementos.Remove(sim_id);
    m_destroyed_replicas.Remove(sim_id);
}

void FcClient::OnSimDestruction(FiSim* sim, uint32_t) {
    if (!sim)
        return;
    const bool replica = m_server_ids.Contains(sim->ID());
    RemoveFromProxyTable(*sim);
    // It counts until it is deleted, which takes it out again.
    if (replica)
        m_destroyed_replicas.Insert(sim->ID());
    sim->SetNetRole(FiSim::eNetRole::Local);
    sim->ClearSimFlag(FiSim::kCreateOnServer);
}

void FcClient::OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    if (FiSimMemento* memento = MementoFromSim(sim.ID()))
        memento->SetCollisionInfo(other, point, normal);
}
