#pragma once

#include <cstdint>
#include <optional>
#include <span>

class FiFile;

/// Walks a ZTEX file, the engine's own texture file, and trusts nothing in it. Its numbers are little-endian words:
///
///     header      "ZTEX", the version (1), width, height, a word that is not read, the number of directory entries
///     directory   for each chunk, its kind and its offset from the start of the file
///     chunk       for each level, from the full size down by halves: a byte count, and that many bytes
class fcZTEXReader {
public:
    enum class eKind : uint32_t { DXT1, RGB };

    /// Whether the file opens like a ZTEX file. Leaves it at its start.
    static bool HasTag(FiFile& file);

    /// The file must stand at its start.
    explicit fcZTEXReader(FiFile& file) : m_p_file(&file) {}

    /// Reads the header and the directory.
    bool Open();
    uint32_t Width() const { return m_width; }
    uint32_t Height() const { return m_height; }
    bool HasChunk(eKind kind) const { return m_offsets[static_cast<size_t>(kind)].has_value(); }

    /// A reader for another file with the same layout, whose own header is not looked at.
    fcZTEXReader Twin(FiFile& file) const;

    /// Moves to a level of a chunk that the file has. False unless that level is there in full.
    bool SeekLevel(eKind kind, uint32_t level);
    /// The size of the level that is read next.
    uint64_t LevelBytes() const;
    /// Reads that level into a block of just its size, and moves on to the next.
    bool ReadLevel(std::span<uint8_t> bytes);

private:
    bool ReadDirectory(uint32_t entries);
    bool ReadLevelCount();

    FiFile* m_p_file = nullptr;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    std::optional<uint32_t> m_offsets[2];  ///< By kind.
    eKind m_kind = eKind::DXT1;
    uint32_t m_level = 0;
};
