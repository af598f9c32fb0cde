#pragma once

#include <cstdint>

/// A named counter for profiling and the debug screens. Statistics form a tree: one attaches itself to its
/// parent when it is constructed and detaches when it is destroyed. This class is a leaf.
class FcStatistic {
public:
    /// The name is not copied.
    explicit FcStatistic(const char* name, FcStatistic* parent = nullptr);
    /// A copy names the same parent but is not among its children.
    FcStatistic(const FcStatistic&) = default;
    FcStatistic& operator=(const FcStatistic& other);
    virtual ~FcStatistic();

    virtual void Add(FcStatistic*) {}
    virtual void Remove(FcStatistic*) {}
    virtual uint32_t ChildrenCount() const { return 0; }
    virtual FcStatistic* NthChild(uint32_t) const { return nullptr; }

    virtual void Reset() { m_value = 0; }
    virtual const char* Name() const { return m_p_name; }
    virtual int32_t Value() const { return m_value; }
    FcStatistic* Parent() const { return m_p_parent; }

    void SetValue(int32_t value) { m_value = value; }
    /// The value wraps round, as counters left running do.
    void IncrementValue(int32_t amount = 1) { m_value = static_cast<int32_t>(int64_t{m_value} + amount); }
    void DecrementValue(int32_t amount = 1) { m_value = static_cast<int32_t>(int64_t{m_value} - amount); }

private:
    friend class FcStatisticComposite;

    const char* m_p_name = nullptr;
    int32_t m_value = 0;
    FcStatistic* m_p_parent = nullptr;
};
