#pragma once

#include <concepts>
#include <cstdint>
#include <memory>

#include "engine/utils/containers/List.h"
#include "engine/utils/object/Registry.h"

class FcArchive;
class FcINIFile;

/// Opens the declaration of a class derived from FcObject. `Super` names the base from then on.
#define ZELK_CLASS(Class, Base)                                 \
public:                                                         \
    using Super = Base;                                         \
    const FcClass* DynamicClass() const override {              \
        return m_p_static_class;                                \
    }                                                           \
    const char* ClassName() const override {                    \
        return m_static_class_name;                             \
    }                                                           \
                                                                \
protected:                                                      \
    const FcClass::sPropertyMap* PropertyMap() const override { \
        return StaticPropertyMap();                             \
    }                                                           \
    ZELK_CLASS_STATICS(Class)

/// Registers a class and its properties, in its source file. The class needs a default constructor.
///
///     ZELK_REGISTER(FcLightNode,
///                   Property("colour", &FcLightNode::m_colour),
///                   Property("range", &FcLightNode::m_light, &sLight::range),
///                   Property("target", &FcLightNode::m_target).AsObjectID().ReadOnly(),
///                   StaticProperty("max_range", &m_max_range));
#define ZELK_REGISTER(Class, ...)                       \
    std::unique_ptr<FcObject> Class::CreateInstance() { \
        return std::unique_ptr<FcObject>(new Class);    \
    }                                                   \
    ZELK_DEFINE_CLASS_STATICS(Class, CreateInstance, __VA_ARGS__)

/// The same for a class that cannot be created by name.
#define ZELK_REGISTER_ABSTRACT(Class, ...)              \
    std::unique_ptr<FcObject> Class::CreateInstance() { \
        return nullptr;                                 \
    }                                                   \
    ZELK_DEFINE_CLASS_STATICS(Class, nullptr, __VA_ARGS__)

// The workings of the three macros above.
#define ZELK_CLASS_STATICS(Class)                                       \
public:                                                                 \
    using Self = Class;                                                 \
    static constexpr const char* m_static_class_name = #Class;          \
    static const FcClass* StaticClass() {                               \
        return m_p_static_class;                                        \
    }                                                                   \
    [[maybe_unused]] static uint32_t StaticClassID() {                  \
        return m_p_static_class->ID();                                  \
    }                                                                   \
    [[maybe_unused]] static std::unique_ptr<FcObject> CreateInstance(); \
    static const FcClass::sPropertyMap* StaticPropertyMap();            \
                                                                        \
private:                                                                \
    static FcClass* m_p_static_class;                                   \
    static FcRegistry::cRegistrar m_registrar;

// A class that declares no properties shares the table of its base.
#define ZELK_DEFINE_CLASS_STATICS(Class, create, ...)                                                      \
    const FcClass::sPropertyMap* Class::StaticPropertyMap() {                                              \
        static const FcClass::sPropertyMap m_property_map(m_static_class_name, Super::StaticPropertyMap(), \
                                                          {__VA_ARGS__});                                  \
        return m_property_map.entries.empty() ? m_property_map.base : &m_property_map;                     \
    }                                                                                                      \
    FcClass* Class::m_p_static_class = nullptr;                                                            \
    FcRegistry::cRegistrar Class::m_registrar(m_static_class_name, Super::m_static_class_name, create,     \
                                              m_p_static_class, StaticPropertyMap())

/// The root of every engine and game object. An object knows its class, has a name, can be found by its
/// identifier for as long as it lives, receives messages, and shows its fields to data files and scripts as
/// named properties. Whoever cannot be sure that an object outlives them holds its identifier (see FFind).
class FcObject {
    struct Super {
        static constexpr const char* m_static_class_name = nullptr;
        static const FcClass::sPropertyMap* StaticPropertyMap() { return nullptr; }
    };
    ZELK_CLASS_STATICS(FcObject)

public:
    using FtValueMap = FcMap<FcString, FcValue>;

    struct sPropertyInfo {
        FcString name;
        FeType type = FeType::None;
        uint32_t flags = 0;  ///< FcClass::ePropertyFlag
    };

    /// The highest array index that a property name or a data file may address.
    static constexpr int32_t kMaxPropertyIndex = 65535;

    /// Builds an object from a template: an INI resource that names a class and gives its properties. Null when
    /// the template or the class is missing. Defined with the resource manager.
    static std::unique_ptr<FcObject> Create(const FcString& request);

    virtual ~FcObject();

    virtual const FcClass* DynamicClass() const { return m_p_static_class; }
    virtual const char* ClassName() const { return m_static_class_name; }
    uint32_t ClassID() const { return DynamicClass()->ID(); }

    /// Whether the object is of that class or one derived from it.
    bool IsKindOf(const FcClass* other) const {
        const FcClass* own = DynamicClass();
        return own == other || own->IsDerivedFrom(other);
    }
    bool IsKindOf(uint32_t class_id) const;

    /// 0 only while every serial belongs to a living object.
    uint32_t ID() const { return m_id; }
    const FcString& Name() const { return m_name; }
    void SetName(const FcString& name) { m_name = name; }

    /// Stores or loads the object. A subclass calls its base first.
    virtual void Serialise(FcArchive& archive);
    /// Null unless the class can be copied. FClone keeps the type.
    virtual std::unique_ptr<FcObject> Clone() const { return nullptr; }

    virtual void OnMessage(FcPtr<FmBase> message);
    /// Delivers at once, past any listener.
    void SendMessage(FcPtr<FmBase> message) { OnMessage(std::move(message)); }

    /// Called after one property, or a batch of them, has been set.
    virtual void OnPropertiesChanged() {}

    /// Has the type None when there is no such property, or it is an array or a quaternion.
    FcValue Property(const FcString& name) const;
    /// Converts the value to the property's type. "name[3]" sets an element of an array. Unknown names are ignored.
    void SetProperty(const FcString& name, const FcValue& value);
    void SetProperties(const FtValueMap& values);
    bool IsProperty(const FcString& name) const;

    /// Gives this one object another property. Does nothing when the name is taken.
    void AddUserProperty(const FcString& name, const FcValue& value);
    void RemoveUserProperty(const FcString& name);
    /// Null until the first one is added.
    const FtValueMap* UserProperties() const { return m_p_user_properties.get(); }

    /// The class's properties, then those of its bases, then the user properties.
    FcList<sPropertyInfo> PropertyDescriptions() const;
    void DumpProperties(FcString& listing) const;

    /// Sets the writable properties that have a key in the section. A missing section does nothing at all.
    void ReadProperties(const FcINIFile& file, const FcString& section);
    /// Adjusts numbers by keys such as "speed = *2" and switches bools by 0 or 1, without OnPropertiesChanged.
    void ReadModifiers(const FcINIFile& file, const FcString& section);
    /// Undoes ReadModifiers.
    void RemoveModifiers(const FcINIFile& file, const FcString& section);

protected:
    FcObject();
    /// A copy has the name and the user properties, and an identifier of its own.
    FcObject(const FcObject& other);
    FcObject& operator=(const FcObject& other);

    virtual const FcClass::sPropertyMap* PropertyMap() const { return StaticPropertyMap(); }

    /// For ZELK_REGISTER: a field of every object. Further member pointers lead into a nested record.
    template <typename Owner, typename Member, typename... Path>
    static FcClass::sPrivatePropertyInfo Property(const char* name, Member Owner::*member, Path... path) {
        const auto locate = [=](FcObject* object) { return &((static_cast<Owner*>(object)->*member).*....*path); };
        return Describe<std::remove_pointer_t<decltype(locate(nullptr))>>(name, 0, locate);
    }

    /// For ZELK_REGISTER: a setting of the whole class, kept in "zelk.ini".
    template <typename Field>
    static FcClass::sPrivatePropertyInfo StaticProperty(const char* name, Field* variable) {
        return Describe<Field>(name, FcClass::kStatic, [variable](FcObject*) { return variable; });
    }

private:
    friend class FcRegistry;

    static constexpr uint32_t kNotPending = UINT32_MAX;

    template <typename Field>
    static FcClass::sPrivatePropertyInfo Describe(const char* name, uint32_t flags,
                                                  std::function<void*(FcObject*)> locate) {
        static_assert(kTypeOf<Field> != FeType::None, "A property cannot have this type");
        return {name, kTypeOf<Field>, flags | FcClass::kReadable | FcClass::kWritable, std::move(locate)};
    }

    void ApplyModifiers(const FcINIFile& file, const FcString& section, bool undo);

    uint32_t m_id = 0;
    uint32_t m_pending_index = kNotPending;  ///< Its place among the registry's pending objects.
    FcClass* m_p_class = nullptr;            ///< The record that lists it; null while it is pending.
    FcString m_name;
    std::unique_ptr<FtValueMap> m_p_user_properties;
};

/// A class that has its own ZELK_CLASS line, without which a cast to it could not be checked.
template <typename T>
concept FtObjectClass = std::same_as<typename T::Self, std::remove_const_t<T>>;

/// The object as a T, or null when it is null or of another kind.
template <FtObjectClass T>
T* FCast(FcObject* object) {
    return object && object->IsKindOf(T::StaticClass()) ? static_cast<T*>(object) : nullptr;
}
template <FtObjectClass T>
const T* FCast(const FcObject* object) {
    return FCast<T>(const_cast<FcObject*>(object));
}
/// An object of another kind is deleted.
template <FtObjectClass T, typename Base>
std::unique_ptr<T> FCast(std::unique_ptr<Base> object) {
    return std::unique_ptr<T>(FCast<T>(object.get()) ? static_cast<T*>(object.release()) : nullptr);
}

/// The live T with that identifier, or null.
template <FtObjectClass T = FcObject>
T* FFind(uint32_t object_id) {
    return FCast<T>(FcRegistry::Instance().FindInstance(object_id));
}

template <FtObjectClass T>
std::unique_ptr<T> FClone(const T& object) {
    return FCast<T>(object.Clone());
}
