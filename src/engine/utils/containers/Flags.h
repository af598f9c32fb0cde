#pragma once

#include <cstdint>
#include <type_traits>

/// A word of 32 flag bits. Wherever a mask is wanted, a number or an enumerator will do, and several can be
/// given in braces: `flags.AreAnySet({Flag::Docked, Flag::Hidden})`.
class FcFlags {
    template <typename T>
    static constexpr bool kIsMask = std::is_enum_v<T> || (std::is_integral_v<T> && !std::is_same_v<T, bool>);

public:
    constexpr FcFlags() = default;
    template <typename... Masks>
    requires(kIsMask<Masks>&&...) constexpr FcFlags(Masks... masks) : m_bits((static_cast<uint32_t>(masks) | ...)) {}

    constexpr uint32_t Bits() const { return m_bits; }
    constexpr operator uint32_t() const { return m_bits; }

    constexpr void Set(FcFlags mask) { m_bits |= mask.m_bits; }
    constexpr void Set(FcFlags mask, bool on) { on ? Set(mask) : Clear(mask); }
    constexpr void Clear(FcFlags mask) { m_bits &= ~mask.m_bits; }
    constexpr void Clear() { m_bits = 0; }

    constexpr bool IsSet(FcFlags mask) const { return AreAnySet(mask); }
    constexpr bool AreAnySet(FcFlags mask) const { return (m_bits & mask.m_bits) != 0; }
    constexpr bool AreAllSet(FcFlags mask) const { return (m_bits & mask.m_bits) == mask.m_bits; }
    constexpr bool IsClear(FcFlags mask) const { return AreAllClear(mask); }
    constexpr bool AreAllClear(FcFlags mask) const { return !AreAnySet(mask); }
    constexpr bool AreAnyClear(FcFlags mask) const { return !AreAllSet(mask); }
    constexpr bool IsClear() const { return m_bits == 0; }

private:
    uint32_t m_bits = 0;
};
