#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <list>
#include <utility>

/// A doubly linked list. Values stay where they are until they are removed, so pointers and iterators to
/// the others remain good.
template <typename T>
class FcList {
public:
    using value_type = T;
    using iterator = typename std::list<T>::iterator;
    using const_iterator = typename std::list<T>::const_iterator;

    FcList() = default;
    FcList(std::initializer_list<T> values) : m_values(values) {}

    uint32_t Count() const { return static_cast<uint32_t>(m_values.size()); }
    bool IsEmpty() const { return m_values.empty(); }

    /// The list must not be empty.
    T& Head() { return m_values.front(); }
    const T& Head() const { return m_values.front(); }
    T& Tail() { return m_values.back(); }
    const T& Tail() const { return m_values.back(); }

    template <typename Value>
    bool Contains(const Value& value) const {
        return std::find(begin(), end(), value) != end();
    }

    T& AddHead(T value) { return m_values.emplace_front(std::move(value)); }
    T& AddTail(T value) { return m_values.emplace_back(std::move(value)); }
    iterator InsertBefore(const_iterator position, T value) { return m_values.insert(position, std::move(value)); }

    /// These two hand back the value they remove. The list must not be empty.
    T RemoveHead() { return Take(begin()); }
    T RemoveTail() { return Take(std::prev(end())); }
    /// Returns the position after the removed one.
    iterator Remove(const_iterator position) { return m_values.erase(position); }
    /// Removes the first equal value; false when there is none.
    template <typename Value>
    bool RemoveValue(const Value& value) {
        const iterator found = std::find(begin(), end(), value);
        if (found == end())
            return false;
        Remove(found);
        return true;
    }
    template <typename Predicate>
    void RemoveIf(Predicate predicate) {
        m_values.remove_if(predicate);
    }
    void RemoveAll() { m_values.clear(); }

    iterator begin() { return m_values.begin(); }
    iterator end() { return m_values.end(); }
    const_iterator begin() const { return m_values.begin(); }
    const_iterator end() const { return m_values.end(); }
    auto rbegin() const { return m_values.rbegin(); }
    auto rend() const { return m_values.rend(); }

    friend bool operator==(const FcList& a, const FcList& b) { return a.m_values == b.m_values; }

private:
    T Take(iterator position) {
        assert(!IsEmpty());
        T value = std::move(*position);
        m_values.erase(position);
        return value;
    }

    std::list<T> m_values;
};

/// A cursor that walks a list in either direction. It starts at the head, and is done once it has left
/// either end.
template <typename T>
class FcListIterator {
public:
    explicit FcListIterator(const FcList<T>& list) : m_p_list(&list), m_position(list.begin()) {}

    void First() { m_position = m_p_list->begin(); }
    void Last() { m_position = m_p_list->IsEmpty() ? m_p_list->end() : std::prev(m_p_list->end()); }
    void Next() {
        if (!IsDone())
            ++m_position;
    }
    void Previous() {
        if (!IsDone())
            m_position = m_position == m_p_list->begin() ? m_p_list->end() : std::prev(m_position);
    }
    bool IsDone() const { return m_position == m_p_list->end(); }
    const T& Current() const { return *m_position; }

private:
    const FcList<T>* m_p_list = nullptr;
    typename FcList<T>::const_iterator m_position;
};
