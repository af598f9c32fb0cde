/*
 * Appends fields to a growing byte buffer and fills in chunk sizes afterwards. BeginChunk leaves
 * four zero bytes and remembers where the data starts; EndChunk must match it, innermost first.
 */
#include "tools/writers/ByteWriter.h"

FcByteWriter& FcByteWriter::Order(std::endian order) {
    m_order = order;
    return *this;
}

FcByteWriter& FcByteWriter::Raw(std::span<const uint8_t> bytes) {
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return *this;
}

FcByteWriter& FcByteWriter::Text(std::string_view text) {
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
    return *this;
}

FcByteWriter& FcByteWriter::PadToEven() {
    return Size() % 2 == 0 ? *this : U8(0);
}

FcByteWriter& FcByteWriter::BeginChunk(std::string_view id) {
    Text(id).U32(0);
    m_open_chunks.push_back(Size());
    return *this;
}

FcByteWriter& FcByteWriter::EndChunk() {
    const size_t start = m_open_chunks.back();
    m_open_chunks.pop_back();
    const size_t size = Size() - start;
    // Patched from the last byte backwards, which makes it big-endian whatever the current order.
    // The size leaves out the pad byte, though an enclosing chunk counts it.
    for (size_t i = 0; i < 4; ++i)
        m_bytes[start - 1 - i] = static_cast<uint8_t>(size >> (8 * i));
    return size % 2 == 0 ? *this : U8(0);
}

FcByteWriter& FcByteWriter::Number(uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        // Picks which byte goes next: big-endian 0x1234 gives 0x12, then 0x34.
        const int byte = m_order == std::endian::little ? i : size - 1 - i;
        m_bytes.push_back(static_cast<uint8_t>(value >> (8 * byte)));
    }
    return *this;
}
