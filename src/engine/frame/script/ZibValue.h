#pragma once

#include <bit>
#include <cstdint>

class FcString;
class FiScriptObject;

/// What Zib scripts compute with: 32 bits that do not know their own type. They may be an integer, a float, a
/// bool, the identifier of a task or an engine object, or the handle of a script object. Reading never converts.
class FtZibValue {
public:
    constexpr FtZibValue() = default;
    constexpr FtZibValue(int32_t value) : m_bits(static_cast<uint32_t>(value)) {}
    constexpr FtZibValue(uint32_t value) : m_bits(value) {}
    constexpr FtZibValue(float value) : m_bits(std::bit_cast<uint32_t>(value)) {}
    constexpr FtZibValue(bool value) : m_bits(value) {}
    /// Refers to the object without owning it.
    FtZibValue(const FiScriptObject* object);
    FtZibValue(const void*) = delete;  // It would become a bool.

    constexpr int32_t Int() const { return static_cast<int32_t>(m_bits); }
    constexpr uint32_t Unsigned() const { return m_bits; }
    constexpr float Float() const { return std::bit_cast<float>(m_bits); }
    /// A bool occupies the lowest byte only.
    constexpr bool Bool() const { return (m_bits & kBoolMask) != 0; }
    constexpr void SetBool(bool value) { m_bits = (m_bits & ~kBoolMask) | value; }

    /// Null unless the value is the handle of a live object.
    FiScriptObject* Object() const;
    /// Null as well when the object is of another kind.
    template <typename Kind>
    Kind* As() const {
        return dynamic_cast<Kind*>(Object());
    }
    /// The text of a string object; empty for any other value.
    FcString String() const;

    friend constexpr bool operator==(FtZibValue, FtZibValue) = default;

private:
    static constexpr uint32_t kBoolMask = 0xFF;

    uint32_t m_bits = 0;
};

static_assert(sizeof(FtZibValue) == 4);
