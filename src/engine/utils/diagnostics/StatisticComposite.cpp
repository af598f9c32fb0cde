/*
 * Groups statistics by plain pointers, and passes Reset and Value down to the children.
 */
#include "engine/utils/diagnostics/StatisticComposite.h"

FcStatisticComposite::~FcStatisticComposite() {
    // A child destroyed later would otherwise call Remove on a group that is gone.
    for (FcStatistic* child : m_children) {
        if (child->m_p_parent == this)
            child->m_p_parent = nullptr;
    }
}

void FcStatisticComposite::Add(FcStatistic* child) {
    m_children.push_back(child);
    // So that a child added by hand also leaves when it is destroyed.
    if (!child->m_p_parent)
        child->m_p_parent = this;
}

void FcStatisticComposite::Remove(FcStatistic* child) {
    const auto found = std::ranges::find(m_children, child);
    if (found == m_children.end())
        return;
    *found = m_children.back();
    m_children.pop_back();
    if (child->m_p_parent == this)
        child->m_p_parent = nullptr;
}

void FcStatisticComposite::Reset() {
    for (FcStatistic* child : m_children)
        child->Reset();
}

int32_t FcStatisticComposite::Value() const {
    // Summed in 64 bits, so that only the final cast wraps: two children at 2,000,000,000 read as
    // -294,967,296.
    int64_t sum = 0;
    for (const FcStatistic* child : m_children)
        sum += child->Value();
    return static_cast<int32_t>(sum);
}
