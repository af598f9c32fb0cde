#pragma once

#include <cstdint>
#include <optional>

#include "engine/utils/object/Class.h"
#include "engine/utils/object/Value.h"

class FcINIFile;

/// The variable behind one property, in one object or in its class. This is the only place that turns a type
/// code back into a C++ type.
class FcPropertyField {
public:
    /// A static property needs no object.
    explicit FcPropertyField(const FcClass::sPrivatePropertyInfo& property, const FcObject* object = nullptr);

    /// Has the type None for an array or a quaternion.
    FcValue ReadProperty() const;
    /// Numbers are converted to the field's type; any other field takes only a value of its own type. An array is
    /// written one element at a time, and grows to hold it.
    void WriteProperty(const FcValue& value, std::optional<uint32_t> element = {}) const;

    /// Takes the value of the key that is named after the property, if there is one. An array takes the key's
    /// values and is shortened to their count; a key with no values, or with one empty value, empties it.
    void Load(const FcINIFile& file, const FcString& section) const;
    /// An empty array is saved as one empty value, which Load reads back as empty.
    void Save(FcINIFile& file, const FcString& section) const;

private:
    template <typename T>
    T& As() const {
        return *static_cast<T*>(m_p_variable);
    }
    template <typename T>
    void WriteElement(const FcValue& value, uint32_t element) const;
    template <typename T>
    void ShortenArray(uint32_t count) const;
    /// Drops the elements of an array from `count` on.
    void ShortenTo(uint32_t count) const;

    const FcClass::sPrivatePropertyInfo& m_property;
    void* m_p_variable = nullptr;
};
