#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/sim/body/SimSession.h"
#include "engine/sim/net/MultiplayRecords.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/containers/Set.h"
#include "engine/utils/native/Timer.h"

class FcWorld;
class FmMultiplayCreateSim;
class FmMultiplayEndGame;
class FmMultiplayRespawnSim;
class FmMultiplayUpdateSim;
class FmMultiplayWorldInfo;

/// Runs the game that the player plays, alone or over the network. It builds the world and ticks it. In a network
/// game it first goes through the handshake with the server, and then keeps the two worlds in step: it reports the
/// sims that it owns, and keeps a replica of each of the server's.
///
/// It knows nothing of the game itself. The game's subclass builds the world and answers the events, all of which
/// happen inside Tick.
class FcClient : public FcObject, public FiSimClient {
    ZELK_CLASS(FcClient, FcObject)

public:
    enum class eState : uint32_t {
        Joining = 0,
        Disconnected = 1,
        Connected = 2,  ///< The handshake is under way.
        Accepted = 3,   ///< The next tick builds the world. Single player starts here.
        Loading = 4,    ///< Seen only by the ticks that run from inside CreateWorld.
        Ready = 5,
        Playing = 6,
        Rejected = 7,
    };

    struct sBroadcastMessage {
        uint32_t sender = 0;
        FcString team;  ///< Empty for a broadcast to all.
        FcString text;
        eBcastMessageType type = eBcastMessageType::None;
    };

    struct sUserMessage {
        uint32_t first_id = 0;
        uint32_t second_id = 0;
        uint32_t type = 0;
        FcString data;
    };

    static void Create();
    static void Destroy();
    static FcClient* Instance() { return m_p_instance; }

    FcClient();
    /// Call Terminate first.
    ~FcClient() override;

    // The session.

    /// Takes an index into the device's list of sessions. All three are false for a client already initialised.
    virtual bool InitialiseMultiPlayer(uint32_t session);
    virtual bool InitialiseMultiPlayerFromLobby();
    virtual bool InitialiseSinglePlayer();
    /// Stops, destroys the world and leaves the session.
    virtual void Terminate();
    virtual void Start();
    /// Does nothing in a network game, which cannot be paused.
    virtual void Stop();
    virtual void Tick();
    void OnMessage(FcPtr<FmBase> message) override;

    bool IsInitialised() const { return m_initialised; }
    bool IsRunning() const { return m_running; }
    bool IsNetGame() const { return m_p_network_device != nullptr; }
    eState State() const { return m_state; }
    /// This machine's number in the session.
    uint8_t ClientUID() const { return m_client_uid; }
    /// How long nothing has come from the server, in milliseconds: 0 outside a network game, or with no link to it.
    uint32_t ServerSilence() const;
    virtual uint32_t ProtocolVersion() const { return 0; }
    uint32_t PingTime() const;

    FcWorld* World() const { return m_p_world; }
    const FcString& WorldName() const { return m_world_name; }
    const FcString& PackageName() const { return m_package_name; }
    const FcString& PackageINI() const { return m_package_ini; }
    bool ArcadeMode() const { return m_arcade_mode; }

    // How the game ended.

    bool IsGameEnded() const { return m_game_ended; }
    /// The game ended before this client was playing it.
    bool RequestedDisconnect() const { return m_requested_disconnect; }
    /// Whether another game follows on the same server.
    bool ServerRequestCycling() const { return m_server_request_cycling; }
    void SetServerRequestCycling(bool cycling) { m_server_request_cycling = cycling; }
    /// The last score table received.
    const FtScoreTable& EndGameInfo() const { return m_end_game_info; }

    /// Whether the last client was destroyed while rejected. Asking clears it.
    static bool WasRejected();
    /// See FmMultiplayRejected::Reason.
    static const FcString& RejectedReason() { return m_last_rejected_reason; }
    static uint32_t RejectedCount() { return m_rejected_count; }
    static uint32_t InitialisedFromLobbyCount() { return m_initialised_from_lobby_count; }

    // Players, by the local identifiers of their sims.

    /// Newest first.
    const FcList<uint32_t>& PlayerList() const { return m_players; }
    uint32_t PlayerCount() const { return m_players.Count(); }
    /// 0 past the end.
    uint32_t PlayerID(uint32_t index) const;
    /// Names this machine's player sim, in place of the previous one.
    void AddOwnPlayer(uint32_t id, uint32_t previous_id);
    virtual bool IsPlayerSim(FiSim*) { return false; }

    /// "[empty]" past the end.
    FcString Taunt(uint32_t index) const;

    // What to send with the next update.

    void AddBroadcastMessage(const FcString& text, uint32_t sender, eBcastMessageType type);
    /// See FcServer::UpdateBroadcastMessages for who gets it.
    void AddBroadcastTeamMessage(const FcString& team, const FcString& text, uint32_t sender, eBcastMessageType type);
    /// These also go out while the world is being built.
    void AddUserMessage(uint32_t type, uint32_t first_id, uint32_t second_id, const FcString& data);
    void AddFireMessage(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name);

    // Replication.

    uint32_t ResolveProxyID(uint32_t id) const override;
    FiSimMemento* MementoFromSim(uint32_t sim_id) const override;
    void RemoveFromProxyTable(const FiSim& sim) override;
    /// The replicas of the server's sims in the world now, those destroyed that have yet to go among them: a wreck
    /// burns for seconds, and a server could announce and shoot down sims far faster than they go.
    uint32_t ReplicaCount() const { return m_server_ids.Count() + m_destroyed_replicas.Count(); }
    /// More than any real game makes: a server that announces further sims is not believed, and they are not made.
    static constexpr uint32_t kMaxReplicas = 1024;
    /// A replica's name is cut to this many characters, more than any line on the screen shows.
    static constexpr uint32_t kMaxReplicaNameLength = 255;
    /// Makes the sim a purely local one. It is for the game's override to destroy it.
    void OnSimDestruction(FiSim* sim, uint32_t last_attacker) override;
    void OnCollision(FiSim& sim, FiSim& other, const FcDoubleVector& point, const FcVector& normal) override;

    // Events. Identifiers are local ones, except where it says otherwise.

    /// The sender is the server's identifier.
    virtual void ForwardBroadcastMessage(const FcString& /*text*/, uint32_t /*sender*/, eBcastMessageType) {}
    virtual void OnEndGame(const FtScoreTable&, const FcString& /*winning_team*/, bool /*cycling*/) {}
    virtual void OnScores(const FtScoreTable&, const FcString& /*winning_team*/) {}
    virtual void OnNewPlayer(FiSim* sim);
    virtual void OnPlayerLeave(FiSim* sim);
    virtual void OnRespawn(uint32_t /*sim_id*/) {}
    virtual void OnUserMessage(uint32_t /*type*/, uint32_t /*first_id*/, uint32_t /*second_id*/,
                               const FcString& /*data*/) {}
    /// The identifiers are as the server sent them.
    virtual void OnFire(uint32_t /*firer_id*/, const FcString& /*weapon*/, uint32_t /*target_id*/,
                        const FcString& /*target_name*/) {}

    virtual void OnConnect(uint8_t server_player);
    virtual void OnDisconnect();
    virtual void OnOtherClientConnect(uint8_t /*machine*/) {}
    virtual void OnOtherClientDisconnect(uint8_t /*machine*/) {}
    virtual void OnSessionLost();
    virtual void OnRejected(const FcString& reason, bool close_session);

    static FcClient* m_p_instance;

    static FcArray<FcString> m_taunts;
    static FcString m_password;
    /// Updates slow down while more messages than this wait for the server.
    static uint32_t m_send_queue_threshold;
    static constexpr uint32_t m_control_resend_limit = 4;

protected:
    static void SetInstance(FcClient* client) { m_p_instance = client; }

    /// Null rejects the client. The names come from the server, and the package's may be empty. Whole frames may
    /// run from in here (FnSystem::ProgressTick), which keeps the connection alive.
    virtual FcWorld* CreateWorld(const FcString& /*world_name*/, const FcString& /*package_name*/) { return nullptr; }
    virtual void DestroyWorld(FcWorld* world);

    virtual void OnServerControlMessage(FcPtr<FmBase> message);
    virtual void OnServerMessage(FcPtr<FmBase> message);
    virtual void OnPing(FcPtr<FmBase> message);

    void SendControlMessage(FcPtr<FmBase> message);
    /// Sends the last control message again. False once the limit is used up.
    bool ResendControlMessage();
    void MaintainConnection() {}

    virtual void UpdateWorldToServer();
    void UpdateBroadcastMessages();
    void UpdateUserMessages();

    /// Goes to DestroyWorld in the end. The game may point it at another world as the player travels.
    FcWorld* m_p_world = nullptr;
    /// The server's identifiers of sims to ask for again with the next update.
    FcList<uint32_t> m_resend_requests;

private:
    static constexpr uint32_t kMaxUpdateRate = 10;

    bool CompleteJoin(bool joined);
    void EnterState(eState state);
    void RejectWorld();
    void BuildWorld();
    void KeepAliveWhileLoading();
    void BeginPlaying();
    void Play();
    void AdaptUpdateRate();

    void ContinueHandshake(const FcPtr<FmBase>& message);
    void ReceiveWorldInfo(const FmMultiplayWorldInfo& info);
    void ReceiveEndGame(const FmMultiplayEndGame& end);

    /// The sim that the server means by that identifier, or null.
    FiSim* FindProxy(uint32_t id) const;
    /// Takes a local identifier out of all three tables.
    void Forget(uint32_t sim_id);
    void CreateReplica(const FmMultiplayCreateSim& create);
    /// Whether there is room for another replica; the first refusal of each spell at the limit is traced.
    bool HasRoomForReplica(const FmMultiplayCreateSim& create);
    /// Lets go of the destroyed replicas that have left the world.
    void ForgetDeletedReplicas();
    void ReceiveUpdate(const FmMultiplayUpdateSim& update);
    void ReceiveRespawn(const FmMultiplayRespawnSim& respawn);
    void ReceivePlayerID(uint32_t server_id);

    void Send(FcPtr<FmBase> message, FiNetworkDevice::sDelivery delivery);
    void ReportDepartedSims();
    void ReportSim(FiSim& sim);
    void ReportNewSim(FiSim& sim);
    void ReportMotion(FiSim& sim, uint32_t id);
    void ReportCollision(FiSim& sim);

    static FcString m_last_rejected_reason;
    static uint32_t m_rejected_count;
    static uint32_t m_initialised_from_lobby_count;
    static bool m_been_rejected;

    FiNetworkDevice* m_p_network_device = nullptr;
    bool m_initialised = false;
    bool m_running = false;
    eState m_state = eState::Joining;
    std::optional<eState> m_state_after_loading;  ///< Set when the session ends during CreateWorld.
    int32_t m_heap_when_ready = 0;

    uint32_t m_server_id = 0;
    uint8_t m_server_player = 0;
    uint8_t m_client_uid = 0;
    FcPtr<FmBase> m_p_last_control_message;
    uint32_t m_control_resend_count = 0;

    FcString m_world_name;
    FcString m_package_name;
    FcString m_package_ini;
    bool m_arcade_mode = false;

    FcTimer m_update_timer;
    uint32_t m_update_rate = kMaxUpdateRate;  ///< Updates a second.

    /// Local identifiers, by the server's identifier of a replica, or by the local one of an owned sim.
    FcMap<uint32_t, uint32_t> m_proxies;
    /// The server's identifier of each replica, by its local one.
    FcMap<uint32_t, uint32_t> m_server_ids;
    /// By local identifier.
    FcMap<uint32_t, std::unique_ptr<FiSimMemento>> m_mementos;
    /// Local identifiers of replicas that the server destroyed, for as long as they are still there.
    FcSet<uint32_t> m_destroyed_replicas;
    bool m_refusing_replicas = false;  ///< The last announcement found the replicas at their limit.

    FcList<uint32_t> m_players;
    uint32_t m_own_player_id = 0;
    uint32_t m_own_player_server_id = 0;

    FcList<sBroadcastMessage> m_broadcasts;
    FcList<sUserMessage> m_user_messages;
    FcList<FcMultiplayFire> m_fire;

    FtScoreTable m_end_game_info;
    bool m_game_ended = false;
    bool m_requested_disconnect = false;
    bool m_server_request_cycling = false;
};
