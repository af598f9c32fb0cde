#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "engine/utils/containers/Map.h"
#include "engine/utils/text/String.h"

class FcObject;

/// A stream that goes either way: `archive << field` sends the field when the archive stores and fills it when
/// it loads, so one Serialise function serves both directions.
///
/// A transfer that comes up short leaves its target alone and fails the archive for good. Transfer everything
/// and ask HasFailed once at the end, but check a loaded count with ExpectBytes before allocating or looping by it.
class FcArchive {
public:
    enum class eMode { Load = 0, Store = 1 };

    virtual ~FcArchive();

    bool IsStoring() const { return m_storing; }
    bool IsLoading() const { return !m_storing; }
    /// Persistent archives are big-endian, the others little-endian.
    bool IsPersistent() const { return m_persistent; }

    /// For the caller's own use; it is not transferred.
    uint32_t Version() const { return m_version; }
    void SetVersion(uint32_t version) { m_version = version; }

    bool HasFailed() const { return m_failed; }
    /// Also for a reader that finds nonsense in the data.
    void Fail() { m_failed = true; }
    /// False, failing the archive, when it is loading and fewer bytes than that are left.
    bool ExpectBytes(uint64_t count);

    /// Numbers and enumerations, in their own size.
    template <typename Number>
    requires std::is_arithmetic_v<Number> || std::is_enum_v<Number> FcArchive& operator<<(Number& value) {
        SerialiseNumeric(&value, sizeof value);
        return *this;
    }
    /// One byte.
    FcArchive& operator<<(bool& value);
    FcArchive& operator<<(FcString& text);
    /// A reference, followed by the object itself the first time it is met. Loading creates the object, which the
    /// caller then owns; without a loaded class map it gives null.
    FcArchive& operator<<(FcObject*& object);

    /// Raw bytes, in memory order.
    virtual void SerialiseBuffer(void* memory, uint32_t size) { SerialiseBytes(memory, size); }

protected:
    FcArchive(eMode mode, bool persistent) : m_storing(mode == eMode::Store), m_persistent(persistent) {}
    FcArchive(const FcArchive&) = default;
    FcArchive& operator=(const FcArchive&) = default;

    /// The transfer that all others come down to. Calls Fail when it comes up short.
    virtual void SerialiseBytes(void* memory, uint32_t size) = 0;
    /// Whether that many more bytes can be loaded.
    virtual bool HasBytesLeft(uint64_t count) = 0;

    void SerialiseNumeric(void* number, uint32_t size);

    /// The names behind the class numbers of object references: stored after the objects, loaded before them.
    void StoreClassMap();
    void LoadClassMap();

private:
    void StoreString(const FcString& text);
    FcString LoadString();
    void StoreObject(FcObject* object);
    FcObject* LoadObject();

    bool m_storing = false;
    bool m_persistent = false;
    bool m_failed = false;
    bool m_references_written = false;
    bool m_class_map_done = false;
    uint32_t m_version = 0;

    // Within an archive, classes and objects are numbered from 1 in the order they are met.
    FcMap<uint32_t, uint32_t> m_class_numbers;  ///< By class identifier, when storing.
    FcMap<const FcObject*, uint32_t> m_object_numbers;
    FcMap<uint32_t, uint32_t> m_class_ids;  ///< By class number, when loading.
    FcMap<uint32_t, FcObject*> m_objects;
};

/// A reference to an object of a particular class. One that turns out to be of another kind loads as null.
template <typename T>
requires std::derived_from<T, FcObject> &&(!std::same_as<T, FcObject>)FcArchive& operator<<(FcArchive& archive,
                                                                                            T*& object) {
    FcObject* base = const_cast<std::remove_const_t<T>*>(object);
    archive << base;
    object = dynamic_cast<T*>(base);
    return archive;
}
