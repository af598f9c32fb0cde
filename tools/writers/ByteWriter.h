#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

using FtBytes = std::vector<uint8_t>;

/// Builds a binary file in memory, field by field. It shares no code with the engine's readers, so that a
/// mistake in one is not hidden by the same mistake in the other. Calls chain.
class FcByteWriter {
public:
    explicit FcByteWriter(std::endian order = std::endian::big) : m_order(order) {}

    /// Sets the byte order of the numbers that follow.
    FcByteWriter& Order(std::endian order);

    FcByteWriter& U8(uint8_t value) { return Number(value, 1); }
    FcByteWriter& U16(uint16_t value) { return Number(value, 2); }
    FcByteWriter& U32(uint32_t value) { return Number(value, 4); }
    FcByteWriter& Float(float value) { return U32(std::bit_cast<uint32_t>(value)); }
    FcByteWriter& Raw(std::span<const uint8_t> bytes);
    /// The characters alone.
    FcByteWriter& Text(std::string_view text);
    /// The characters and a terminator.
    FcByteWriter& CString(std::string_view text) { return Text(text).U8(0); }
    FcByteWriter& PadToEven();

    /// Opens an IFF chunk. Chunks nest, and their sizes are always big-endian.
    FcByteWriter& BeginChunk(std::string_view id);
    FcByteWriter& BeginForm(std::string_view type) { return BeginChunk("FORM").Text(type); }
    /// Fills in the size of the innermost open chunk or form and pads it to an even length.
    FcByteWriter& EndChunk();

    const FtBytes& Bytes() const { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    FcByteWriter& Number(uint32_t value, int size);

    FtBytes m_bytes;
    std::vector<size_t> m_open_chunks;  ///< Where the data of each starts.
    std::endian m_order = std::endian::big;
};
