#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Message.h"
#include "engine/utils/object/Type.h"
#include "engine/utils/text/String.h"

class FcExtension;
class FcObject;
class FcStatisticTimer;
class FcValue;

/// What is known about one class at run time: its place in the hierarchy, how to create an object of it, its
/// live objects and its properties. The registry owns the records; a class reaches its own by StaticClass().
class FcClass {
public:
    using FtCreateFunction = std::unique_ptr<FcObject> (*)();

    enum ePropertyFlag : uint32_t {
        kReadable = 1,
        kWritable = 2,  ///< By SetProperty, templates and the configuration.
        kUser = 4,      ///< Only in descriptions: added to one object at run time.
        kStatic = 8,    ///< One value for the whole class, kept in its section of the configuration.
        /// Only in descriptions: a string that names a texture, so that whoever lists the properties can offer
        /// textures for it.
        kTextureName = 16,
    };

    /// One property. FcObject::Property and FcObject::StaticProperty make these.
    struct sPrivatePropertyInfo {
        bool IsWritable() const { return flags & kWritable; }
        bool IsStatic() const { return flags & kStatic; }

        sPrivatePropertyInfo ReadOnly() &&;
        /// For an unsigned field that holds an object identifier and not a number.
        sPrivatePropertyInfo AsObjectID() &&;
        /// For a string field that holds the name of a texture. See kTextureName.
        sPrivatePropertyInfo AsTextureName() &&;

        FcString name;
        FeType type = FeType::None;
        uint32_t flags = 0;
        /// Finds the field in an object; a static property needs none.
        std::function<void*(FcObject*)> locate;
    };

    /// The properties that one class declares, chained to those of its bases.
    struct sPropertyMap {
        sPropertyMap(const char* name, const sPropertyMap* base_map, std::initializer_list<sPrivatePropertyInfo> list);
        ~sPropertyMap();

        /// A class's entry hides a base's of the same name. Null when there is none.
        const sPrivatePropertyInfo* FindProperty(const FcString& name) const;

        FcString class_name;  ///< Also the configuration section of the static properties.
        const sPropertyMap* base = nullptr;
        std::vector<sPrivatePropertyInfo> entries;
    };

    FcClass();
    ~FcClass();

    const FcString& Name() const { return m_name; }
    /// 0 while the class is not registered.
    uint32_t ID() const { return m_id; }
    /// Null for the root, and while the base is not registered.
    const FcClass* BaseClass() const { return m_p_base; }
    /// The module that registered the class, if one did.
    const FcExtension* Extension() const { return m_p_extension; }
    /// The direct subclasses.
    const FcCompactArray<FcClass*>& DerivedClasses() const { return m_derived; }

    /// A class is not derived from itself; FcObject::IsKindOf is the test that includes it.
    bool IsDerivedFrom(const FcClass* other) const {
        for (const FcClass* base = m_p_base; base; base = base->m_p_base) {
            if (base == other)
                return true;
        }
        return false;
    }

    bool IsAbstract() const { return m_p_create == nullptr; }
    /// Null for an abstract class.
    std::unique_ptr<FcObject> CreateInstance() const;

    /// These two do not see objects whose registration is pending (see FcRegistry).
    uint32_t InstanceCount() const { return m_instances.Count(); }
    FcObject* FindInstance(uint32_t id) const { return m_instances.Get(id); }
    FcObject* FindInstance(const FcString& name, bool search_derived) const;
    /// Walks the live objects of exactly this class, by identifier. Create and delete none on the way.
    FcMapIterator<uint32_t, FcObject*> InstanceIterator() const;

    void BroadcastMessage(FcPtr<FmBase> message, bool include_derived) const;

    /// The class's own profiling timer.
    FcStatisticTimer& Timer() const;

    /// These three see static properties only, those of the bases included. Setting notifies nobody.
    FcValue Property(const FcString& name) const;
    void SetProperty(const FcString& name, const FcValue& value) const;
    bool IsProperty(const FcString& name) const { return FindStaticProperty(name) != nullptr; }

    /// These three cover the class's own table, without its bases.
    uint32_t PropertyCount() const;
    const FcString& PropertyName(uint32_t index) const { return m_p_property_map->entries[index].name; }
    bool IsPropertyStatic(uint32_t index) const { return m_p_property_map->entries[index].IsStatic(); }

    /// Sets the static properties from the configuration and tells the class's objects.
    void LoadConfiguration() const;
    /// Replaces the class's sections of the configuration with its static properties.
    void SaveConfiguration() const;

private:
    friend class FcRegistry;

    const sPrivatePropertyInfo* FindStaticProperty(const FcString& name) const;
    /// Replaces the table's section of the configuration with the table's static properties.
    static void SaveSection(const sPropertyMap& map);
    /// The visitor may create and delete objects.
    void ForEachInstance(const std::function<void(FcObject&)>& visit) const;

    FcString m_name;
    uint32_t m_id = 0;
    FtCreateFunction m_p_create = nullptr;
    FcClass* m_p_base = nullptr;
    FcString m_base_name;
    FcExtension* m_p_extension = nullptr;
    FcCompactArray<FcClass*> m_derived;
    FcMap<uint32_t, FcObject*> m_instances;
    mutable std::unique_ptr<FcStatisticTimer> m_p_timer;
    const sPropertyMap* m_p_property_map = nullptr;
};
