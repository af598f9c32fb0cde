/*
 * Writes the bodies and links of a star system. Record lays out each body as a block of fixed size
 * in little-endian order, and Bytes puts these blocks unchanged between big-endian counts and link
 * entries.
 */
#include "tools/writers/SystemWriter.h"

#include <bit>
#include <cstring>

namespace {

constexpr size_t kRecordSize = 360;
constexpr size_t kNameSize = 263;
/// The bucket count that a new table of the engine starts with.
constexpr uint32_t kBuckets = 17;
// Set in the length of a link text: "abc" is written with 0x80000004, three characters and the
// final zero.
constexpr uint32_t kNarrowString = 0x80000000;

// Writes the lowest byte first on any machine. Offset plus size must stay within the record.
void Put(std::vector<uint8_t>& record, size_t offset, uint64_t value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        record[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> Record(const FcSystemWriter::sBody& body) {
    std::vector<uint8_t> record(kRecordSize, 0);
    record[0] = body.kind;
    // At most 262 characters are copied, so a zero remains before the position at 264 even when a
    // long name is cut.
    std::memcpy(record.data() + 1, body.name.data(), std::min(body.name.size(), kNameSize - 1));
    for (size_t i = 0; i < 3; ++i)
        Put(record, 264 + 8 * i, std::bit_cast<uint64_t>(body.position[i]), 8);
    for (size_t i = 0; i < 4; ++i)
        Put(record, 288 + 4 * i, std::bit_cast<uint32_t>(body.orientation[i]), 4);
    Put(record, 304, body.parent, 2);
    for (const auto& [offset, value] : body.u8)
        Put(record, offset, value, 1);
    for (const auto& [offset, value] : body.u32)
        Put(record, offset, value, 4);
    for (const auto& [offset, value] : body.f32)
        Put(record, offset, std::bit_cast<uint32_t>(value), 4);
    return record;
}

}  // namespace

FtBytes FcSystemWriter::Bytes() const {
    FcByteWriter file(std::endian::big);
    file.U32(static_cast<uint32_t>(bodies.size()));
    for (const sBody& body : bodies)
        file.Raw(Record(body));
    file.U32(kBuckets).U32(kBuckets).U32(static_cast<uint32_t>(links.size()));
    for (const auto& [key, text] : links) {
        file.U32(key);
        if (text.empty())
            file.U32(0);
        else
            file.U32(static_cast<uint32_t>(text.size() + 1) | kNarrowString).CString(text);
    }
    return file.Bytes();
}
