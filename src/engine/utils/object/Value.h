#pragma once

#include <bit>
#include <cstdint>
#include <variant>

#include "engine/utils/containers/List.h"
#include "engine/utils/object/Type.h"

class FcArchive;

/// A value together with its type: what properties are read and written as, and what scene commands and user
/// properties hold. An unsigned number is an object identifier. Copies are deep.
class FcValue {
public:
    using FtIDList = FcList<uint32_t>;

    FcValue() = default;
    FcValue(int32_t value) : m_type(FeType::Int), m_payload(static_cast<uint32_t>(value)) {}
    FcValue(float value) : m_type(FeType::Float), m_payload(std::bit_cast<uint32_t>(value)) {}
    FcValue(bool value) : m_type(FeType::Bool), m_payload(uint32_t{value}) {}
    FcValue(uint32_t id) : m_type(FeType::ObjectID), m_payload(id) {}
    FcValue(const FcString& value) : m_type(FeType::String), m_payload(value) {}
    FcValue(const char* value) : FcValue(FcString(value)) {}
    FcValue(const FcVector& value) : m_type(FeType::Vector), m_payload(value) {}
    FcValue(const FcColour& value) : m_type(FeType::Colour), m_payload(value) {}
    FcValue(const FcDoubleVector& value) : m_type(FeType::DoubleVector), m_payload(value) {}
    FcValue(const FcQuaternion& value) : m_type(FeType::Quaternion), m_payload(value) {}
    FcValue(const FtIDList& ids) : m_type(FeType::ObjectIDArray), m_payload(ids) {}
    FcValue(const void*) = delete;  // It would become a bool.

    FeType Type() const { return m_type; }

    /// With `convert`, a float is truncated; any other number gives its bits as they are.
    int32_t Int(bool convert = true) const;
    /// With `convert`, an integer is converted; any other number gives its bits as they are.
    float Float(bool convert = true) const;
    /// The lowest byte. To test a number of any type, use Assign.
    bool Bool(bool = true) const { return (OID() & 0xFF) != 0; }
    uint32_t OID(bool = true) const;

    explicit operator int32_t() const { return Int(false); }
    explicit operator float() const { return Float(false); }
    explicit operator bool() const { return Bool(); }
    explicit operator uint32_t() const { return OID(); }

    /// These are empty or zero when the value has another type.
    const FcString& String() const;
    const FcVector& Vector() const;
    const FcColour& Colour() const;
    const FcDoubleVector& DoubleVector() const;
    const FcQuaternion& Quaternion() const;
    const FtIDList& List() const;

    /// These write `out` only when the value converts to it. Integers, floats and bools convert to each other,
    /// everything else only to its own type.
    void Assign(int32_t& out) const;
    void Assign(float& out) const;
    void Assign(bool& out) const;
    void Assign(FcString& out) const { AssignExact(out); }
    void Assign(FcVector& out) const { AssignExact(out); }
    void Assign(FcColour& out) const { AssignExact(out); }
    void Assign(FcDoubleVector& out) const { AssignExact(out); }
    void Assign(FcQuaternion& out) const { AssignExact(out); }
    void Assign(FtIDList& out) const { AssignExact(out); }

    /// Converts to a number, a vector or a colour, which is zero when there is no conversion. Vectors and colours
    /// convert to each other. Any other target, a string included, changes nothing.
    void Cast(FeType target);
    /// Becomes an empty value of the type, unless it has that type already.
    void BecomeType(FeType type);

    /// Colours, quaternions and lists are archived as their type alone.
    friend FcArchive& operator<<(FcArchive& archive, FcValue& value);

private:
    template <typename T>
    void AssignExact(T& out) const {
        if (const T* held = std::get_if<T>(&m_payload))
            out = *held;
    }
    template <typename T>
    const T& HeldOrEmpty() const;
    template <typename T>
    T Converted() const;

    FeType m_type = FeType::None;
    std::variant<uint32_t, FcString, FcVector, FcColour, FcDoubleVector, FcQuaternion, FtIDList> m_payload;
};
