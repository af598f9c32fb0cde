#pragma once

#include <cstdint>

#include "engine/utils/containers/List.h"
#include "engine/utils/object/ModuleObject.h"
#include "engine/utils/text/GUID.h"

/// The transport of a network game, which a plug-in provides: it finds, hosts and joins sessions, and carries
/// messages between their machines. Every machine of a session has a number. The server is 1, and 0 is nobody.
///
/// Whoever opens a session names a listener, the client or server object. Everything reaches that object, and only
/// during Update: the messages that have arrived (see MessageFrame.h), and the device's own notices, which have
/// sender 0 (see NetworkMessages.h). The server is told of every client that joins or leaves, a client only of itself.
class FiNetworkDevice : public FcObject {
    ZELK_CLASS(FiNetworkDevice, FcObject)

public:
    /// What the sender would like for a game message. A device is free to treat all alike.
    struct sDelivery {
        bool essential = false;  ///< The peers fall out of step without it.
        bool timely = false;     ///< It is worth less the later it arrives.
    };
    static constexpr sDelivery kPlain{false, false};
    static constexpr sDelivery kEssential{true, false};
    static constexpr sDelivery kTimely{false, true};

    static constexpr uint8_t kServerMachine = 1;

    /// Why a server turned a join away before letting it in, or ended the session itself.
    enum class eRefusal : uint8_t {
        None,      ///< It did not, or nothing answered at all.
        Full,      ///< Every place was taken.
        Refused,   ///< For another reason, such as a server of another application.
        ShutDown,  ///< No refusal: the server was stopped, after letting the machine in or not.
    };

    /// Makes the device from a name of the form "module.Class".
    static bool Create(const FcString& class_name);
    static void Destroy();
    static FiNetworkDevice* Instance() { return m_p_instance; }
    /// True without a device too.
    static bool IsNotServerSession() { return !m_p_instance || !m_p_instance->IsServerSession(); }

    /// Only machines with the same GUID see each other's sessions.
    void SetApplicationGUID(const FcGUID& guid) { m_application_guid = guid; }
    FcList<FcString> Protocols() const { return m_protocols; }

    /// Whether a lobby application has launched the game into a session.
    virtual bool IsLobbySession() const = 0;
    virtual bool Initialise() = 0;
    /// Names the application class of the dedicated server, for a lobby to launch.
    virtual void SetServerApplication(const FcString& class_name) = 0;
    /// Initialise may follow.
    virtual void Terminate() = 0;

    /// Takes an index into Protocols.
    virtual bool SetProtocol(uint32_t index) = 0;
    /// Connects the protocol, to that host unless the address is empty.
    virtual bool ConnectHost(const FcString& address) = 0;
    virtual bool Connect() = 0;

    // Sessions. A session index is a position in Sessions.

    virtual void BeginSessionSearch() = 0;
    /// The names of those found so far.
    virtual FcList<FcString> Sessions() = 0;
    virtual uint32_t SessionPlayers(uint32_t session) const = 0;
    virtual uint32_t SessionMaxPlayers(uint32_t session) const = 0;
    /// The map that the session plays, as its server names it, and how long its answer took to come back, in
    /// milliseconds. Empty and 0 for a session that has not said, or on a device that cannot tell.
    virtual FcString SessionMap(uint32_t /*session*/) const { return {}; }
    virtual uint32_t SessionPing(uint32_t /*session*/) const { return 0; }
    virtual void EndSessionSearch() = 0;

    virtual bool HostSession(const FcString& name, uint32_t listener, uint32_t max_players) = 0;
    /// Tells the machines that search which map the hosted session plays.
    virtual void SetSessionMap(const FcString& /*map*/) {}
    virtual bool JoinSession(uint32_t session, uint32_t listener) = 0;
    virtual bool JoinLobbySession(uint32_t listener) = 0;
    /// Why the server of the last join ended the session, before letting the machine play or by stopping, so that
    /// the player can be told more than that it was lost. Read it before CloseSession.
    virtual eRefusal JoinRefusal() const { return eRefusal::None; }
    /// Leaves the session or, on the server, ends it. The listener may call this from a handler.
    virtual void CloseSession() = 0;

    virtual uint8_t ServerPlayer() const = 0;
    virtual bool IsServerSession() const = 0;
    virtual bool IsClientSession() const = 0;
    /// In either role.
    virtual bool IsInSession() const = 0;
    virtual uint32_t HostPort() const = 0;
    /// The leave notice follows in an Update. The listener may call this from a handler.
    virtual void DisconnectPlayer(uint8_t machine) = 0;
    /// The machine has its world and is playing: from now on a silence of the device's shorter time-out for players
    /// drops it, so that the others do not fly on beside a ship that nobody steers. A machine that is still loading
    /// may go quiet for much longer. A client says it of the server once it plays, so that a server that has gone
    /// silent loses its players as soon as it would lose them.
    virtual void SetPlayerInGame(uint8_t /*machine*/) {}
    /// How long nothing at all has come from the machine, not even the transport's own keep-alives, in milliseconds.
    /// 0 where there is no link to it, and on a device that cannot tell.
    virtual uint32_t Silence(uint8_t /*machine*/) const { return 0; }

    // Messages.

    /// Sends what is queued, and delivers what has arrived.
    virtual void Update() = 0;
    /// The game path. The target names the peer's client or server object, but the peer does not rely on it.
    virtual void Send(uint8_t machine, uint32_t target, FcPtr<FmBase> message, sDelivery delivery) = 0;
    /// The control path.
    virtual void SendControl(uint8_t machine, FcPtr<FmBase> message) = 0;
    /// The backlog of messages that the link has not kept up with.
    virtual uint32_t SendQueueLength(uint8_t machine) const = 0;
    /// The round trip, in milliseconds. Of use only when MeasuresLatency.
    virtual uint32_t PlayerLatency(uint8_t machine) const = 0;
    virtual bool MeasuresLatency() const = 0;

    static FiNetworkDevice* m_p_instance;

protected:
    FiNetworkDevice() = default;

    /// Hands a message or a notice straight to the listener, if that still exists. Going by the registry instead
    /// would let a peer address any object, here or on a third machine.
    static void Deliver(uint32_t listener, FcPtr<FmBase> message);

    FcGUID m_application_guid;
    FcList<FcString> m_protocols;

private:
    static FcModuleObject<FiNetworkDevice> m_extension;
};
