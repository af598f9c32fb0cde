#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/utils/object/Registry.h"

/// Owns an object as a unique_ptr does, but becomes null when the object is deleted some other way. It is for holding
/// what may delete itself, such as a loaded avatar whose root turns out to be a sound or a particle burst.
template <typename T>
class FcOwned {
public:
    FcOwned() = default;
    FcOwned(std::unique_ptr<T> object) : m_id(object ? object->ID() : 0), m_p_object(object.release()) {}
    FcOwned(FcOwned&& other) noexcept : m_id(other.m_id), m_p_object(std::exchange(other.m_p_object, nullptr)) {}
    FcOwned& operator=(FcOwned other) noexcept {
        std::swap(m_id, other.m_id);
        std::swap(m_p_object, other.m_p_object);
        return *this;
    }
    ~FcOwned() { std::default_delete<T>()(Get()); }

    T* Get() const { return m_p_object && FObjectExists(m_id) ? m_p_object : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Hands the object over, if it is still there.
    [[nodiscard]] std::unique_ptr<T> Take() {
        std::unique_ptr<T> object(Get());
        m_p_object = nullptr;
        return object;
    }

private:
    uint32_t m_id = 0;
    T* m_p_object = nullptr;
};
