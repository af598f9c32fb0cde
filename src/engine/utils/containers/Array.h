#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>

/// Where the arrays get their element blocks. The blocks are raw: an array constructs what it uses.
template <typename T>
struct FcAllocatorDynamic {
    static constexpr bool FixedCapacity() { return false; }

    static T* Allocate(uint32_t count) { return count ? std::allocator<T>().allocate(count) : nullptr; }
    static void Deallocate(T* block, uint32_t count) {
        if (block)
            std::allocator<T>().deallocate(block, count);
    }
};

/// A contiguous array that grows when it is indexed past its end, filling the gap with default values.
/// Check an index that comes from outside before using it, and remember that growing moves the elements.
/// It converts to `std::span`.
template <typename T>
class FcArray {
public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr FcArray() = default;
    /// An empty array with room for `capacity` elements.
    explicit FcArray(uint32_t capacity) : m_p_data(Allocator::Allocate(capacity)), m_capacity(capacity) {}
    FcArray(std::initializer_list<T> values) : FcArray(static_cast<uint32_t>(values.size())) { FillFrom(values); }
    FcArray(const FcArray& other) : FcArray(other.m_capacity) { FillFrom(other); }
    FcArray(FcArray&& other) noexcept { Swap(other); }
    FcArray& operator=(FcArray other) noexcept {
        Swap(other);
        return *this;
    }
    ~FcArray() {
        Clear();
        Allocator::Deallocate(m_p_data, m_capacity);
    }

    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    bool IsEmpty() const { return m_count == 0; }
    T* Data() { return m_p_data; }
    const T* Data() const { return m_p_data; }

    /// Grows the array to hold `index`.
    T& operator[](uint32_t index) {
        if (index >= m_count) [[unlikely]]
            GrowToHold(index);
        return m_p_data[index];
    }
    const T& operator[](uint32_t index) const {
        assert(index < m_count);
        return m_p_data[index];
    }
    T& Last() { return const_cast<T&>(std::as_const(*this).Last()); }
    const T& Last() const { return (*this)[m_count - 1]; }

    /// The index of the first equal element, or -1.
    template <typename Value>
    int32_t Find(const Value& value) const {
        const T* found = std::find(begin(), end(), value);
        return found == end() ? -1 : static_cast<int32_t>(found - begin());
    }
    template <typename Value>
    bool Contains(const Value& value) const {
        return Find(value) >= 0;
    }

    T& Add(T value) {
        MakeRoomFor(m_count);
        return *std::construct_at(m_p_data + m_count++, std::move(value));
    }
    /// Moves the elements from `index` on up by one.
    void Insert(uint32_t index, T value) {
        assert(index <= m_count);
        Add(std::move(value));
        std::rotate(begin() + index, end() - 1, end());
    }

    /// Moves the last element into the freed slot, so the order is not kept.
    void Remove(uint32_t index) {
        assert(index < m_count);
        if (index != m_count - 1)
            m_p_data[index] = std::move(Last());
        RemoveLast();
    }
    /// Removes the first equal element as Remove does; false when there is none.
    template <typename Value>
    bool RemoveValue(const Value& value) {
        const int32_t index = Find(value);
        if (index >= 0)
            Remove(index);
        return index >= 0;
    }
    /// Moves the later elements down by one.
    void RemoveOrdered(uint32_t index) {
        assert(index < m_count);
        std::move(begin() + index + 1, end(), begin() + index);
        RemoveLast();
    }
    void RemoveLast() {
        assert(m_count > 0);
        Truncate(m_count - 1);
    }
    /// Removes every element and keeps the block.
    void Clear() { Truncate(0); }

    /// Sets the count. A block that is too small grows to exactly `count`.
    void SetSize(uint32_t count) {
        Reserve(count);
        Truncate(count);
        std::uninitialized_value_construct(end(), begin() + count);
        m_count = count;
    }
    /// Sets the capacity exactly, dropping the elements that no longer fit.
    void SetMaxSize(uint32_t capacity) {
        Truncate(capacity);
        FcArray resized(capacity);
        std::uninitialized_move(begin(), end(), resized.m_p_data);
        resized.m_count = m_count;
        Swap(resized);
    }
    void SetCapacity(uint32_t capacity) { SetMaxSize(capacity); }
    /// Makes the capacity at least `capacity`.
    void Reserve(uint32_t capacity) {
        if (capacity > m_capacity)
            SetMaxSize(capacity);
    }

    T* begin() { return m_p_data; }
    T* end() { return m_p_data + m_count; }
    const T* begin() const { return m_p_data; }
    const T* end() const { return m_p_data + m_count; }

    friend bool operator==(const FcArray& a, const FcArray& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    using Allocator = FcAllocatorDynamic<T>;

    void Swap(FcArray& other) noexcept {
        std::swap(m_p_data, other.m_p_data);
        std::swap(m_count, other.m_count);
        std::swap(m_capacity, other.m_capacity);
    }
    void FillFrom(const auto& values) {
        m_count = static_cast<uint32_t>(std::uninitialized_copy(values.begin(), values.end(), m_p_data) - m_p_data);
    }
    void Truncate(uint32_t count) {
        while (m_count > count)
            std::destroy_at(m_p_data + --m_count);
    }
    void MakeRoomFor(uint32_t index) {
        if (index < m_capacity) [[likely]]
            return;
        if (index == UINT32_MAX)
            std::abort();  // No count can include this index.
        SetMaxSize(static_cast<uint32_t>(std::min<uint64_t>((uint64_t{index} * 3 + 3) / 2 + 1, UINT32_MAX)));
    }
    [[gnu::noinline]] void GrowToHold(uint32_t index) {
        MakeRoomFor(index);
        SetSize(index + 1);
    }

    T* m_p_data = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
};

/// An array of pointers, identifiers and other plain values, which FcArray already copies as raw memory.
template <typename T>
using FcCompactArray = FcArray<T>;

/// Walks an array by index, so unlike a range-for it survives the array growing on the way.
template <typename T>
class FcCompactArrayIterator {
public:
    explicit FcCompactArrayIterator(const FcCompactArray<T>& array, uint32_t index = 0)
        : m_p_array(&array), m_index(index) {}

    void First() { m_index = 0; }
    void Next() { ++m_index; }
    bool IsDone() const { return m_index >= m_p_array->Count(); }
    const T& Current() const { return (*m_p_array)[m_index]; }
    uint32_t Index() const { return m_index; }

    /// The remaining elements, for a range-for that leaves the array alone.
    const T* begin() const { return m_p_array->begin() + std::min(m_index, m_p_array->Count()); }
    const T* end() const { return m_p_array->end(); }

private:
    const FcCompactArray<T>* m_p_array = nullptr;
    uint32_t m_index = 0;
};
