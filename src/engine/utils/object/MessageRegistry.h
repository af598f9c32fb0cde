#pragma once

#include <cstdint>

#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Ptr.h"
#include "engine/utils/text/String.h"

class FmBase;

/// Knows every message class by identifier and by name, which is how a message that arrives over the network
/// is rebuilt. Classes may register in any order, before or after their bases.
class FcMessageRegistry {
public:
    using FtCreateFunction = FcPtr<FmBase> (*)();

    /// Keeps a message class registered for as long as its library is loaded. See ZELK_REGISTER_MESSAGE.
    class Registrar {
    public:
        Registrar(const char* name, const char* base_name, FtCreateFunction create, uint32_t id);
        ~Registrar();
        Registrar(const Registrar&) = delete;
        Registrar& operator=(const Registrar&) = delete;

    private:
        uint32_t m_id = 0;
    };

    static FcMessageRegistry& Instance();

    /// Replaces any class that has the identifier. The base name and the create function may be null.
    void RegisterMessage(const char* name, const char* base_name, FtCreateFunction create, uint32_t id);
    void UnregisterMessage(uint32_t id);

    /// A new default message of the class; null when the class is unknown or cannot be created.
    FcPtr<FmBase> CreateMessage(uint32_t id) const;

    bool IsMessage(uint32_t id) const { return m_records.Contains(id); }
    bool IsMessage(const FcString& name) const { return m_ids.Contains(name); }
    /// True for a class and itself too.
    bool IsDerivedFrom(uint32_t id, uint32_t base_id) const;

private:
    static constexpr uint32_t kBucketCount = 209;

    struct sRecord {
        uint32_t id = 0;
        FcString name;
        FcString base_name;
        FtCreateFunction create = nullptr;
        const sRecord* base = nullptr;  ///< Null while the base is not registered.
    };

    FcMessageRegistry() = default;

    /// Points the classes that name `base_name` as their base at `base`.
    void LinkSubclasses(const FcString& base_name, const sRecord* base);

    FcMap<uint32_t, sRecord> m_records{kBucketCount};
    FcMap<FcString, uint32_t> m_ids{kBucketCount};
};
