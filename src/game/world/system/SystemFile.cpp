/*
 * Loads a star system's file into records and link texts, refusing it whole at the first broken
 * rule. Read takes the count through an archive, the records as raw bytes straight from the
 * stream, and the link table through a second archive, so the three steps must keep the file's
 * order. The records also have to come first because each link key is checked against their count.
 * Fields are decoded from the raw bytes only when asked for.
 */
#include "game/world/system/SystemFile.h"

#include <bit>
#include <cstring>

#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/text/Parser.h"

namespace {

/// A link table holds a count of items, and each needs at least a key and a string's header.
constexpr uint32_t kLinkItemBytes = 8;

// Builds the value byte by byte, so neither the host's byte order nor the alignment of the address
// matters: 0x34, 0x12 gives 0x1234.
template <typename T>
T LittleEndian(const uint8_t* bytes) {
    T value = 0;
    for (size_t i = 0; i < sizeof value; ++i)
        value |= static_cast<T>(T{bytes[i]} << (8 * i));
    return value;
}

// Returns false so that a check can trace and fail in one statement. The number traced as the
// record may also be a count, a link item or a key, depending on the caller.
bool Refuse(const char* reason, uint32_t index) {
    FDebugTraceEngine(kTraceWarning, "System file refused: %s (record %u)\n", reason, index);
    return false;
}

}  // namespace

// Byte 0 is the kind, so the name fills bytes 1 to 263, right up to the position at 264. The
// bounded length keeps the read inside that field.
FcString icSystemFile::sEntity::Name() const {
    const auto* characters = reinterpret_cast<const char*>(bytes.data() + 1);
    return FcString(std::string_view(characters, strnlen(characters, kNameSize)));
}

FcGenericUnitQuaternion<float> icSystemFile::sEntity::Orientation() const {
    return {F32(288), F32(292), F32(296), F32(300)};
}

uint16_t icSystemFile::sEntity::U16(uint32_t offset) const {
    return LittleEndian<uint16_t>(bytes.data() + offset);
}
uint32_t icSystemFile::sEntity::U32(uint32_t offset) const {
    return LittleEndian<uint32_t>(bytes.data() + offset);
}
float icSystemFile::sEntity::F32(uint32_t offset) const {
    return std::bit_cast<float>(U32(offset));
}

double icSystemFile::sEntity::F64(uint32_t offset) const {
    return std::bit_cast<double>(LittleEndian<uint64_t>(bytes.data() + offset));
}

icSystemFile::sColour icSystemFile::sEntity::Colour(uint32_t offset) const {
    return {F32(offset), F32(offset + 4), F32(offset + 8)};
}

bool icSystemFile::sEntity::HasTerminatedName() const {
    return std::memchr(bytes.data() + 1, 0, kNameSize) != nullptr;
}

bool icSystemFile::Read(FiFile& file) {
    Clear();
    FcFileArchive archive(&file, FcArchive::eMode::Load);
    uint32_t count = 0;
    archive << count;
    if (archive.HasFailed())
        return Refuse("no count", 0);
    // The highest index allowed is 32767, the largest a signed 16-bit number holds.
    if (count > kMaxRecords)
        return Refuse("too many records", count);
    // Checked before the array is sized, so a short file with a large count cannot cause a large
    // allocation.
    if (uint64_t{count} * kRecordSize > file.Remaining())
        return Refuse("records cut short", count);
    // Either step can fail with part of its data already stored, hence the second Clear.
    if (!ReadRecords(file, count) || !ReadLinks(file)) {
        Clear();
        return false;
    }
    return true;
}

bool icSystemFile::ReadRecords(FiFile& file, uint32_t count) {
    m_entities.SetSize(count);
    for (uint32_t i = 0; i < count; ++i) {
        sEntity& entity = m_entities[i];
        if (!file.Read(entity.bytes.data(), kRecordSize))
            return Refuse("records cut short", i);
        if (!CheckRecord(entity, i))
            return false;
    }
    return true;
}

// A parent must have a lower number than its child: record 5 may name 0 to 4. This rules out
// loops, and a body's parent is always met before it when the records are walked in order.
bool icSystemFile::CheckRecord(const sEntity& entity, uint32_t index) const {
    const eKind kind = entity.Kind();
    if (kind == 3 || kind > K_Nebula)
        return Refuse("unknown kind", index);
    if (!entity.HasTerminatedName())
        return Refuse("name without terminator", index);
    // Entry 0 is the system's centre and belongs to nothing, whatever it says.
    if (index > 0 && entity.ParentIndex() >= index)
        return Refuse("parent is not an earlier record", index);
    if (kind == K_Sun && entity.U8(kSunClass) > kMaxSunClass)
        return Refuse("sun class out of range", index);
    return true;
}

bool icSystemFile::ReadLinks(FiFile& file) {
    FcFileArchive archive(&file, FcArchive::eMode::Load);
    uint32_t buckets = 0, initial_buckets = 0, items = 0;
    archive << buckets << initial_buckets << items;
    if (archive.HasFailed())
        return Refuse("link table cut short", 0);
    if (items > 0 && buckets == 0)
        return Refuse("link items without buckets", items);
    // The stored bucket counts size nothing: the table is built afresh.
    if (!archive.ExpectBytes(uint64_t{items} * kLinkItemBytes))
        return Refuse("link table cut short", items);
    for (uint32_t i = 0; i < items; ++i) {
        uint32_t key = 0;
        FcString text;
        archive << key << text;
        if (archive.HasFailed())
            return Refuse("link table cut short", i);
        // With 10 records, keys 0 to 9 pass. Users of the links can therefore index the records by
        // key.
        if (key >= m_entities.Count())
            return Refuse("link names no record", key);
        m_links[key] = text;
    }
    return true;
}

void icSystemFile::Clear() {
    m_entities.Clear();
    m_links.RemoveAll();
}

FcArray<FcString> icSystemFile::SplitLinks(const FcString& text) {
    FcString rest = text;
    rest.MakeLowerCase();
    // Only the whole text counts as none: "0;Alpha" still yields "0" and "alpha".
    if (rest == "0" || rest == " ")
        rest.MakeEmpty();
    FcArray<FcString> names;
    while (!rest.IsEmpty()) {
        // The call has to take the field off the front of the rest, or the loop would not end.
        // "Alpha;;Beta" yields "alpha" and "beta".
        const FcString field = FExtractDelimitedField(rest, ';');
        if (!field.IsEmpty())
            names.Add(field);
    }
    return names;
}
