/*
 * Reads the header, directory and levels of a ZTEX file, checking each number before it is used.
 * Open has to succeed first, as it finds the size and the chunk offsets from which everything else
 * is worked out. SeekLevel then chooses a chunk and a level, and each ReadLevel takes the next one
 * down. The position in the file and m_level move together, so that LevelBytes tells what the
 * stored byte count must be.
 */
#include "plugins/vidcore7/textures/ZTEXReader.h"

#include <algorithm>
#include <array>

#include "engine/utils/streams/File.h"

namespace {

constexpr std::array kTag{'Z', 'T', 'E', 'X'};
constexpr uint32_t kVersion = 1;
// With this limit the largest RGB level has 32768 * 32768 * 3 = 3221225472 bytes, which still fits
// in the 32-bit count.
constexpr uint32_t kLongestSide = 32768;
constexpr uint32_t kEntryBytes = 8;

constexpr uint64_t kPixelBytes = 3;
constexpr uint64_t kBlockSide = 4;
constexpr uint64_t kBlockBytes = 8;

bool ReadTag(FiFile& file) {
    std::array<char, kTag.size()> tag{};
    return file.Remaining() >= tag.size() && file.Read(tag.data(), tag.size()) && tag == kTag;
}

bool SeekTo(FiFile& file, uint64_t position) {
    // Seek takes a signed 32-bit position, so the bound must be checked before the cast.
    return position <= std::min<uint64_t>(file.Size(), INT32_MAX) &&
           file.Seek(static_cast<int32_t>(position), FiFile::Position::Start);
}

}  // namespace

bool fcZTEXReader::HasTag(FiFile& file) {
    const bool found = ReadTag(file);
    SeekTo(file, 0);
    return found;
}

bool fcZTEXReader::Open() {
    const auto is_side = [](uint32_t pixels) { return pixels > 0 && pixels <= kLongestSide; };
    uint32_t version = 0;
    uint32_t unused = 0;
    uint32_t entries = 0;
    // The order matters: the words are read in sequence, and the size and the number of entries
    // are looked at only after that read has succeeded.
    return ReadTag(*m_p_file) && m_p_file->ReadLittleEndian(version, m_width, m_height, unused, entries) &&
           version == kVersion && is_side(m_width) && is_side(m_height) && ReadDirectory(entries);
}

/// The first chunk of each kind counts, and unknown kinds are passed over.
bool fcZTEXReader::ReadDirectory(uint32_t entries) {
    // Rejects a count that the file cannot hold before the loop starts. With 100 bytes left, 12
    // entries are the most.
    if (entries > m_p_file->Remaining() / kEntryBytes)
        return false;
    for (uint32_t entry = 0; entry < entries; ++entry) {
        uint32_t kind = 0;
        uint32_t offset = 0;
        if (!m_p_file->ReadLittleEndian(kind, offset))
            return false;
        if (kind < std::size(m_offsets) && !m_offsets[kind])
            m_offsets[kind] = offset;
    }
    return true;
}

fcZTEXReader fcZTEXReader::Twin(FiFile& file) const {
    fcZTEXReader twin = *this;
    twin.m_p_file = &file;
    return twin;
}

bool fcZTEXReader::SeekLevel(eKind kind, uint32_t level) {
    m_kind = kind;
    // The chunk must exist, since its offset is taken without a test; HasChunk tells.
    if (!SeekTo(*m_p_file, *m_offsets[static_cast<size_t>(kind)]))
        return false;
    // m_level is itself the counter, so LevelBytes gives the size of the level being skipped, and
    // the loop ends with it at the level asked for.
    for (m_level = 0; m_level < level; ++m_level) {
        if (!ReadLevelCount() || !SeekTo(*m_p_file, m_p_file->Where() + LevelBytes()))
            return false;
    }
    return m_p_file->Remaining() >= sizeof(uint32_t) + LevelBytes();
}

// DXT1 stores blocks of 4 by 4 pixels, and a partly covered block counts in full. A level of 30 by
// 10 has 8 * 3 blocks and takes 192 bytes, against 900 in RGB.
uint64_t fcZTEXReader::LevelBytes() const {
    const auto blocks = [](uint64_t side) { return (side + kBlockSide - 1) / kBlockSide; };
    const uint64_t width = m_width >> m_level;
    const uint64_t height = m_height >> m_level;
    return m_kind == eKind::RGB ? width * height * kPixelBytes : blocks(width) * blocks(height) * kBlockBytes;
}

bool fcZTEXReader::ReadLevelCount() {
    uint32_t count = 0;
    return m_p_file->ReadLittleEndian(count) && count == LevelBytes();
}

bool fcZTEXReader::ReadLevel(std::span<uint8_t> bytes) {
    const bool read = bytes.size() == LevelBytes() && ReadLevelCount() &&
                      m_p_file->Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // Moves on even after a failure, when the file may stand elsewhere, so the caller must stop or
    // seek again. It comes after the read because LevelBytes depends on it.
    ++m_level;
    return read;
}
