// How the server admits clients, watches over their connections and drops them.

#include <numeric>

#include "engine/sim/body/Sim.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/sim/server/Server.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/native/TimeUnits.h"

namespace {

using eControlState = FcServer::Client::eControlState;

// The sequence number travels as a uint8_t, so it has to wrap within one byte.
constexpr uint32_t kLastPingSequence = UINT8_MAX;
/// Seconds taken off each latency sample, for the time that a ping waits for a frame to read it.
constexpr double kLatencyAllowance = 0.01;
/// A sample of this many seconds shows a stall, not the link.
constexpr double kStallLatency = 1;

/// Null when the machine has no record.
FcServer::Client* BeginDeparture(FcMap<uint32_t, FcServer::Client>& clients, uint8_t player) {
    // Shared start of both ways out. The pointer returned refers to the entry in `clients` and is
    // good only until that entry is removed.
    FDebugTraceEngine(kTraceWarning, "Client %d tried to disconnect from the server\n", player);
    FcServer::Client* client = clients.Find(player);
    if (!client)
        FDebugTraceEngine(kTraceWarning, "WARNING: Client %d is not connected - ignoring\n", player);
    return client;
}

void DeleteProxies(FcServer::Client& client) {
    // The table is emptied before the first deletion, and the loop runs over the detached copy. A
    // ReleaseProxy call made while a sim is being deleted therefore finds nothing to remove and
    // cannot disturb the iteration.
    for (const auto& [client_id, server_id] : std::exchange(client.proxies, {}))
        FiSim::Delete(FFind<FiSim>(server_id));
}

}  // namespace

void FcServer::OnNetworkDeviceControlMessage(FcPtr<FmBase> message) {
    if (const auto* join = FCast<FmNetworkClientJoin>(message))
        OnClientConnect(join->ClientUID());
    else if (const auto* leave = FCast<FmNetworkClientLeave>(message))
        OnClientDisconnect(leave->ClientUID());
    else if (FCast<FmNetworkSessionLost>(message))
        OnSessionLost();
    else if (const auto* refused = FCast<FmNetworkClientRefused>(message))
        OnClientRefused(refused->Address());
    else
        FDebugTraceEngine(kTraceScreens, "Unknown control message %s\n", message->Name());
}

void FcServer::OnClientConnect(uint8_t player) {
    FDebugTraceEngine(kTraceWarning, "Client %d tried to connect to the server...\n", player);
    // A second join for the same number leaves the existing record, with its state and sims,
    // untouched.
    if (m_clients.Contains(player))
        return FDebugTraceEngine(kTraceWarning, "WARNING: Client %d is already connected - ignoring\n", player);

    Client& client = m_clients[player];
    SetClientDefaults(client);
    // Set after the reset, which would put the number back to 0. The record starts as Connected,
    // and the next MaintainClient call sends the first request.
    client.player = player;
    FDebugTraceEngine(kTraceWarning, "Client %d connected to the server\n", player);
    SignalStateChange();
}

// A record that is reset keeps what it has learnt of its link's latency; only the mean starts again.
void FcServer::SetClientDefaults(Client& client) {
    // Moved out first, because the assignment below puts every field back to its initialiser.
    FcList<float> latency_samples = std::move(client.latency_samples);
    client = {};
    client.latency_samples = std::move(latency_samples);
}

void FcServer::OnClientRefused(const FcString& address) {
    FDebugTraceEngine(kTraceAlways, "Refused a client at %s: the server is full\n", address.CString());
}

void FcServer::OnClientDisconnect(uint8_t player) {
    Client* client = BeginDeparture(m_clients, player);
    if (!client)
        return;
    // The game hears of the departure while the player's sim still exists; DeleteProxies may
    // delete that sim.
    if (FiSim* sim = client->PlayerSim())
        OnPlayerLeave(sim);
    DeleteProxies(*client);
    // `client` dangles from here on, which is why AnnounceDeparture takes the number and not the
    // record.
    m_clients.Remove(player);
    AnnounceDeparture(player);
}

// Deletes the client's sims and signals the change, but leaves the record in `m_clients` and does
// not call OnPlayerLeave.
void FcServer::RemoveClient(uint8_t player) {
    if (Client* client = BeginDeparture(m_clients, player)) {
        DeleteProxies(*client);
        AnnounceDeparture(player);
    }
}

void FcServer::AnnounceDeparture(uint8_t player) {
    FDebugTraceEngine(kTraceWarning, "Client %d disconnected from the server\n", player);
    SignalStateChange();
}

void FcServer::OnSessionLost() {
    m_p_network_device->CloseSession();
}

// One step of the connection's state machine. Connected asks for the client's details, the waiting
// states only watch the clock, and Playing sends the world. The moves to Loading and Playing come
// from the client's answers, in OnClientControlMessage.
void FcServer::MaintainClient(Client& client) {
    switch (client.state) {
        case eControlState::Finished: return;
        case eControlState::Connected:
            SendControlMessage(client, FMakePtr<FmMultiplaySendClientInfo>(ID()));
            client.state = eControlState::InfoAsked;
            return;
        case eControlState::InfoAsked:
        case eControlState::Loading:
        case eControlState::Rejected: return CheckControlTimeout(client);
        case eControlState::Playing: return UpdateWorldToClient(client);
    }
    // Every named state returns above, so only a value outside the enumeration gets here.
    FDebugTraceEngine(kTraceWarning, "Unknown state %d for client %d - cannot maintain client\n",
                      static_cast<int>(client.state), client.player);
}

void FcServer::OnClientControlMessage(Client& client, FcPtr<FmBase> message) {
    if (client.state == eControlState::InfoAsked) {
        if (const auto* info = FCast<FmMultiplayClientInfo>(message))
            ReceiveClientInfo(client, *info);
    } else if (client.state == eControlState::Loading) {
        if (FCast<FmMultiplayClientReply>(message)) {
            // Restarts the wait, so a client that keeps replying during a long load is not timed
            // out. The pending message and its resend count stay as they are.
            client.control_time = FnTimeWin32::AppTime();
        } else if (FCast<FmMultiplayClientReady>(message)) {
            // From here MaintainClient no longer checks the control timeout, so a message still
            // pending is not sent again.
            client.state = eControlState::Playing;
            client.object_id = message->Sender();
            m_p_network_device->SetPlayerInGame(client.player);
        }
    } else if (client.state != eControlState::Playing) {
        FDebugTraceEngine(kTraceWarning, "Unexpected control message received and ignored byclient (#%d)\n",
                          client.player);
    }

    // Pings are handled in every state. This comes last because the message is moved away, and the
    // branches above still read it.
    if (FCast<FmMultiplayControlPing>(message))
        OnPing(client, std::move(message));
}

void FcServer::ReceiveClientInfo(Client& client, const FmMultiplayClientInfo& info) {
    // Both checks come before any change to the record, so a client that fails one gets only the
    // rejection and never reaches Loading.
    if (!CheckVersion(info.Version()))
        return SendRejection(client, "mp_reject_server_wrong_version");
    if (!CheckPlayer(info.Player()))
        return SendRejection(client, "mp_reject_server_player_invalid");

    // This becomes the pending message, the one that is repeated if the client falls silent while
    // Loading.
    SendControlMessage(client, FMakePtr<FmMultiplayWorldInfo>(ID(), ProtocolVersion(), m_world_name, PackageName(),
                                                              PackageINI(), m_arcade_mode));
    client.state = eControlState::Loading;
    client.ip_address = info.IPAddress();
}

bool FcServer::CheckVersion(uint32_t version) const {
    return version == ProtocolVersion();
}

bool FcServer::CheckPlayer(const FcString& password) const {
    // With no password set, whatever the client gives is accepted.
    return m_password.IsEmpty() || password == m_password;
}

void FcServer::RejectClient(uint8_t player, const FcString& reason) {
    Client* client = m_clients.Find(player);
    if (!client)
        return;

    // Rejection takes two steps: the first call sends the reason and leaves the connection open,
    // and a further call while the client is still Rejected disconnects it and marks the record
    // Finished.
    if (client->state == eControlState::Rejected) {
        m_p_network_device->DisconnectPlayer(player);
        FDebugTraceEngine(kTraceWarning, "Disconnected client %d reason: %s\n", player, reason.CString());
        client->state = eControlState::Finished;
    } else {
        SendRejection(*client, reason);
        FDebugTraceEngine(kTraceAlways, "Rejected Client %d reason: %s\n", player, reason.CString());
    }
}

void FcServer::SendRejection(Client& client, const FcString& reason) {
    // Sent as a control message so that its time starts the last wait, after which
    // CheckControlTimeout disconnects the client.
    SendControlMessage(client, FMakePtr<FmMultiplayRejected>(ID(), reason));
    client.state = eControlState::Rejected;
}

void FcServer::SendControlMessage(Client& client, FcPtr<FmBase> message) {
    // Each new message replaces the pending one and gets the full number of resends.
    client.resend_count = 0;
    client.pending_control_message = message;
    m_p_network_device->SendControl(client.player, message);
    client.control_time = FnTimeWin32::AppTime();
    FDebugTraceEngine(kTraceDetail, "Sent control message %s to client %d\n", message->Name(), client.player);
}

bool FcServer::ResendControlMessage(Client& client) {
    const FcPtr<FmBase> message = client.pending_control_message;
    // With a limit of 3, the calls that raise the count to 1, 2 and 3 send again, and the fourth
    // returns false.
    if (!message || ++client.resend_count > m_control_resend_limit)
        return false;

    m_p_network_device->SendControl(client.player, message);
    client.control_time = FnTimeWin32::AppTime();
    FDebugTraceEngine(kTraceDetail, "Resent control message %s to client %d, %d resend(s) remaining\n", message->Name(),
                      client.player, m_control_resend_limit - client.resend_count);
    return true;
}

void FcServer::ClearControlConnection(Client& client) {
    client.pending_control_message = nullptr;
    client.resend_count = 0;
    client.control_time = 0;
}

void FcServer::CheckControlTimeout(Client& client) {
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to 0x100
    // is 512 ms.
    const uint32_t waited = FnTimeWin32::AppTime() - client.control_time;
    // A wait exactly as long as the timeout still passes. With a timeout of 5 s and 3 resends, a
    // silent client is sent the message again after 5, 10 and 15 s, rejected after 20 and
    // disconnected after 25, at the earliest.
    if (!client.pending_control_message || waited <= m_control_timeout * kMillisecondsPerSecond)
        return;

    FDebugTraceEngine(kTraceWarning, "Control connection to client %d has timed out after %lg seconds. Resending...\n",
                      client.player, m_control_timeout);
    if (client.state == eControlState::Rejected) {
        m_p_network_device->DisconnectPlayer(client.player);
        FDebugTraceEngine(kTraceAlways, "Disconnected client %d\n", client.player);
    } else if (!ResendControlMessage(client)) {
        SendRejection(client, "Control connection timed out");
        FDebugTraceEngine(kTraceAlways, "Rejecting client %d due to timeout\n", client.player);
    }
}

void FcServer::PingWhenDue(Client& client) {
    // The tests run left to right, so the counter, which all clients share, advances only for a
    // client that is pinged. With a rate of 3, three such calls pass and the fourth sends.
    if (!m_client_pinging || !client.pinged || m_ping_counter++ != m_ping_rate)
        return;

    m_ping_counter = 0;
    // Runs from 1 to 255 and back to 1, so 0, the value of a new record, is never sent.
    client.ping_sequence = client.ping_sequence % kLastPingSequence + 1;
    Send(client,
         FMakePtr<FmMultiplayControlPing>(FmMultiplayControlPing::kFromServer, FnTimeWin32::AppTime(), 0,
                                          static_cast<uint8_t>(client.ping_sequence)),
         FiNetworkDevice::kTimely);
}

bool FcServer::IsAdmitted(const Client& client) {
    // Loading counts too, so OnClientMessage takes game messages that arrive before the client
    // reports itself ready.
    return client.state == eControlState::Loading || client.state == eControlState::Playing;
}

void FcServer::OnPing(Client& client, FcPtr<FmBase> message) {
    const auto* ping = FCast<FmMultiplayControlPing>(message);
    // The sender field tells the two directions apart: a client's own ping is answered at once,
    // and anything else is taken as the echo of one of the server's.
    if (ping && ping->Sender() == FmMultiplayControlPing::kFromClient)
        Send(client, ping->Answer(), FiNetworkDevice::kTimely);
    else if (ping)
        ReceivePingAnswer(client, *ping);
}

void FcServer::ReceivePingAnswer(Client& client, const FmMultiplayControlPing& answer) {
    ++client.ping_echoes;
    // An echo of an earlier ping is counted but not measured.
    if (answer.SequenceNumber() != client.ping_sequence)
        return;

    uint32_t sent_time = 0;
    uint32_t handling_delay = 0;
    answer.TimeStamps(sent_time, handling_delay);
    // The signed type lets a handling delay longer than the measured trip come out as a small
    // negative number, which the next line raises to 0, instead of a huge positive one.
    const auto round_trip = static_cast<int32_t>(answer.ReceivedTime() - sent_time - handling_delay);
    // Half the round trip, less the allowance: 100 ms gives 0.05 - 0.01 = 0.04 s.
    const double sample = std::max(FMillisecondsToSeconds<double>(round_trip) / 2 - kLatencyAllowance, 0.0);
    if (sample >= kStallLatency)
        return;

    FcList<float>& samples = client.latency_samples;
    samples.AddHead(static_cast<float>(sample));
    // One sample is added each time, so removing one from the tail, the oldest, keeps the list
    // within its depth.
    if (samples.Count() > m_network_latency_mean_depth)
        samples.RemoveTail();
    client.mean_latency = static_cast<float>(std::accumulate(samples.begin(), samples.end(), 0.0) / samples.Count());
    // Rounded to float first, or a mean such as 0.02f would fall a millisecond short.
    client.ping_time = FTruncate<uint32_t>(static_cast<float>(client.mean_latency * kMillisecondsPerSecond));
}

// One-way delay in seconds, which ReceiveUpdate stores in the sim's memento. It is 0 when pinging
// is off.
float FcServer::ClientNetworkDelay(Client& client) {
    if (!m_client_pinging)
        return 0;
    // Without a measuring device the delay is the mean from the server's own pings, already halved
    // in ReceivePingAnswer.
    if (!m_p_network_device->MeasuresLatency())
        return client.mean_latency;
    client.ping_time = m_p_network_device->PlayerLatency(client.player);
    // The device's figure is in milliseconds and is halved here: 80 gives 0.04 s.
    return static_cast<float>(FMillisecondsToSeconds<double>(client.ping_time) / 2);
}
