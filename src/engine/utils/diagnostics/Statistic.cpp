/*
 * Attaches a statistic to its parent on construction, and detaches it on destruction or when
 * assignment changes the parent.
 */
#include "engine/utils/diagnostics/Statistic.h"

FcStatistic::FcStatistic(const char* name, FcStatistic* parent) : m_p_name(name), m_p_parent(parent) {
    if (m_p_parent)
        m_p_parent->Add(this);
}

FcStatistic& FcStatistic::operator=(const FcStatistic& other) {
    // The old parent would never hear of this statistic's end.
    if (m_p_parent && m_p_parent != other.m_p_parent)
        m_p_parent->Remove(this);
    m_p_name = other.m_p_name;
    m_value = other.m_value;
    // A new parent gets no Add call, so it does not list this statistic.
    m_p_parent = other.m_p_parent;
    return *this;
}

FcStatistic::~FcStatistic() {
    if (m_p_parent)
        m_p_parent->Remove(this);
}
