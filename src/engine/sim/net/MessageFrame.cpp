/*
 * Turns a message into a frame of bytes and back, through a bit archive. Decoding checks the
 * frame's size and the identifier's group before it creates a message, and whether the archive has
 * failed only after reading it all.
 */
#include "engine/sim/net/MessageFrame.h"

#include "engine/sim/net/Multiplay.h"
#include "engine/utils/archive/BitArchive.h"

namespace {

// The upper 16 bits: 0x000F00C9 gives 0x000F.
constexpr uint32_t GroupOf(uint32_t message_id) {
    return message_id >> 16;
}

/// The most that a bit archive can count.
constexpr size_t kMaxFrameBytes = UINT32_MAX / 8;

}  // namespace

FcArray<uint8_t> FEncodeMessage(FmBase& message) {
    FcBitArchive archive(FcArchive::eMode::Store);
    uint32_t id = message.ID();
    archive << id;
    message.Serialise(archive);

    FcArray<uint8_t> frame;
    frame.SetSize(archive.ByteCount());
    std::copy_n(archive.Bytes(), archive.ByteCount(), frame.begin());
    return frame;
}

FcPtr<FmBase> FDecodeMessage(std::span<const uint8_t> frame, uint8_t sender_player) {
    // Keeps the bit count below within 32 bits, as the multiplied size would otherwise be cut
    // short by the cast.
    if (frame.size() > kMaxFrameBytes)
        return nullptr;
    FcBitArchive archive(FcArchive::eMode::Load);
    archive.SetBits(frame.data(), static_cast<uint32_t>(frame.size() * 8));

    uint32_t id = 0;
    archive << id;
    if (GroupOf(id) != GroupOf(FmMultiplay::kID))
        return nullptr;
    FcPtr<FmBase> message = FcMessageRegistry::Instance().CreateMessage(id);
    if (!message)
        return nullptr;

    message->Serialise(archive);
    // Set after Serialise, so that it replaces any value taken from the bytes.
    message->SetSenderPlayer(sender_player);
    return archive.HasFailed() ? nullptr : message;
}
