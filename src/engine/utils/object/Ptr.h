#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <utility>

/// The base of things that are deleted when the last FcPtr lets go of them. The count belongs to the object,
/// not to its value: a copy starts at 0, and assignment leaves it alone.
class FcReferenceTracker {
public:
    FcReferenceTracker() = default;
    FcReferenceTracker(const FcReferenceTracker&) {}
    FcReferenceTracker& operator=(const FcReferenceTracker&) { return *this; }
    virtual ~FcReferenceTracker() = default;

    uint32_t ReferenceCount() const { return m_references; }

    /// All three return the new count.
    uint32_t IncRef() const { return ++m_references; }
    uint32_t DecRef() const;
    uint32_t DecRefNoDelete() const { return --m_references; }

private:
    mutable uint32_t m_references = 0;
};

/// The base of things whose users are counted but whose owner decides when they go, such as resources.
class FcPtrObject {
public:
    FcPtrObject() = default;
    FcPtrObject(const FcPtrObject&) {}
    FcPtrObject& operator=(const FcPtrObject&) { return *this; }

    uint32_t ReferenceCount() const { return m_references; }

    /// Both return the new count.
    uint32_t IncRef() const { return ++m_references; }
    uint32_t DecRef() const { return --m_references; }
    void Release() const { DecRef(); }

protected:
    ~FcPtrObject() = default;

private:
    mutable uint32_t m_references = 0;
};

/// A counted pointer to an FcReferenceTracker, an FcPtrObject, or anything else with IncRef and DecRef.
template <typename T>
class FcPtr {
public:
    constexpr FcPtr() = default;
    FcPtr(T* pointee) : m_p_pointee(pointee) {
        if (m_p_pointee)
            m_p_pointee->IncRef();
    }
    FcPtr(const FcPtr& other) : FcPtr(other.Get()) {}
    template <typename Derived>
    requires std::convertible_to<Derived*, T*> FcPtr(const FcPtr<Derived>& other) : FcPtr(other.Get()) {}
    FcPtr(FcPtr&& other) noexcept : m_p_pointee(std::exchange(other.m_p_pointee, nullptr)) {}
    FcPtr& operator=(FcPtr other) noexcept {
        std::swap(m_p_pointee, other.m_p_pointee);
        return *this;
    }
    ~FcPtr() {
        if (m_p_pointee)
            m_p_pointee->DecRef();
    }

    T* Get() const { return m_p_pointee; }
    T& operator*() const { return *m_p_pointee; }
    T* operator->() const { return m_p_pointee; }
    explicit operator bool() const { return m_p_pointee != nullptr; }

    friend bool operator==(const FcPtr& a, const FcPtr& b) { return a.Get() == b.Get(); }
    friend bool operator==(const FcPtr& a, const T* b) { return a.Get() == b; }

private:
    T* m_p_pointee = nullptr;
};

/// A new T, already held by a counted pointer.
template <typename T, typename... Arguments>
FcPtr<T> FMakePtr(Arguments&&... arguments) {
    return new T(std::forward<Arguments>(arguments)...);
}
