#include "engine/utils/archive/BitArchive.h"

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

constexpr uint32_t LowBits(uint32_t count) {
    return (1u << count) - 1;
}

}  // namespace

void FcBitArchive::SerialiseBits(void* memory, uint32_t bit_count) {
    if (IsStoring())
        StoreBits(memory, bit_count);
    else
        LoadBits(memory, bit_count);
}

void FcBitArchive::SerialiseBit(bool& value) {
    if (IsStoring())
        StoreBit(value);
    else
        value = LoadBit();
}

void FcBitArchive::SerialiseBytes(void* memory, uint32_t size) {
    if (ExpectBytes(size))
        SerialiseBits(memory, size * 8);
}

void FcBitArchive::StoreBits(const void* memory, uint32_t bit_count) {
    if (!HasDirection(eMode::Store))
        return;
    const auto* source = static_cast<const uint8_t*>(memory);
    for (; bit_count >= 8; bit_count -= 8)
        Append(*source++, 8);
    if (bit_count != 0)
        Append(*source, bit_count);
}

void FcBitArchive::StoreBit(bool value) {
    const uint8_t bit = value;
    StoreBits(&bit, 1);
}

void FcBitArchive::LoadBits(void* memory, uint32_t bit_count) {
    if (!CanLoad(bit_count))
        return;
    auto* target = static_cast<uint8_t*>(memory);
    for (; bit_count >= 8; bit_count -= 8)
        *target++ = Take(8);
    if (bit_count != 0)
        *target = static_cast<uint8_t>((*target & ~LowBits(bit_count)) | Take(bit_count));
}

bool FcBitArchive::LoadBit() {
    return CanLoad(1) && Take(1) != 0;
}

void FcBitArchive::SetBits(const void* memory, uint32_t bit_count) {
    if (!HasDirection(eMode::Load))
        return;
    if (bit_count == 0) {
        m_bytes = {};
    } else if (!memory) {
        FDebugSignalError(FoundationError::kInvalidArgument);
        return;
    }
    m_bytes.SetSize(BytesFor(bit_count));
    std::copy_n(static_cast<const uint8_t*>(memory), m_bytes.Count(), m_bytes.Data());
    m_read_position = 0;
    m_bit_count = bit_count;
}

void FcBitArchive::Reset() {
    (IsStoring() ? m_bit_count : m_read_position) = 0;
}

bool FcBitArchive::HasDirection(eMode mode) const {
    const bool matches = IsStoring() == (mode == eMode::Store);
    if (!matches)
        FDebugSignalError(FoundationError::kInvalidState);
    return matches;
}

bool FcBitArchive::CanLoad(uint64_t bit_count) {
    if (!HasDirection(eMode::Load))
        return false;
    if (bit_count <= BitsLeft())
        return true;
    FDebugSignalError(FoundationError::kReadPastEnd);
    Fail();
    return false;
}

void FcBitArchive::Append(uint8_t bits, uint32_t count) {
    const uint32_t index = m_bit_count / 8;
    const uint32_t used = m_bit_count % 8;
    const bool spills = used + count > 8;
    // Only the bits being stored change: after a Reset the rest of the byte keeps what it held.
    uint32_t window = m_bytes[index];
    if (spills)
        window |= uint32_t{m_bytes[index + 1]} << 8;
    const uint32_t mask = LowBits(count) << used;
    window = (window & ~mask) | (uint32_t{bits} << used & mask);
    m_bytes[index] = static_cast<uint8_t>(window);
    if (spills)
        m_bytes[index + 1] = static_cast<uint8_t>(window >> 8);
    m_bit_count += count;
}

uint8_t FcBitArchive::Take(uint32_t count) {
    const uint32_t index = m_read_position / 8;
    const uint32_t used = m_read_position % 8;
    uint32_t window = m_bytes[index];
    if (used + count > 8)
        window |= m_bytes[index + 1] << 8;
    m_read_position += count;
    return static_cast<uint8_t>(window >> used & LowBits(count));
}
