/*
 * Carries out what a class record can do: create and find objects, pass messages down the
 * hierarchy, and read, write, load and save static properties. Property tables are chained from a
 * class to its bases, and lookup, loading and saving all follow that chain upwards, while
 * broadcasts and searches by name go down through the derived classes. The values themselves are
 * reached through FcPropertyField.
 */
#include "engine/utils/object/Class.h"

#include "engine/utils/config/Config.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/object/Object.h"
#include "engine/utils/object/PropertyField.h"

// This and the next two work on a temporary and move it on, so they can be chained in a table's
// list. Flags of 11 (readable, writable, static) become 9 here.
FcClass::sPrivatePropertyInfo FcClass::sPrivatePropertyInfo::ReadOnly() && {
    flags &= ~kWritable;
    return std::move(*this);
}

FcClass::sPrivatePropertyInfo FcClass::sPrivatePropertyInfo::AsObjectID() && {
    assert(type == FeType::Int);
    type = FeType::ObjectID;
    return std::move(*this);
}

FcClass::sPrivatePropertyInfo FcClass::sPrivatePropertyInfo::AsTextureName() && {
    assert(type == FeType::String);
    flags |= kTextureName;
    return std::move(*this);
}

FcClass::sPropertyMap::sPropertyMap(const char* name, const sPropertyMap* base_map,
                                    std::initializer_list<sPrivatePropertyInfo> list)
    : class_name(name), base(base_map), entries(list) {}

FcClass::sPropertyMap::~sPropertyMap() = default;

const FcClass::sPrivatePropertyInfo* FcClass::sPropertyMap::FindProperty(const FcString& name) const {
    for (const sPrivatePropertyInfo& property : entries) {
        if (property.name == name)
            return &property;
    }
    return base ? base->FindProperty(name) : nullptr;
}

FcClass::FcClass() = default;
// Defined here because the header only declares FcStatisticTimer, and destroying the timer's
// unique_ptr needs the complete type.
FcClass::~FcClass() = default;

std::unique_ptr<FcObject> FcClass::CreateInstance() const {
    return m_p_create ? m_p_create() : nullptr;
}

FcObject* FcClass::FindInstance(const FcString& name, bool search_derived) const {
    for (const auto& [id, object] : InstanceIterator()) {
        if (object->Name() == name)
            return object;
    }
    if (search_derived) {
        // The search goes depth first: a subclass and everything below it are tried before the
        // next subclass.
        for (const FcClass* derived : m_derived) {
            if (FcObject* object = derived->FindInstance(name, true))
                return object;
        }
    }
    return nullptr;
}

FcMapIterator<uint32_t, FcObject*> FcClass::InstanceIterator() const {
    FcRegistry::Instance().FinishInstanceRegistration();
    return FcMapIterator(m_instances);
}

void FcClass::ForEachInstance(const std::function<void(FcObject&)>& visit) const {
    for (const uint32_t id : m_instances.Keys()) {
        // Each identifier is looked up again, so an object that an earlier visit deleted is
        // skipped and not reached through a stale pointer.
        if (FcObject* object = FindInstance(id))
            visit(*object);
    }
}

void FcClass::BroadcastMessage(FcPtr<FmBase> message, bool include_derived) const {
    // ForEachInstance does not finish pending registrations itself, so without this call new
    // objects would miss the message.
    FcRegistry::Instance().FinishInstanceRegistration();
    ForEachInstance([&](FcObject& object) { object.SendMessage(message); });
    if (include_derived) {
        for (FcCompactArrayIterator derived(m_derived); !derived.IsDone(); derived.Next())
            derived.Current()->BroadcastMessage(message, true);
    }
}

FcStatisticTimer& FcClass::Timer() const {
    if (!m_p_timer)
        m_p_timer = std::make_unique<FcStatisticTimer>(m_name.CString(), FcStatisticRegistry::Instance().UserTimer());
    return *m_p_timer;
}

const FcClass::sPrivatePropertyInfo* FcClass::FindStaticProperty(const FcString& name) const {
    const sPrivatePropertyInfo* property = m_p_property_map ? m_p_property_map->FindProperty(name) : nullptr;
    // The nearest entry of that name decides: a non-static property in a derived class hides a
    // static one in a base, and the result is null.
    return property && property->IsStatic() ? property : nullptr;
}

FcValue FcClass::Property(const FcString& name) const {
    const sPrivatePropertyInfo* property = FindStaticProperty(name);
    return property ? FcPropertyField(*property).ReadProperty() : FcValue();
}

void FcClass::SetProperty(const FcString& name, const FcValue& value) const {
    const sPrivatePropertyInfo* property = FindStaticProperty(name);
    // An unknown, non-static or read-only property is ignored without notice.
    if (property && property->IsWritable())
        FcPropertyField(*property).WriteProperty(value);
}

uint32_t FcClass::PropertyCount() const {
    return m_p_property_map ? static_cast<uint32_t>(m_p_property_map->entries.size()) : 0;
}

void FcClass::LoadConfiguration() const {
    const FcConfig& config = FcConfig::Instance();
    for (const sPropertyMap* map = m_p_property_map; map; map = map->base) {
        for (const sPrivatePropertyInfo& property : map->entries) {
            // Inherited properties load from the section of the class that declares them, not from
            // this class's own.
            if (property.IsStatic() && property.IsWritable())
                FcPropertyField(property).Load(config, map->class_name);
        }
    }
    // Objects are told only after every table has loaded, so they see the complete set. Objects of
    // derived classes are not told.
    ForEachInstance([](FcObject& object) { object.OnPropertiesChanged(); });
}

void FcClass::SaveConfiguration() const {
    for (const sPropertyMap* map = m_p_property_map; map; map = map->base)
        SaveSection(*map);
}

void FcClass::SaveSection(const sPropertyMap& map) {
    FcConfig& config = FcConfig::Instance();
    // Removing the section first keeps entries for properties that the table no longer declares
    // from lingering.
    config.RemoveSection(map.class_name);
    for (const sPrivatePropertyInfo& property : map.entries) {
        if (property.IsStatic())
            FcPropertyField(property).Save(config, map.class_name);
    }
}
