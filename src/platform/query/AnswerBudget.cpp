#include "platform/query/AnswerBudget.h"

bool FcAnswerBudget::Spend(uint32_t address, uint32_t bytes, uint32_t now) {
    FcTokenBucket* const own = AddressBucket(address, now);
    if (!own || !own->Has(bytes, now) || !m_total.Has(bytes, now))
        return false;
    own->Spend(bytes, now);
    m_total.Spend(bytes, now);
    return true;
}

FcTokenBucket* FcAnswerBudget::AddressBucket(uint32_t address, uint32_t now) {
    if (const auto known = m_addresses.find(address); known != m_addresses.end())
        return &known->second;
    if (m_addresses.size() >= kMaxAddresses)
        std::erase_if(m_addresses, [now](auto& entry) { return entry.second.IsFull(now); });
    if (m_addresses.size() >= kMaxAddresses)
        return nullptr;
    return &m_addresses.try_emplace(address, kAddressBurst, kAddressBytesPerSecond).first->second;
}
