// What the server tells a playing client in each update.

#include <algorithm>

#include "engine/sim/body/Sim.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/net/PeerSim.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"

namespace {

constexpr float kMillisecondsPerSecond = 1000;
/// Beyond the measured round trip, for the client's frame and the jitter of the link.
constexpr uint32_t kRespawnSettleMargin = 250;
/// However slow the link looks, a client's updates count again after this long.
constexpr uint32_t kRespawnSettleLimit = 2000;

/// Looks up the mementos of a walk's sims one sim ahead, and starts fetching each, so that the wait for one overlaps
/// the packet before: with many clients and sims the mementos lie far apart in memory. What it found stands for as
/// long as the client's table stays as it was.
class cMementoLookahead {
public:
    explicit cMementoLookahead(const FcKnownSims& known) : m_known(known) {}

    /// The sim's memento, or null; `next` is the sim that the walk reaches next, if there is one. Sims that the server
    /// does not send, such as missiles and beams, are neither looked up nor fetched.
    FiSimMemento* Find(const FiSim& sim, const FiSim* next) {
        const bool ahead = m_has_ahead && m_ahead_id == sim.ID() && m_version == m_known.Version();
        FiSimMemento* memento = ahead ? m_p_ahead : m_known.Find(sim.ID());
        m_has_ahead = next && next->IsSimFlagSet(FiSim::kCreateOnServer);
        if (m_has_ahead) {
            m_ahead_id = next->ID();
            m_p_ahead = m_known.Prefetch(m_ahead_id);
            m_version = m_known.Version();
        }
        return memento;
    }

private:
    const FcKnownSims& m_known;
    bool m_has_ahead = false;
    uint32_t m_ahead_id = 0;
    FiSimMemento* m_p_ahead = nullptr;
    uint64_t m_version = 0;
};

}  // namespace

void FcServer::BroadcastMessage(uint32_t sender, const FcString& text, eBcastMessageType type) {
    m_broadcasts.AddTail({text, sender, false, {}, type});
}

void FcServer::SendClientMessage(uint32_t recipients, const FcString& text, eBcastMessageType type) {
    if (recipients != 0)
        return;
    for (const auto& [player, client] : m_clients)
        m_broadcasts.AddTail({text, client.PlayerSimID(), true, {}, type});
}

void FcServer::AddUserMessage(uint32_t type, uint32_t id, uint32_t second_id, const FcString& data) {
    m_user_messages.AddTail({id, second_id, type, data});
}

void FcServer::AddFireMessage(uint32_t firer_id, const FcString& weapon, uint32_t target_id,
                              const FcString& target_name) {
    m_fire.AddTail({firer_id, weapon, target_id, target_name});
}

void FcServer::Send(const Client& client, FcPtr<FmBase> message, FiNetworkDevice::sDelivery delivery) {
    m_p_network_device->Send(client.player, client.object_id, std::move(message), delivery);
}

void FcServer::UpdateWorldToClient(Client& client) {
    if (!m_p_world)
        return;
    const bool congested = m_p_network_device->SendQueueLength(client.player) > m_send_queue_threshold;

    SendVanishedSims(client);
    if (client.send_player_id && client.PlayerSim()) {
        Send(client, FMakePtr<FmMultiplayServerPlayerID>(client.player_sim_id, FmMultiplay::Now()),
             FiNetworkDevice::kPlain);
        client.send_player_id = false;
    }
    SendSims(client, congested);
    SendFire(client);
    UpdateBroadcastMessages(client);
    UpdateUserMessages(client);
    PingWhenDue(client);
}

// A destruction goes as surely as a creation: a client that missed one would keep the sim, frozen where it was
// last told of, for as long as it plays, since the server forgets it and says nothing of it again.
void FcServer::SendVanishedSims(Client& client) {
    const float now = FmMultiplay::Now();
    for (const uint32_t id : FSimsGoneFrom(*m_p_world, client.known_sims)) {
        if (const uint32_t* client_id = client.proxy_ids.Find(id))
            Send(client, FMakePtr<FmMultiplayDestroyPlayer>(*client_id, now, client.last_attacker),
                 FiNetworkDevice::kEssential);
        else
            Send(client, FMakePtr<FmMultiplayDestroySim>(id, now), FiNetworkDevice::kEssential);
        client.Forget(id);
    }
}

// A respawn or congestion ends the pass: the remaining sims wait for the next update.
void FcServer::SendSims(Client& client, bool congested) {
    // Nothing in the pass adds or removes a player sim.
    const FcList<uint32_t> players = PlayerList();
    cMementoLookahead mementos(client.known_sims);
    for (auto sims = m_p_world->Sims(); !sims.IsDone(); sims.Next()) {
        FiSim& sim = *sims.Current();
        if (!sim.IsSimFlagSet(FiSim::kCreateOnServer))
            continue;

        auto next = sims;
        next.Next();
        FiSimMemento* memento = mementos.Find(sim, next.IsDone() ? nullptr : next.Current());
        if (!memento || client.resend_requests.RemoveValue(sim.ID()))
            SendCreation(client, sim);
        else if (sim.IsSimFlagSet(FiSim::kIgnoreClientUpdates) && client.proxy_ids.Contains(sim.ID()))
            return SendRespawn(client, sim);
        else if (congested)
            return;
        else if (sim.IsSimFlagSet(FiSim::kSendUpdates))
            SendChanges(client, sim, *memento, players.Contains(sim.ID()));
    }
}

void FcServer::SendCreation(Client& client, FiSim& sim) {
    std::unique_ptr<FiSimMemento> memento = sim.CreateMemento();
    if (!memento)
        return;
    Send(client, FAnnounceSim(sim, *memento, sim.NetRole() == FiSim::eNetRole::ReportingReplica),
         FiNetworkDevice::kEssential);
    if (!client.known_sims.Contains(sim.ID()))
        client.known_sims.Set(sim.ID(), std::move(memento));
}

void FcServer::SendRespawn(Client& client, FiSim& sim) {
    Send(client, FMakePtr<FmMultiplayRespawnSim>(client.IDForClient(sim.ID()), FmMultiplay::Now(), sim.Position()),
         FiNetworkDevice::kTimely);
    sim.ClearSimFlag(FiSim::kIgnoreClientUpdates);
    // The client flies on where it was until the message reaches it, and its updates from then are on their way
    // here: a round trip and a little more, in which they would put the sim back where the server moved it from.
    const float round_trip = 2 * ClientNetworkDelay(client);
    const uint32_t settling =
        std::min(FTruncate<uint32_t>(round_trip * kMillisecondsPerSecond) + kRespawnSettleMargin, kRespawnSettleLimit);
    client.respawns_in_flight[sim.ID()] = FnTimeWin32::AppTime() + settling;
}

void FcServer::SendChanges(Client& client, FiSim& sim, FiSimMemento& memento, bool is_player_sim) {
    const uint32_t id = client.IDForClient(sim.ID());
    const float now = FmMultiplay::Now();
    memento.Simulate(now - memento.Time());

    FcBitArchive packet(FcArchive::eMode::Store);
    bool complete = false;
    if (memento.Collided()) {
        sim.WriteCollisionPacket(packet, memento);
        Send(client, FMakePtr<FmMultiplayCollisionSim>(id, now, packet), FiNetworkDevice::kTimely);
    } else if (sim.WriteUpdatePacket(packet, memento, complete) != 0) {
        Send(client, FMakePtr<FmMultiplayUpdateSim>(id, now, ClientNetworkDelay(client), is_player_sim, packet),
             FiNetworkDevice::kTimely);
    }
}

void FcServer::SendFire(const Client& client) {
    if (!client.PlayerSim())
        return;
    for (const FcMultiplayFire& fire : m_fire) {
        if (fire.firer_id != client.player_sim_id)
            Send(client, FMakePtr<FmMultiplayFire>(fire, FmMultiplay::Now()), FiNetworkDevice::kTimely);
    }
}

void FcServer::UpdateBroadcastMessages(Client& client) {
    for (const auto& [text, sender, to_sender_only, team, type] : m_broadcasts) {
        if (to_sender_only ? sender == client.PlayerSimID() : team != client.team_name)
            Send(client, FMakePtr<FmMultiplayBroadcastPlayer>(sender, FmMultiplay::Now(), text, type),
                 FiNetworkDevice::kTimely);
    }
}

void FcServer::SendUserMessageAboutPlayer(const Client& about, uint32_t type, const FcString& data) {
    const uint32_t sim_id = about.PlayerSimID();
    for (const auto& [player, client] : m_clients) {
        if (&client != &about && client.state == Client::eControlState::Playing && client.known_sims.Contains(sim_id))
            Send(client, FMakePtr<FmMultiplayUser>(client.IDForClient(sim_id), FmMultiplay::Now(), 0, type, data),
                 FiNetworkDevice::kEssential);
    }
}

void FcServer::SendUserMessageTo(const Client& client, uint32_t type, const FcString& data) {
    Send(client, FMakePtr<FmMultiplayUser>(0, FmMultiplay::Now(), 0, type, data), FiNetworkDevice::kEssential);
}

void FcServer::UpdateUserMessages(Client& client) {
    for (const auto& [id, second_id, type, data] : m_user_messages)
        Send(client, FMakePtr<FmMultiplayUser>(client.IDForClient(id), FmMultiplay::Now(), second_id, type, data),
             FiNetworkDevice::kPlain);
}
