#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/sim/body/SimSession.h"
#include "engine/sim/net/MultiplayRecords.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/server/ServerClient.h"
#include "engine/utils/native/Timer.h"

class FcBitArchive;
class FcServerStatus;
class FcWorld;
class FmMultiplayClientInfo;
class FmMultiplayControlPing;
class FmMultiplayFire;
class FmMultiplayUpdateSim;
class FmMultiplayUser;

/// Hosts a network game. It owns the world that counts, takes each client machine through the handshake, keeps a
/// proxy of every sim that a client creates, and ten times a second tells every client how the world has changed.
/// It also relays chat, user messages and weapon fire, keeps the scores, and cycles through maps.
///
/// It knows nothing of the game itself: the game's subclass builds the world and answers the events. Nothing that
/// a client sends is trusted. Call Initialise, Start, then Tick once a frame, and Terminate before deleting it.
///
/// A client index counts the client records in map order, with or without a player sim. Past the last record the
/// accessors answer 0 or nothing, and the setters do nothing.
class FcServer : public FcObject, public FiSimServer {
    ZELK_CLASS(FcServer, FcObject)

public:
    using Client = FtServerClient;

    enum class eSortMode : uint32_t { Frags = 0, Flags = 1 };

    struct sBroadcastMessage {
        FcString text;
        uint32_t sender = 0;
        bool to_sender_only = false;
        FcString team;
        eBcastMessageType type = eBcastMessageType::None;
    };

    /// The longest broadcast text relayed from a player, in characters: more than a typed line or a taunt holds, and
    /// no more than a client shows of a line.
    static constexpr uint32_t kMaxPlayerBroadcastLength = 255;
    /// The longest weapon or target part named in a shot relayed from a player, in characters: several times the
    /// longest name of a ship's system in the game.
    static constexpr uint32_t kMaxFireNameLength = 64;

    struct sUserMessage {
        uint32_t id = 0;
        uint32_t second_id = 0;
        uint32_t type = 0;
        FcString data;
    };

    FcServer();
    ~FcServer() override;

    // The session.

    /// Hosts on the first protocol whose name contains `protocol`. A limit of 0 admits 8 players but is reported as
    /// 0, which browsers show as full.
    virtual bool Initialise(const FcString& world_name, const FcString& protocol, const FcString& session_name,
                            uint32_t max_players);
    virtual void Terminate();
    virtual void Start();
    virtual void Stop();
    virtual void Tick();
    void OnMessage(FcPtr<FmBase> message) override;

    bool IsRunning() const { return m_running; }
    /// Why the last Initialise failed, in words; empty after one that succeeded.
    const FcString& FailureReason() const { return m_failure; }
    FcWorld* World() const { return m_p_world; }
    const FcString& WorldName() const { return m_world_name; }
    /// The name that browsers show, the default one when none was given.
    const FcString& SessionName() const { return m_session_name; }
    /// The port that status answers come from: the query port, or the next free one when that is taken; 0 when
    /// none are being answered.
    uint32_t StatusPort() const;
    virtual FcString PackageName() const { return {}; }
    virtual FcString PackageINI() const { return {}; }
    virtual uint32_t ProtocolVersion() const { return 0; }
    /// This machine's, in network byte order.
    uint32_t IPAddress() const;
    uint32_t PingTime() const;

    uint32_t DebugMode() const { return m_debug_mode; }
    void SetDebugMode(uint32_t mode) { m_debug_mode = mode; }
    void SetClientPinging(bool pinging) { m_client_pinging = pinging; }

    // Clients.

    /// Counts only those with a player sim.
    uint32_t ClientCount() const;
    /// The identifier of the client's player sim, or 0.
    virtual uint32_t ClientID(uint32_t index) const;
    /// -1 when no client has that player sim.
    virtual int32_t ClientIndexFromID(uint32_t id) const;
    uint32_t ClientIPAddress(uint32_t index) const;
    uint32_t ClientPingTime(uint32_t index) const;
    /// The identifiers of the player sims, the last client's first.
    FcList<uint32_t> PlayerList() const;
    /// Asks a client to leave. Asking again disconnects it.
    virtual void RejectClient(uint8_t player, const FcString& reason);

    // What to send with the next update.

    virtual void BroadcastMessage(uint32_t sender, const FcString& text, eBcastMessageType type);
    /// With `recipients` 0, sends each client the text as if from its own player sim. Otherwise does nothing.
    virtual void SendClientMessage(uint32_t recipients, const FcString& text, eBcastMessageType type);
    void AddUserMessage(uint32_t type, uint32_t id, uint32_t second_id, const FcString& data);
    void AddFireMessage(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name);

    // Replication.

    uint32_t ResolveProxyID(uint32_t id) const override;
    /// That of the first client that knows the sim.
    FiSimMemento* MementoFromSim(uint32_t sim_id) const override;
    /// Lets the player whose ship that is fly one of the server's own sims, as when the server grants him a remote
    /// link: from now on the server takes his updates of it, and passes on its shots, and nobody else's. False, and
    /// nothing changes, when the ship is nobody's or the sim is not one of the server's that his client knows.
    bool HandOver(uint32_t player_sim_id, uint32_t sim_id);
    /// The sim is nobody's to fly any more, as when its remote link is cut.
    void TakeBack(uint32_t sim_id);
    void OnSimDestruction(FiSim* sim) override;
    void OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

    // The game's part.

    virtual bool IsPlayerSim(FiSim*) { return false; }
    virtual bool IsOpponentSim(FiSim*, FiSim*) { return false; }
    virtual void OnNewPlayer(FiSim*) {}
    virtual void OnPlayerLeave(FiSim*) {}
    virtual void OnPlayerKilled(FiSim*) {}
    /// The identifiers are the client's word: judge them before acting on them.
    virtual void OnUserMessage(uint32_t /*type*/, uint32_t /*id*/, uint32_t /*second_id*/, const FcString& /*data*/) {}
    /// Replaces the world once a game has ended.
    virtual void ResetWorld() {}
    virtual void CalculateScores() {}
    /// Follows each update, for every sim that a client knows. The sim is null when it is gone.
    virtual void ResetSimInfo(FiSim*) {}

    // Scores.

    virtual uint32_t ClientKilledCount(uint32_t index) const;
    virtual int32_t ClientFragCount(uint32_t index) const;
    virtual uint32_t ClientFlagsCount(uint32_t index) const;
    virtual const FcString& ClientTeamName(uint32_t index) const;
    virtual void SetClientKilledCount(uint32_t index, uint32_t count);
    virtual void SetClientFragCount(uint32_t index, int32_t count);
    virtual void SetClientFlagsCount(uint32_t index, uint32_t count);
    virtual void SetClientTeamName(uint32_t index, const FcString& team);
    virtual void ResetClientScores();

    /// Sends that client a score table with the next update.
    void AddSendScores(uint32_t index) { m_score_requests.AddTail(index); }
    /// Adds a line to the next table only.
    void AddBotEndGameInfo(const FcMultiplayGameInfo& info) { m_bot_scores.AddTail(info); }
    void SetWinningTeamName(const FcString& team) { m_winning_team = team; }
    /// Any other value leaves the tables unsorted.
    void SetSortMode(eSortMode mode) { m_sort_mode = mode; }

    static bool CompareFrags(const FcMultiplayGameInfo& a, const FcMultiplayGameInfo& b);
    static bool CompareFlags(const FcMultiplayGameInfo& a, const FcMultiplayGameInfo& b);
    /// Highest first. Lines that tie come out in the reverse of their order.
    static void SortInFragOrder(FtScoreTable& table);
    static void SortInFlagOrder(FtScoreTable& table);

    // The end of a game, and the next one.

    /// Ends the game at the next update. The clients are told, then forgotten, and their links closed once what they
    /// were sent has reached them.
    virtual void SetEndGame() { m_end_game_requested = true; }
    bool IsCycling() const { return !m_cycle_packages.IsEmpty(); }
    /// The coming entry of the cycle. Without a cycle the package name and the map become empty. When the entry's
    /// description is missing, the package name and INI stay as they are.
    void GetNextCycleInfo(FcString& package_name, FcString& map, FcString& package_ini);
    void SetNextCycle();
    /// Either cuts the cycle down to its first entry.
    void SetNextPackage(const FcString& name);
    void SetNextMap(const FcString& name);

    // What server browsers are told.

    /// The secret that identifies the game to the master server.
    virtual FcString QueryKey() const { return {}; }
    /// Lets the master server know that there is something new to ask about.
    void SignalStateChange();
    /// Each writes as much of its answer as fits, with a terminator.
    void QueryBasic(char* buffer, uint32_t size) const;
    void QueryInfo(char* buffer, uint32_t size) const;
    void QueryRules(char* buffer, uint32_t size) const;
    void QueryPlayers(char* buffer, uint32_t size) const;

    const FcString& QueryGameType() const { return m_game_type; }
    void SetQueryGameType(const FcString& type) { m_game_type = type; }
    uint32_t QueryFragLimit() const { return m_frag_limit; }
    void SetQueryFragLimit(uint32_t limit) { m_frag_limit = limit; }
    uint32_t QueryTimeLimit() const { return m_time_limit; }
    void SetQueryTimeLimit(uint32_t limit) { m_time_limit = limit; }

    // Settings. Those about bots are only kept for the game.

    static bool QueryAIBots() { return m_ai_bots; }
    static void SetQueryAIBots(bool bots) { m_ai_bots = bots; }
    static float QueryAIBotsSkillLevel() { return m_ai_bots_skill; }
    static void SetQueryAIBotsSkillLevel(float skill) { m_ai_bots_skill = skill; }
    static uint32_t QueryAIBotsCount() { return m_ai_bots_count; }
    static void SetQueryAIBotsCount(uint32_t count) { m_ai_bots_count = count; }
    static bool QueryArcadeMode() { return m_arcade_mode; }
    static void SetQueryArcadeMode(bool arcade) { m_arcade_mode = arcade; }
    static uint32_t QueryPort() { return m_query_port; }
    static void SetQueryPort(uint32_t port) { m_query_port = port; }

    static FcArray<FcString> m_cycle_packages;  ///< Descriptions under "ini:/multiplayer/packages/".
    static FcArray<FcString> m_cycle_maps;
    static bool m_ai_bots;
    static float m_ai_bots_skill;
    static uint32_t m_ai_bots_count;
    static bool m_arcade_mode;
    static uint32_t m_query_port;
    static FcString m_query_location;
    static FcString m_password;
    static bool m_internet_visible;
    /// A client gets no updates while more messages than this wait for it.
    static uint32_t m_send_queue_threshold;

    static constexpr uint32_t m_control_resend_limit = 3;
    static constexpr double m_control_timeout = 15.0;  ///< Seconds.
    /// How many chances to ping a client pass between two pings.
    static constexpr uint32_t m_ping_rate = 10;
    static constexpr uint32_t m_network_latency_mean_depth = 5;

protected:
    /// Null fails Initialise.
    virtual FcWorld* CreateWorld(const FcString& /*world_name*/) { return nullptr; }
    /// Traces the reason, keeps it for FailureReason, and answers false.
    bool FailToStart(const FcString& reason);
    virtual void DestroyWorld(FcWorld* world);
    virtual uint32_t FindLastAttacker(FiSim*) { return 0; }
    virtual void OnFire(uint32_t /*firer_id*/, const FcString& /*weapon*/, uint32_t /*target_id*/,
                        const FcString& /*target_name*/) {}
    /// Each comes just before its score table is built.
    virtual void OnEndGame() {}
    virtual void OnUpdateScores() {}
    /// The package and map that the end-game message announces: the cycle's coming entry, or empty without a cycle.
    virtual void NextGame(FcString& package_name, FcString& map);

    // Connections and the handshake.

    virtual void OnNetworkDeviceControlMessage(FcPtr<FmBase> message);
    virtual void OnClientConnect(uint8_t player);
    virtual void OnClientDisconnect(uint8_t player);
    /// A machine at that address was turned away by the network device, since every player's place was taken.
    virtual void OnClientRefused(const FcString& address);
    virtual void OnSessionLost();
    /// Deletes the client's proxies, but keeps its record.
    void RemoveClient(uint8_t player);
    /// Puts a record back to its starting values, all but its latency samples.
    void SetClientDefaults(Client& client);

    virtual void MaintainClient(Client& client);
    virtual void OnClientControlMessage(Client& client, FcPtr<FmBase> message);
    virtual bool CheckVersion(uint32_t version) const;
    virtual bool CheckPlayer(const FcString& password) const;
    virtual void CheckControlTimeout(Client& client);
    void SendControlMessage(Client& client, FcPtr<FmBase> message);
    /// False once the limit is used up.
    bool ResendControlMessage(Client& client);
    void ClearControlConnection(Client& client);

    virtual void OnPing(Client& client, FcPtr<FmBase> message);
    /// The seconds that a message takes one way.
    float ClientNetworkDelay(Client& client);

    // Play.

    virtual void OnClientMessage(Client& client, FcPtr<FmBase> message);
    virtual void AddServerProxy(Client& client, uint32_t client_sim_id, const FcString& template_name, float time,
                                FcBitArchive& packet);
    virtual void UpdateWorldToClient(Client& client);
    /// A broadcast goes to the clients whose team is NOT the one that it names. So a team message reaches everybody
    /// but that team, and a plain broadcast everybody whose team name is not empty.
    void UpdateBroadcastMessages(Client& client);
    /// Sends every other playing client, at once rather than with the next update, a user message about the
    /// client's player sim: so that it arrives before whatever the next update says of that sim.
    void SendUserMessageAboutPlayer(const Client& about, uint32_t type, const FcString& data);
    /// Sends the one client, at once, a user message that names no sim.
    void SendUserMessageTo(const Client& client, uint32_t type, const FcString& data);
    /// Whether the client has been let in past the version and the password. A machine is told nothing of the game
    /// before, and one that is still joining, or was turned away, takes no place that a browser should show as taken.
    static bool IsAdmitted(const Client& client);
    void UpdateUserMessages(Client& client);
    virtual void SendScoresMessage(Client& client, FtScoreTable scores);
    virtual void SendEndGameMessage(Client& client, FtScoreTable scores);

    FiNetworkDevice* m_p_network_device = nullptr;
    FcWorld* m_p_world = nullptr;  ///< From CreateWorld, for DestroyWorld.
    FcString m_world_name;
    FcString m_advertised_map;          ///< The world name that the network device last told searching machines.
    FcMap<uint32_t, Client> m_clients;  ///< By player number.

    // For server browsers. The game's CreateWorld sets the game's name and version.
    FcString m_session_name;
    uint32_t m_max_players = 0;
    FcString m_game_name;
    FcString m_game_version;
    FcString m_game_type = "DM";
    FcString m_game_mode = "openplaying";
    uint32_t m_frag_limit = 0;
    uint32_t m_time_limit = 0;
    uint32_t m_teamplay = 0;

private:
    bool OpenSession(const FcString& protocol, const FcString& session_name, uint32_t max_players);
    void UpdateClients();
    /// Tells the network device which map is played, when that has changed.
    void AdvertiseMap();
    /// In map order. The visitor may add and remove records.
    void ForEachClient(const std::function<void(Client&)>& visit);
    const Client* ClientAt(uint32_t index) const;
    Client* ClientAt(uint32_t index);

    void AnnounceDeparture(uint8_t player);
    void ReceiveClientInfo(Client& client, const FmMultiplayClientInfo& info);
    void SendRejection(Client& client, const FcString& reason);
    void PingWhenDue(Client& client);
    void ReceivePingAnswer(Client& client, const FmMultiplayControlPing& answer);

    bool IsOtherPlayersSim(const Client& client, uint32_t id) const;
    /// Whether a shot from the client is one that its player may have fired, and then counts it.
    bool MayRelayFire(Client& client, uint32_t firer, const FmMultiplayFire& fire);
    void ReceiveFire(Client& client, const FmMultiplayFire& fire);
    /// Whether a broadcast from the client is one that a player may have relayed to the others, and then counts it.
    bool MayRelayBroadcast(Client& client, uint32_t sender, const FcString& text, eBcastMessageType type);
    /// What a client may not do in the name of another's player sim: move it, fire and talk.
    void ReceiveAction(Client& client, const FcPtr<FmBase>& message);
    void AdoptPlayerSim(Client& client, FiSim& sim);
    void DeleteProxy(Client& client, uint32_t client_sim_id);
    void ReceiveUpdate(Client& client, const FcPtr<FmMultiplayUpdateSim>& update);
    void ReceiveCollision(Client& client, const FcPtr<FmBase>& collision);
    void ReceiveUserMessage(const FmMultiplayUser& message);
    /// A sim named by a client in either numbering, in the server's: the identifier of a sim here stays as it is.
    uint32_t ServerIDOf(uint32_t id) const;

    void Send(const Client& client, FcPtr<FmBase> message, FiNetworkDevice::sDelivery delivery);
    void SendVanishedSims(Client& client);
    void SendSims(Client& client, bool congested);
    void SendCreation(Client& client, FiSim& sim);
    void SendRespawn(Client& client, FiSim& sim);
    /// Whether an update of that own sim of the client's may have left before the client heard of its respawn.
    bool IsBeforeRespawn(Client& client, uint32_t server_id) const;
    void SendChanges(Client& client, FiSim& sim, FiSimMemento& memento, bool is_player_sim);
    void SendFire(const Client& client);

    FtScoreTable BuildScoreTable();
    void SendRequestedScores();
    void EndGame();
    void CutCycleToOneEntry();

    bool m_running = false;
    FcString m_failure;
    uint32_t m_debug_mode = 0;
    FcTimer m_update_timer;
    std::unique_ptr<FcServerStatus> m_p_status;  ///< Null unless queries are being answered.

    bool m_client_pinging = true;
    uint32_t m_ping_counter = 0;  ///< One for all clients, so that the pings rotate among them.

    FcList<sBroadcastMessage> m_broadcasts;
    FcList<sUserMessage> m_user_messages;
    FcList<FcMultiplayFire> m_fire;

    FcList<uint32_t> m_score_requests;
    FtScoreTable m_bot_scores;
    FcString m_winning_team;
    eSortMode m_sort_mode = eSortMode::Frags;
    bool m_end_game_requested = false;
    uint32_t m_cycle_index = 0;
};
