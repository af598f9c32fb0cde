/*
 * Registers the game messages and defines the wire form of those with fields of their own. Each
 * Serialise here lets FmMultiplay handle its part first, time stamp included, then stores or loads
 * its fields in a fixed order that both machines must share.
 */
#include "engine/sim/net/GameMessages.h"

#include "engine/utils/archive/BitArchive.h"

ZELK_REGISTER_MESSAGE(FmMultiplayDestroySim);
ZELK_REGISTER_MESSAGE(FmMultiplayDestroyPlayer);
ZELK_REGISTER_MESSAGE(FmMultiplayBroadcastPlayer);
ZELK_REGISTER_MESSAGE(FmMultiplayUser);
ZELK_REGISTER_MESSAGE(FmMultiplayBroadcastTeam);
ZELK_REGISTER_MESSAGE(FmMultiplayFire);
ZELK_REGISTER_MESSAGE(FmMultiplayResendRequest);
ZELK_REGISTER_MESSAGE(FmMultiplayServerPlayerID);
ZELK_REGISTER_MESSAGE(FmMultiplayScores);

void FmMultiplayDestroyPlayer::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_last_attacker;
}

void FmMultiplayBroadcastPlayer::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_text << m_type;
}

void FmMultiplayUser::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_second_id << m_user_type << m_user_data;
}

void FmMultiplayBroadcastTeam::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    // The team sits between the text and the type, so the layout is not that of
    // FmMultiplayBroadcastPlayer with a field added at the end.
    archive << m_text << m_team << m_type;
}

void FmMultiplayFire::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_weapon_name << m_target_id << m_target_name;
}

void FmMultiplayResendRequest::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_sim_id;
}

void FmMultiplayScores::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    // Loading a table appends to it, so load into a fresh message, or the earlier lines stay in
    // front.
    archive << m_info << m_winning_team;
}
