/*
 * Looks the player's sim up anew on every call, so a deleted one gives null or 0, and clears one
 * sim out of a client's tables.
 */
#include "engine/sim/server/ServerClient.h"

#include "engine/sim/body/Sim.h"

FiSim* FtServerClient::PlayerSim() const {
    return FFind<FiSim>(player_sim_id);
}

uint32_t FtServerClient::PlayerSimID() const {
    return PlayerSim() ? player_sim_id : 0;
}

void FtServerClient::ReleaseProxy(uint32_t server_id) {
    // The client may have given that identifier to a new sim already.
    const uint32_t* client_id = proxy_ids.Find(server_id);
    if (client_id && proxies.Get(*client_id) == server_id)
        proxies.Remove(*client_id);
}

void FtServerClient::Forget(uint32_t server_id) {
    // Must come first, since it finds the client's identifier through the `proxy_ids` entry
    // removed next.
    ReleaseProxy(server_id);
    proxy_ids.Remove(server_id);
    known_sims.Remove(server_id);
    resend_requests.RemoveValue(server_id);
    respawns_in_flight.Remove(server_id);
    flown_sims.Remove(server_id);
}
