#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sim/body/SimMemento.h"
#include "engine/sim/server/KnownSims.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/native/TokenBucket.h"
#include "engine/utils/object/Message.h"
#include "engine/utils/text/String.h"

/// All that the server knows of one client machine, which it calls FcServer::Client. Sims are held by identifier,
/// since a parent or a world may delete one without a word.
struct FtServerClient {
    enum class eControlState : uint32_t {
        Finished = 0,  ///< The record goes at the next update.
        Connected = 1,
        InfoAsked = 2,
        Loading = 3,
        Playing = 4,
        Rejected = 5,
    };

    /// Null until the client has announced it, and once it is gone.
    FiSim* PlayerSim() const;
    /// 0 in the same cases.
    uint32_t PlayerSimID() const;
    /// The client's identifier for one of its own sims. Any other identifier stays as it is.
    uint32_t IDForClient(uint32_t server_id) const { return proxy_ids.Get(server_id, server_id); }
    /// Null for a sim that the client does not know.
    FiSimMemento* MementoOf(uint32_t server_id) const { return known_sims.Find(server_id); }

    /// Takes the sim out of `proxies`, if it is there, so that the client can no longer act on it as its own.
    void ReleaseProxy(uint32_t server_id);
    /// Takes the sim out of every table.
    void Forget(uint32_t server_id);

    /// The machine's number, and so the top byte of the identifiers made there.
    uint8_t player = 0;
    /// The machine's FcClient.
    uint32_t object_id = 0;
    /// As the client reports it.
    uint32_t ip_address = 0;

    eControlState state = eControlState::Connected;
    FcPtr<FmBase> pending_control_message;
    uint32_t resend_count = 0;
    uint32_t control_time = 0;  ///< When the wait for an answer began, in application milliseconds.

    uint32_t player_sim_id = 0;
    bool send_player_id = false;
    uint32_t last_attacker = 0;
    /// The sims that the client has, by server identifier, each with the state last sent.
    FcKnownSims known_sims;
    /// The sims whose mementos have a collision to report, so that only those need clearing after an update.
    std::vector<uint32_t> collided_sims;
    /// The server identifiers of the sims that the client created, by its own; and the reverse.
    FcMap<uint32_t, uint32_t> proxies;
    FcMap<uint32_t, uint32_t> proxy_ids;
    FcList<uint32_t> resend_requests;
    float last_update_time = 0;  ///< The time stamp of the last update to one of its proxies.
    /// The client's own sims that the server has just placed, by server identifier, each with the application
    /// millisecond until which the client's updates of it are still ones it sent before it heard where.
    FcMap<uint32_t, uint32_t> respawns_in_flight;

    bool pinged = false;
    uint32_t ping_sequence = 0;
    uint32_t ping_echoes = 0;
    FcList<float> latency_samples;  ///< Seconds, newest first.
    float mean_latency = 0;
    uint32_t ping_time = 0;  ///< Milliseconds.

    /// How many broadcasts the player may still have relayed: a few at once, as a taunt or two and a line would
    /// come, then one a second.
    FcTokenBucket broadcast_allowance{5, 1};

    // Every shot, or every volley of a linked group, is one fire message. The fastest fire of any ship of the game
    // is a fighter's: two plasma cannons of 0.25 s, which a player who gives his weapons all the power that the
    // settings allow makes three times as fast, 24 shots a second, with missiles every second and decoys every
    // 1.5 s besides: under 26 a second. A line that stalls hands over at once all that it held, and a player whose
    // line is silent for longer than its time-out (10 s) is dropped, so no honest burst holds more than about 260.

    /// Shots a second that a player may have relayed, more than twice the fastest that any ship can fire.
    static constexpr uint32_t kFireRate = 60;
    /// Shots at once, more than twice what the longest stall that a player survives can hold.
    static constexpr uint32_t kFireBurst = 600;
    /// How many shots the player may still have relayed.
    FcTokenBucket fire_allowance{kFireBurst, kFireRate};
    /// The sims of the server's that the server has handed to the player to fly, and whose updates it takes from
    /// him. None but the server puts one here, and a sim has one pilot at a time.
    FcSet<uint32_t> flown_sims;

    FcString player_name;
    FcString team_name = "none";
    int32_t frag_count = 0;
    uint32_t killed_count = 0;
    uint32_t flags_count = 0;
    uint32_t skill = 0;
};
