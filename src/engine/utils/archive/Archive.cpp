/*
 * Moves numbers, strings and whole graphs of objects to or from an archive, with the same
 * operators serving both directions. Objects are written as a class number and an object number,
 * with the body following only the first time, so shared and circular references survive. The
 * class map ties those class numbers to class names. A writer stores it after the last object,
 * when all the classes are known, but a reader must load it before the first.
 */
#include "engine/utils/archive/Archive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Object.h"

namespace {

// SerialiseNumeric reverses bytes without asking the machine's order, so persistent archives are
// big-endian only if the host is little-endian.
static_assert(std::endian::native == std::endian::little);

/// Set in a string's count when its characters have 8 bits and not 16.
constexpr uint32_t kNarrowString = 0x80000000;
constexpr uint32_t kMaxClassNameSize = 1024;

}  // namespace

FcArchive::~FcArchive() {
    // Without the map the class numbers already written could not be turned back into classes.
    if (m_references_written && !m_class_map_done)
        FDebugSignalError(FoundationError::kClassMapNotStored);
}

bool FcArchive::ExpectBytes(uint64_t count) {
    if (IsStoring() || HasBytesLeft(count))
        return true;
    Fail();
    return false;
}

// In a persistent archive 0x12345678, held as 78 56 34 12, is written as 12 34 56 78. The caller's
// bytes are left alone when storing, and size must not exceed that of a long double.
void FcArchive::SerialiseNumeric(void* number, uint32_t size) {
    if (!m_persistent) {
        SerialiseBytes(number, size);
        return;
    }
    auto* bytes = static_cast<uint8_t*>(number);
    std::array<uint8_t, sizeof(long double)> reversed{};
    std::reverse_copy(bytes, bytes + size, reversed.begin());
    SerialiseBytes(reversed.data(), size);
    if (IsLoading())
        std::reverse_copy(reversed.begin(), reversed.begin() + size, bytes);
}

FcArchive& FcArchive::operator<<(bool& value) {
    uint8_t byte = value;
    *this << byte;
    value = byte != 0;
    return *this;
}

FcArchive& FcArchive::operator<<(FcString& text) {
    if (IsStoring())
        StoreString(text);
    else
        text = LoadString();
    return *this;
}

// The count includes the terminator: "abc" gives the header 0x80000004 and four bytes. An empty
// string is a zero header and nothing more.
void FcArchive::StoreString(const FcString& text) {
    const uint32_t size = text.Length() + 1;
    uint32_t header = text.IsEmpty() ? 0 : size | kNarrowString;
    *this << header;
    if (!text.IsEmpty())
        SerialiseBytes(const_cast<char*>(text.CString()), size);
}

FcString FcArchive::LoadString() {
    uint32_t header = 0;
    *this << header;
    const uint32_t count = header & ~kNarrowString;
    const bool narrow = header & kNarrowString;
    // The count is tested against the bytes left before any buffer is sized by it, so a damaged
    // header fails the archive instead of causing a huge allocation.
    if (count == 0 || !ExpectBytes(uint64_t{count} * (narrow ? sizeof(char) : sizeof(char16_t))))
        return {};

    if (narrow) {
        std::string characters(count, '\0');
        SerialiseBytes(characters.data(), count);
        return characters.c_str();
    }
    std::u16string characters(count, u'\0');
    for (char16_t& character : characters)
        *this << character;
    FcString text;
    text.FromWideChar(characters.c_str());
    return text;
}

FcArchive& FcArchive::operator<<(FcObject*& object) {
    if (IsStoring())
        StoreObject(object);
    else
        object = LoadObject();
    return *this;
}

void FcArchive::StoreObject(FcObject* object) {
    m_references_written = true;
    if (!object) {
        uint32_t no_class = 0;
        *this << no_class;
        return;
    }

    // A new key starts at zero and is already counted, so numbers run from 1 and zero stays free
    // to mean a null object.
    uint32_t& class_number = m_class_numbers[object->ClassID()];
    if (class_number == 0)
        class_number = m_class_numbers.Count();
    uint32_t& object_number = m_object_numbers[object];
    const bool is_new = object_number == 0;
    if (is_new)
        object_number = m_object_numbers.Count();

    *this << class_number << object_number;
    // The number is settled before the body is written, so an object that leads back to itself
    // stores just its numbers the second time. Neither reference into the maps is used after this
    // call, which may add entries to both.
    if (is_new)
        object->Serialise(*this);
}

FcObject* FcArchive::LoadObject() {
    if (!m_class_map_done) {
        FDebugSignalError(FoundationError::kClassMapNotLoaded);
        return nullptr;
    }

    uint32_t class_number = 0;
    *this << class_number;
    if (class_number == 0)
        return nullptr;
    uint32_t object_number = 0;
    *this << object_number;
    if (FcObject** known = m_objects.Find(object_number))
        return *known;

    FcObject* object = FcRegistry::Instance().CreateInstance(m_class_ids.Get(class_number)).release();
    // Recorded before its body is read, so that a reference back to it from inside finds it and
    // does not create a second one. The archive keeps a plain pointer and does not own the object.
    m_objects[object_number] = object;
    if (object)
        object->Serialise(*this);
    return object;
}

void FcArchive::StoreClassMap() {
    if (!IsStoring()) {
        FDebugSignalError(FoundationError::kInvalidState);
        return;
    }

    uint32_t count = m_class_numbers.Count();
    *this << count;
    for (auto& [class_id, class_number] : m_class_numbers) {
        const FcString name = FcRegistry::Instance().NameFromID(class_id);
        uint32_t size = name.Length() + 1;
        *this << class_number << size;
        SerialiseBuffer(const_cast<char*>(name.CString()), size);
    }
    m_class_map_done = true;
}

void FcArchive::LoadClassMap() {
    if (!IsLoading()) {
        FDebugSignalError(FoundationError::kInvalidState);
        return;
    }

    uint32_t count = 0;
    *this << count;
    // The count comes from the archive, so a failed read must end the loop.
    for (uint32_t i = 0; i < count && !HasFailed(); ++i) {
        uint32_t class_number = 0;
        uint32_t size = 0;
        *this << class_number << size;
        // One longer than the most that is read and filled with zeros, so the name is terminated
        // whatever the archive holds.
        char name[kMaxClassNameSize + 1] = {};
        SerialiseBuffer(name, std::min(size, kMaxClassNameSize));

        // Classes are matched by name, so the IDs of this run need not equal those of the run that
        // stored them. An unknown name is reported and the remaining entries are still read.
        if (const FcClass* record = FcRegistry::Instance().FindClass(name))
            m_class_ids[class_number] = record->ID();
        else
            FDebugSignalError(FoundationError::kUnknownArchivedClass);
    }
    m_class_map_done = true;
}
