// What the server does with its clients' game messages, and its proxies of their sims.

#include "engine/sim/body/Sim.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/Time.h"

void FcServer::OnClientMessage(Client& client, FcPtr<FmBase> message) {
    if (!IsAdmitted(client) || !m_p_world)
        return;

    const uint32_t sender = message->Sender();
    if (const auto* create = FCast<FmMultiplayCreateSim>(message)) {
        FcBitArchive packet = create->Packet();
        if (FcRegistry::MachineOf(sender) == client.player && !client.proxies.Contains(sender))
            AddServerProxy(client, sender, create->TemplateName(), create->TimeStamp(), packet);
    } else if (FCast<FmMultiplayDestroySim>(message)) {
        DeleteProxy(client, sender);
    } else if (FCast<FmMultiplayCollisionSim>(message)) {
        ReceiveCollision(client, message);
    } else if (const auto* user = FCast<FmMultiplayUser>(message)) {
        ReceiveUserMessage(*user);
    } else if (const auto* request = FCast<FmMultiplayResendRequest>(message)) {
        const uint32_t id = request->ResendSim();
        if (client.known_sims.Contains(id) && !client.resend_requests.Contains(id))
            client.resend_requests.AddTail(id);
    } else if (!IsOtherPlayersSim(client, sender)) {
        ReceiveAction(client, message);
    }
}

void FcServer::ReceiveAction(Client& client, const FcPtr<FmBase>& message) {
    const uint32_t sender = message->Sender();
    if (auto* update = FCast<FmMultiplayUpdateSim>(message)) {
        ReceiveUpdate(client, update);
    } else if (const auto* fire = FCast<FmMultiplayFire>(message)) {
        ReceiveFire(client, *fire);
    } else if (const auto* chat = FCast<FmMultiplayBroadcastPlayer>(message)) {
        if (MayRelayBroadcast(client, sender, chat->BcastMessage(), chat->MessageType())) {
            m_broadcasts.AddTail({chat->BcastMessage(), client.PlayerSimID(), false, {}, chat->MessageType()});
            FDebugTraceEngine(kTraceFailure, "Bcast Message \"%s\"\n", chat->BcastMessage().CString());
        }
    } else if (const auto* team = FCast<FmMultiplayBroadcastTeam>(message)) {
        if (MayRelayBroadcast(client, sender, team->BcastMessage(), team->MessageType())) {
            m_broadcasts.AddTail(
                {team->BcastMessage(), client.PlayerSimID(), false, team->Team(), team->MessageType()});
            FDebugTraceEngine(kTraceFailure, "Team Message \"%s\"\n", team->BcastMessage().CString());
        }
    }
}

// Every client shows whatever it is sent. So a player speaks only through his own ship, since a sender that names
// nothing reads as the server; only in the kinds of broadcast that players speak in, since the others take over
// the screen or name a sound to load; and no longer or oftener than anybody types, or one player could fill every
// other player's memory and line.
bool FcServer::MayRelayBroadcast(Client& client, uint32_t sender, const FcString& text, eBcastMessageType type) {
    const bool is_spoken = type == eBcastMessageType::CommsLine || type == eBcastMessageType::LogEntry;
    const uint32_t ship = client.PlayerSimID();
    const bool is_own_ship = ship != 0 && (sender == ship || sender == client.IDForClient(ship));
    return is_spoken && is_own_ship && text.Length() <= kMaxPlayerBroadcastLength &&
           client.broadcast_allowance.Spend(1, FnTimeWin32::SystemMilliseconds());
}

void FcServer::ReceiveFire(Client& client, const FmMultiplayFire& fire) {
    // A ship that has just respawned fires under its client's identifier until it hears the server's; the
    // others know it only by the server's, and its own client must not hear the shot back.
    const uint32_t firer = client.proxies.Get(fire.Sender(), fire.Sender());
    if (!MayRelayFire(client, firer, fire))
        return;
    const uint32_t target = ServerIDOf(fire.TargetID());
    OnFire(firer, fire.WeaponName(), target, fire.TargetName());
    AddFireMessage(firer, fire.WeaponName(), target, fire.TargetName());
}

// Every client that is told of a shot makes it. So a player fires only from his own sims and from those of the
// server's that it has handed him to fly, since otherwise one player could turn any ship on any other; with no
// longer names than a ship's systems have; and no oftener than the fastest ship can, or one player could fill every
// other player's line and world with shots.
bool FcServer::MayRelayFire(Client& client, uint32_t firer, const FmMultiplayFire& fire) {
    const bool is_own = client.proxy_ids.Contains(firer) || client.flown_sims.Contains(firer);
    return is_own && fire.WeaponName().Length() <= kMaxFireNameLength &&
           fire.TargetName().Length() <= kMaxFireNameLength &&
           client.fire_allowance.Spend(1, FnTimeWin32::SystemMilliseconds());
}

bool FcServer::IsOtherPlayersSim(const Client& client, uint32_t id) const {
    for (const auto& [player, other] : m_clients) {
        const uint32_t sim_id = other.player_sim_id;
        if (&other != &client && sim_id != 0 && (id == sim_id || id == other.IDForClient(sim_id)))
            return true;
    }
    return false;
}

void FcServer::AddServerProxy(Client& client, uint32_t client_sim_id, const FcString& template_name, float time,
                              FcBitArchive& packet) {
    FcString rejection;
    FiSim* sim = FCreatePeerSim(template_name, "server", rejection).release();
    if (!sim)
        return RejectClient(client.player, rejection);

    m_p_world->AddSim(sim);
    sim->SetNetRole(FiSim::eNetRole::Proxy);
    sim->SetRemoteID(client_sim_id);
    sim->ReadCreatePacket(packet);
    sim->ReadUpdatePacket(packet, 0);
    sim->SetSimFlag(FiSim::kAlwaysInteresting);

    const uint32_t id = sim->ID();
    if (IsPlayerSim(sim))
        AdoptPlayerSim(client, *sim);
    if (!FObjectExists(id))  // The game has turned the player away.
        return;

    std::unique_ptr<FiSimMemento> memento = sim->CreateMemento();
    sim->UpdateMemento(*memento);
    memento->SetTime(time);
    client.known_sims.Set(id, std::move(memento));
    client.proxies[client_sim_id] = id;
    client.proxy_ids[id] = client_sim_id;
}

void FcServer::AdoptPlayerSim(Client& client, FiSim& sim) {
    client.player_sim_id = sim.ID();
    client.player_name = sim.Name();
    OnNewPlayer(&sim);
    if (!m_p_network_device->MeasuresLatency())
        client.pinged = true;
    client.send_player_id = true;
}

void FcServer::DeleteProxy(Client& client, uint32_t client_sim_id) {
    const uint32_t id = client.proxies.Get(client_sim_id);
    if (id == 0)
        return;
    client.Forget(id);
    if (client.player_sim_id == id)
        client.player_sim_id = 0;
    FiSim::Delete(FFind<FiSim>(id));
}

void FcServer::ReceiveUpdate(Client& client, const FcPtr<FmMultiplayUpdateSim>& update) {
    const bool is_own = client.proxies.Contains(update->Sender());
    const uint32_t id = client.proxies.Get(update->Sender(), update->Sender());
    FiSim* sim = client.known_sims.Contains(id) ? FFind<FiSim>(id) : nullptr;
    if (!sim || sim->IsSimFlagSet(FiSim::kIgnoreClientUpdates) || update->TimeStamp() < client.last_update_time)
        return;
    if (is_own && IsBeforeRespawn(client, id))
        return;

    // A ship of the server's that reads a player's update becomes his proxy for good, so the server takes such
    // updates only from a player that it has let fly the sim.
    if (!is_own && !client.flown_sims.Contains(id))
        return;

    if (is_own) {
        MementoFromSim(id)->SetNetworkDelay(ClientNetworkDelay(client));
        client.last_update_time = update->TimeStamp();
    }
    sim->SendMessage(update);
}

bool FcServer::HandOver(uint32_t player_sim_id, uint32_t sim_id) {
    Client* pilot = nullptr;
    for (auto& [player, client] : m_clients) {
        if (!pilot && player_sim_id != 0 && client.PlayerSimID() == player_sim_id)
            pilot = &client;
    }
    // A client's own sims go by its identifiers, which the server's never are: one that resolves is a client's.
    if (!pilot || !pilot->known_sims.Contains(sim_id) || !FFind<FiSim>(sim_id) || ResolveProxyID(sim_id) != 0)
        return false;
    TakeBack(sim_id);
    pilot->flown_sims.Insert(sim_id);
    return true;
}

void FcServer::TakeBack(uint32_t sim_id) {
    for (auto& [player, client] : m_clients)
        client.flown_sims.Remove(sim_id);
}

bool FcServer::IsBeforeRespawn(Client& client, uint32_t server_id) const {
    const uint32_t* until = client.respawns_in_flight.Find(server_id);
    if (!until)
        return false;
    // Across the wrap of the millisecond clock.
    if (static_cast<int32_t>(FnTimeWin32::AppTime() - *until) < 0)
        return true;
    client.respawns_in_flight.Remove(server_id);
    return false;
}

void FcServer::ReceiveCollision(Client& client, const FcPtr<FmBase>& collision) {
    const uint32_t id = collision->Sender();
    FiSim* sim = client.known_sims.Contains(id) ? FFind<FiSim>(id) : nullptr;
    if (sim && (sim->NetRole() == FiSim::eNetRole::ReportingReplica || !IsOtherPlayersSim(client, id)))
        sim->SendMessage(collision);
}

void FcServer::ReceiveUserMessage(const FmMultiplayUser& message) {
    const uint32_t id = ServerIDOf(message.Sender());
    const uint32_t second_id = ServerIDOf(message.SecondID());
    FDebugTraceEngine(kTraceWarning, "User Message received: id=%u id2=%u type=%d, data=\"%s\"\n", id, second_id,
                      message.UserType(), message.UserData().CString());
    OnUserMessage(message.UserType(), id, second_id, message.UserData());
}

uint32_t FcServer::ServerIDOf(uint32_t id) const {
    return FFind<FiSim>(id) ? id : ResolveProxyID(id);
}

uint32_t FcServer::ResolveProxyID(uint32_t id) const {
    for (const auto table : {&Client::proxies, &Client::proxy_ids}) {
        for (const auto& [player, client] : m_clients) {
            if (const uint32_t* counterpart = (client.*table).Find(id))
                return *counterpart;
        }
    }
    return 0;
}

FiSimMemento* FcServer::MementoFromSim(uint32_t sim_id) const {
    for (const auto& [player, client] : m_clients) {
        FiSimMemento* memento = client.MementoOf(sim_id);
        if (memento && memento->Sim())
            return memento;
    }
    return nullptr;
}

void FcServer::OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) {
    for (auto& [player, client] : m_clients) {
        if (FiSimMemento* memento = client.MementoOf(sim.ID())) {
            if (!memento->Collided())
                client.collided_sims.push_back(sim.ID());
            memento->SetCollisionInfo(other, point, normal);
        }
    }
}

void FcServer::OnSimDestruction(FiSim* sim) {
    ForEachClient([this, sim](Client& client) {
        if (!sim || !client.known_sims.Contains(sim->ID()))
            return;
        if (client.player_sim_id == sim->ID() && IsPlayerSim(sim)) {
            client.last_attacker = FindLastAttacker(sim);
            client.player_sim_id = 0;
            SignalStateChange();
        }
        client.ReleaseProxy(sim->ID());
    });
}
