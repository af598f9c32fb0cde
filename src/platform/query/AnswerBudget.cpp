/*
 * Decides whether a query may be answered, first by the address's own credit and then by the total
 * shared among addresses. A query refused for want of credit still adds its bytes and restarts the
 * quiet time.
 */
#include "platform/query/AnswerBudget.h"

#include <algorithm>

bool FcAnswerBudget::Spend(uint32_t address, uint32_t received, uint32_t answer, uint32_t now) {
    sAddress* const own = AddressRecord(address, now);
    if (!own)
        return false;
    own->credit = std::min(own->credit + received, kMaxCredit);
    own->last_query = now;
    // The own credit is tested first, so an address without enough never draws on the total. With
    // 2048 bytes of credit, a 40-byte query and a 1500-byte answer leave 588.
    if (own->credit < answer || !m_total.Spend(answer, now))
        return false;
    own->credit -= answer;
    return true;
}

FcAnswerBudget::sAddress* FcAnswerBudget::AddressRecord(uint32_t address, uint32_t now) {
    if (const auto known = m_addresses.find(address); known != m_addresses.end()) {
        sAddress& record = known->second;
        if (IsQuiet(record, now))
            record.credit = std::max<uint64_t>(record.credit, kFirstAnswerBytes);
        return &record;
    }
    if (m_addresses.size() >= kMaxAddresses)
        std::erase_if(m_addresses, [now](const auto& entry) { return IsQuiet(entry.second, now); });
    if (m_addresses.size() >= kMaxAddresses)
        return nullptr;
    return &m_addresses.try_emplace(address, sAddress{kFirstAnswerBytes, now}).first->second;
}
