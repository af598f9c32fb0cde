/*
 * Registers the control messages and defines their wire form. Each Serialise both stores and
 * loads, by the archive's mode, and handles the base's part first, so the order of the fields is
 * the format and must match on both machines. A ping also notes when it was loaded, from which its
 * answer works out the handling delay.
 */
#include "engine/sim/net/ControlMessages.h"

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/native/Time.h"

ZELK_REGISTER_MESSAGE(FmMultiplayControl);
ZELK_REGISTER_MESSAGE(FmMultiplaySendClientInfo);
ZELK_REGISTER_MESSAGE(FmMultiplayClientInfo);
ZELK_REGISTER_MESSAGE(FmMultiplayRejected);
ZELK_REGISTER_MESSAGE(FmMultiplayClientReady);
ZELK_REGISTER_MESSAGE(FmMultiplayWorldInfo);
ZELK_REGISTER_MESSAGE(FmMultiplayControlPing);
ZELK_REGISTER_MESSAGE(FmMultiplayClientReply);
ZELK_REGISTER_MESSAGE(FmMultiplayEndGame);

void FmMultiplayClientInfo::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_version << m_player << m_ip_address;
}

void FmMultiplayRejected::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_reason;
}

void FmMultiplayWorldInfo::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    // The protocol version follows the three strings, so this order differs from the
    // constructor's.
    archive << m_world_name << m_package_name << m_package_ini << m_protocol_version << m_arcade_mode;
}

void FmMultiplayControlPing::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_sent_time << m_handling_delay << m_sequence_number;
    // The arrival time is not sent. It is read from this machine's clock, the same one that Answer
    // subtracts it from.
    if (archive.IsLoading())
        m_received_time = FnTimeWin32::AppTime();
}

void FmMultiplayControlPing::TimeStamps(uint32_t& sent_time, uint32_t& handling_delay) const {
    sent_time = m_sent_time;
    handling_delay = m_handling_delay;
}

// Meant for a ping that was loaded. One sent at 1000, read here at 5000 and answered at 5030 goes
// back with 1000 and 30, so the two clocks need not agree.
FcPtr<FmBase> FmMultiplayControlPing::Answer() const {
    return FMakePtr<FmMultiplayControlPing>(kAnswer, m_sent_time, FnTimeWin32::AppTime() - m_received_time,
                                            m_sequence_number);
}

void FmMultiplayEndGame::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_info << m_next_package << m_next_map << m_winning_team;
}
