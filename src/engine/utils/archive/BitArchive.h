#pragma once

#include <cstdint>

#include "engine/utils/archive/Archive.h"
#include "engine/utils/containers/Array.h"

/// The archive of network messages. It packs everything into memory with no padding, least significant bit
/// first, so single flags and narrow fields can sit between whole numbers.
class FcBitArchive : public FcArchive {
public:
    explicit FcBitArchive(eMode mode) : FcArchive(mode, false) {}

    /// These two go in the archive's direction.
    void SerialiseBits(void* memory, uint32_t bit_count);
    void SerialiseBit(bool& value);

    void StoreBits(const void* memory, uint32_t bit_count);
    void StoreBit(bool value);
    /// Leaves alone the bits of the last byte that it does not fill, and everything when too few bits are left.
    void LoadBits(void* memory, uint32_t bit_count);
    bool LoadBit();

    /// Gives a loading archive a copy of the bits to read.
    void SetBits(const void* memory, uint32_t bit_count);
    /// Goes back to the first bit: to read the data again, or to overwrite it.
    void Reset();

    /// The bits stored, or given by SetBits.
    uint32_t BitCount() const { return m_bit_count; }
    uint32_t ByteCount() const { return BytesFor(m_bit_count); }
    const uint8_t* Bytes() const { return m_bytes.Data(); }

    /// The next bit to be stored or loaded.
    uint32_t BitPosition() const { return IsStoring() ? m_bit_count : m_read_position; }
    uint32_t BitsLeft() const { return m_bit_count - BitPosition(); }

protected:
    void SerialiseBytes(void* memory, uint32_t size) override;
    bool HasBytesLeft(uint64_t count) override { return count == 0 || CanLoad(count * 8); }

private:
    static constexpr uint32_t BytesFor(uint32_t bit_count) { return bit_count / 8 + (bit_count % 8 != 0); }

    /// These signal the error when the answer is no.
    bool HasDirection(eMode mode) const;
    bool CanLoad(uint64_t bit_count);

    /// These move the lowest 1 to 8 bits of a byte.
    void Append(uint8_t bits, uint32_t count);
    uint8_t Take(uint32_t count);

    FcArray<uint8_t> m_bytes;
    uint32_t m_read_position = 0;
    uint32_t m_bit_count = 0;
};
