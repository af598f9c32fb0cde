#pragma once

#include <cstdint>
#include <vector>

#include "engine/utils/diagnostics/Statistic.h"

/// A group of statistics, whose value is the sum of theirs. It does not own them.
class FcStatisticComposite : public FcStatistic {
public:
    explicit FcStatisticComposite(const char* name, FcStatistic* parent = nullptr) : FcStatistic(name, parent) {}
    FcStatisticComposite(const FcStatisticComposite&) = delete;
    FcStatisticComposite& operator=(const FcStatisticComposite&) = delete;
    /// Children that are still alive are left without a parent.
    ~FcStatisticComposite() override;

    void Add(FcStatistic* child) override;
    /// The last child takes the place of the removed one.
    void Remove(FcStatistic* child) override;
    uint32_t ChildrenCount() const override { return static_cast<uint32_t>(m_children.size()); }
    FcStatistic* NthChild(uint32_t index) const override { return m_children[index]; }

    /// Resets every child.
    void Reset() override;
    int32_t Value() const override;

private:
    std::vector<FcStatistic*> m_children;
};
