// The client's side of the connection: the device's notices, the handshake, pings and the end of a game.

#include "engine/sim/client/Client.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/HostAddress.h"

void FcClient::OnMessage(FcPtr<FmBase> message) {
    const bool from_server = message->SenderPlayer() == m_server_player;
    if (message->IsKindOf(FmNetworkControl::kID)) {
        // A control message that is not a multiplay one is a notice from the device and passes
        // whoever its sender is, since the join notice has to arrive before m_server_player is
        // known. Multiplay control passes only from the server's player.
        const bool is_notice = !message->IsKindOf(FmMultiplayControl::kID);
        if (is_notice || from_server)
            OnServerControlMessage(std::move(message));
    } else if (from_server || m_state == eState::Disconnected) {
        OnServerMessage(std::move(message));
    }
}

void FcClient::OnServerControlMessage(FcPtr<FmBase> message) {
    if (FCast<FmNetworkSessionLost>(message)) {
        OnSessionLost();
    } else if (const auto* join = FCast<FmNetworkClientJoin>(message)) {
        // OnConnect moves the state to Connected, so this same join message also goes through
        // ContinueHandshake below.
        m_client_uid = join->ClientUID();
        FcRegistry::Instance().SetUniqueMachineID(m_client_uid);
        OnConnect(m_p_network_device->ServerPlayer());
    } else if (FCast<FmNetworkClientLeave>(message)) {
        OnDisconnect();
    } else if (FCast<FmMultiplayControlPing>(message)) {
        OnPing(message);
    } else if (const auto* end = FCast<FmMultiplayEndGame>(message)) {
        ReceiveEndGame(*end);
    }

    // Tested after the dispatch, on the state it leaves behind. Once ReceiveWorldInfo has set
    // Accepted or Rejected, further handshake messages are ignored.
    if (m_state == eState::Connected)
        ContinueHandshake(message);

    const auto* rejected = FCast<FmMultiplayRejected>(message);
    // The range relies on the order in which eState declares its values. A state outside it, such
    // as the Disconnected that a lost session leaves, is not turned into Rejected.
    if (rejected && m_state >= eState::Connected && m_state <= eState::Playing)
        OnRejected(rejected->Reason(), true);
}

void FcClient::ContinueHandshake(const FcPtr<FmBase>& message) {
    // Zero means not yet known. The first message with a non-zero sender fixes the identifier that
    // Send later passes as the addressee.
    if (m_server_id == 0)
        m_server_id = message->Sender();

    if (FCast<FmMultiplaySendClientInfo>(message))
        SendControlMessage(FMakePtr<FmMultiplayClientInfo>(ID(), ProtocolVersion(), m_password, FHostAddress()));
    else if (const auto* info = FCast<FmMultiplayWorldInfo>(message))
        ReceiveWorldInfo(*info);
}

void FcClient::ReceiveWorldInfo(const FmMultiplayWorldInfo& info) {
    m_world_name = info.WorldName();
    m_package_name = info.PackageName();
    m_package_ini = info.PackageINI();
    m_arcade_mode = info.ArcadeMode();
    // Equal versions are required. On a mismatch the client rejects itself, with false so that the
    // session is left open.
    if (info.ProtocolVersion() == ProtocolVersion())
        m_state = eState::Accepted;
    else
        OnRejected("mp_reject_client_wrong_version", false);
}

void FcClient::ReceiveEndGame(const FmMultiplayEndGame& end) {
    if (m_state == eState::Playing) {
        m_end_game_info = end.Info();
        // A named next package means that the server goes on to another game.
        m_server_request_cycling = !end.NextPackage().IsEmpty();
        OnEndGame(m_end_game_info, end.WinningTeamName(), m_server_request_cycling);
    } else {
        // Outside play there is no result to show, so the end of the game becomes a request to
        // disconnect.
        m_requested_disconnect = true;
    }
    m_game_ended = true;
}

void FcClient::OnPing(FcPtr<FmBase> message) {
    const auto* ping = FCast<FmMultiplayControlPing>(message);
    // The sender field of a ping tells its direction, and only those marked as the server's are
    // answered.
    if (ping && ping->Sender() == FmMultiplayControlPing::kFromServer)
        Send(ping->Answer(), FiNetworkDevice::kTimely);
}

void FcClient::OnConnect(uint8_t server_player) {
    m_server_player = server_player;
    EnterState(eState::Connected);
}

void FcClient::OnDisconnect() {
    m_server_player = 0;
    EnterState(eState::Disconnected);
}

void FcClient::OnSessionLost() {
    if (m_p_network_device)
        m_p_network_device->CloseSession();
    EnterState(eState::Disconnected);
}

// Serves both the server's refusal and the client's own, as when a replica cannot be created;
// close_session is true only for the former.
void FcClient::OnRejected(const FcString& reason, bool close_session) {
    FDebugTraceEngine(kTraceAlways, "Client has been rejected by the server - reason \"%s\"\n", reason.CString());
    ++m_rejected_count;
    m_last_rejected_reason = reason;
    if (m_p_network_device && close_session)
        m_p_network_device->CloseSession();
    EnterState(eState::Rejected);
}

void FcClient::SendControlMessage(FcPtr<FmBase> message) {
    m_control_resend_count = 0;
    // Kept after sending so that ResendControlMessage can repeat it. A new message replaces it and
    // starts the count afresh.
    m_p_last_control_message = std::move(message);
    m_p_network_device->SendControl(m_server_player, m_p_last_control_message);
}

bool FcClient::ResendControlMessage() {
    // The count rises before the comparison: with a limit of 3, three calls resend and the fourth
    // returns false. With no message kept, the count stays as it is.
    if (!m_p_last_control_message || ++m_control_resend_count > m_control_resend_limit)
        return false;
    m_p_network_device->SendControl(m_server_player, m_p_last_control_message);
    return true;
}
