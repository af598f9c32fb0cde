/*
 * Carries a sim's own packets between machines as plain bytes and hands them back to the sim at
 * the other end. A packet is copied into a message when it is built, travels through Serialise,
 * and is opened again by Packet() inside FiSim::OnMessage, which picks the reader by the message's
 * class.
 */
#include "engine/sim/net/SimMessages.h"

#include "engine/sim/body/Sim.h"
#include "engine/utils/archive/ContainerArchive.h"
#include "engine/utils/archive/MathsArchive.h"

ZELK_REGISTER_MESSAGE(FmMultiplayCreateSim);
ZELK_REGISTER_MESSAGE(FmMultiplayUpdateSim);
ZELK_REGISTER_MESSAGE(FmMultiplayCollisionSim);
ZELK_REGISTER_MESSAGE(FmMultiplayRespawnSim);

FmMultiplaySimPacket::FmMultiplaySimPacket(uint32_t sender, float time, const FcBitArchive& packet)
    : FmMultiplay(sender, time) {
    m_data.SetSize(packet.ByteCount());
    std::copy_n(packet.Bytes(), packet.ByteCount(), m_data.begin());
}

FcBitArchive FmMultiplaySimPacket::Packet() const {
    FcBitArchive packet(FcArchive::eMode::Load);
    // The array keeps no bit count, so the packet comes back as whole bytes: 3 bytes load as 24
    // bits, however few of the last 8 were written.
    packet.SetBits(m_data.Data(), m_data.Count() * 8);
    return packet;
}

void FmMultiplaySimPacket::SerialiseData(FcBitArchive& archive) {
    archive << m_data;
}

void FmMultiplayCreateSim::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_template_name << m_server_sim;
    // The base class has no Serialise of its own, so each message places the packet itself: here
    // last, in an update before the delta.
    SerialiseData(archive);
}

void FmMultiplayUpdateSim::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    SerialiseData(archive);
    archive << m_delta << m_is_player_sim;
    // Checked only on loading, where the bits come from another machine and may form a NaN or an
    // infinity.
    if (archive.IsLoading() && !std::isfinite(m_delta))
        archive.Fail();
}

void FmMultiplayCollisionSim::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    SerialiseData(archive);
}

void FmMultiplayRespawnSim::Serialise(FcBitArchive& archive) {
    Super::Serialise(archive);
    archive << m_position;
    if (archive.IsLoading() && !FiSim::IsWithin(m_position, FiSim::kWorldRange))
        archive.Fail();
}

void FiSim::OnMessage(FcPtr<FmBase> message) {
    if (const auto* create = FCast<FmMultiplayCreateSim>(message)) {
        FcBitArchive packet = create->Packet();
        ReadCreatePacket(packet);
        // Reads on in the same archive from where the create packet ended, so the first read must
        // consume exactly what was written. The time given is 0, not the message's stamp.
        ReadUpdatePacket(packet, 0);
    } else if (const auto* update = FCast<FmMultiplayUpdateSim>(message)) {
        FcBitArchive packet = update->Packet();
        ReadUpdatePacket(packet, update->TimeStamp());
    } else if (const auto* collision = FCast<FmMultiplayCollisionSim>(message)) {
        FcBitArchive packet = collision->Packet();
        ReadCollisionPacket(packet);
    } else if (const auto* respawn = FCast<FmMultiplayRespawnSim>(message)) {
        SetPosition(respawn->Position());
    } else {
        Super::OnMessage(std::move(message));
    }
}
