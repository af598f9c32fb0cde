// Reading the morph targets and morph channels of a QXO2 file.

#include "engine/graphics/model/Model.h"

namespace {

constexpr uint32_t kTargetHeaderSize = 8;
constexpr uint32_t kTargetVertexSize = 24;

/// Far more than any model has, and few enough to allocate on a file's word.
constexpr uint32_t kMaxMorphChannels = 4096;
/// That of a key with an empty name.
constexpr uint32_t kSmallestKeySize = 26;
constexpr float kSecondsPerFrame = 0.04f;

/// Like vertices, these floats are stored in the machine's own byte order.
bool ReadVector(FcIFFFile& iff, FcVector& vector) {
    std::array<float, 3> components{};
    const bool read = iff.Read(components.data(), sizeof components);
    vector = {components[0], components[1], components[2]};
    return read;
}

bool ReadTarget(FcIFFFile& iff, FiSurface& surface) {
    const uint32_t count = surface.VertexCount();
    if (iff.ChunkRemaining() < kTargetHeaderSize + uint64_t{count} * kTargetVertexSize)
        return false;
    iff.ReadNat64();  // The header is not used.

    FcArray<FcVector> positions(count);
    FcArray<FcVector> normals(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadVector(iff, positions[i]) || !ReadVector(iff, normals[i]))
            return false;
    }
    surface.AddMorphTarget(positions.Data(), normals.Data());
    return true;
}

/// The targets are dealt out to the surfaces in rounds, from the last surface to the first.
bool ReadTargets(FcIFFFile& iff, const FcArray<FiSurface*>& surfaces) {
    uint32_t dealt = 0;
    for (bool found = !surfaces.IsEmpty() && iff.SeekFirstChunk(FcModel::DELTChunk); found;
         found = iff.SeekNextChunk(FcModel::DELTChunk)) {
        if (!ReadTarget(iff, *surfaces[surfaces.Count() - 1 - dealt++ % surfaces.Count()]))
            return false;
    }
    return true;
}

bool ReadKey(FcIFFFile& iff, FcArray<FcModel::sMorphChannel>& channels) {
    if (iff.ChunkRemaining() < kSmallestKeySize)
        return false;
    const uint32_t index = iff.ReadNat32();
    if (index >= kMaxMorphChannels)
        return false;

    const FcString name = iff.ReadString();
    const float time = static_cast<float>(iff.ReadNat32()) * kSecondsPerFrame;
    const bool spline = iff.ReadBool();
    const float tension = iff.ReadFloat32();
    const float continuity = iff.ReadFloat32();
    const float bias = iff.ReadFloat32();
    const float value = iff.ReadFloat32();

    FcModel::sMorphChannel& channel = channels[index];
    channel.name = (name + FcString::Formatted("%u", index)).ToLowerCase();
    channel.envelope.AddKeyframe(time, value, spline, tension, continuity, bias);
    channel.envelope.SetExtendMode(FeExtendMode::Repeat);
    return true;
}

}  // namespace

bool FcModel::ReadQXOMorph(FcIFFFile& iff) {
    if (!ReadTargets(iff, m_surfaces) || !iff.SeekFirstChunk(FRAMChunk))
        return false;

    const int32_t keys_per_channel = iff.ReadInt32();
    const uint32_t channel_count = iff.ReadNat32();
    if (keys_per_channel < 0 || channel_count > kMaxMorphChannels)
        return false;

    FcArray<sMorphChannel> channels;
    channels.SetSize(channel_count);
    for (int64_t keys = int64_t{keys_per_channel} * channel_count; keys > 0; --keys) {
        if (!ReadKey(iff, channels))
            return false;
    }
    m_morph_channels = std::move(channels);
    return true;
}
