/*
 * Splits each identifier into machine number, page and slot to reach an object pointer directly.
 * Insert takes pages from the spare list before allocating, and Remove puts a page there once its
 * last slot empties. The page counts and the total have to change together with the slots, since
 * recycling and Count rest on them.
 */
#include "engine/utils/object/ObjectTable.h"

FcObjectTable::FcObjectTable() = default;

FcObjectTable::~FcObjectTable() {
    // A page is in a directory or among the spares, never both, so each is deleted once. The
    // objects are not the table's to delete.
    for (const auto& pages : m_directories)
        for (const sPage* page : pages)
            delete page;
    for (const sPage* page : m_spare_pages)
        delete page;
}

void FcObjectTable::Insert(uint32_t id, FcObject* object) {
    if (!object) {
        Remove(id);
        return;
    }
    auto& pages = m_directories[id >> kSerialBits];
    // Identifier 0x02000105 is machine 2, page 1, slot 5.
    const uint32_t index = (id & kSerialMask) >> kPageBits;
    if (index >= pages.size())
        pages.resize(index + 1);
    sPage*& page = pages[index];
    if (!page) {
        if (m_spare_pages.empty()) {
            page = new sPage;
        } else {
            // A page is set aside only when its slots are all null, so it is reused without
            // clearing.
            page = m_spare_pages.back();
            m_spare_pages.pop_back();
        }
    }
    FcObject*& slot = page->slots[id & kSlotMask];
    if (!slot) {
        ++page->count;
        ++m_count;
    }
    slot = object;
}

bool FcObjectTable::Remove(uint32_t id) {
    auto& pages = m_directories[id >> kSerialBits];
    const uint32_t index = (id & kSerialMask) >> kPageBits;
    sPage* page = index < pages.size() ? pages[index] : nullptr;
    if (!page || !page->slots[id & kSlotMask])
        return false;
    page->slots[id & kSlotMask] = nullptr;
    --m_count;
    if (--page->count == 0) {
        pages[index] = nullptr;
        m_spare_pages.push_back(page);
    }
    return true;
}

std::vector<uint32_t> FcObjectTable::Keys() const {
    std::vector<uint32_t> keys;
    keys.reserve(m_count);
    for (uint32_t machine = 0; machine < m_directories.size(); ++machine) {
        const auto& pages = m_directories[machine];
        for (uint32_t index = 0; index < pages.size(); ++index) {
            if (!pages[index])
                continue;
            for (uint32_t slot = 0; slot < pages[index]->slots.size(); ++slot)
                if (pages[index]->slots[slot])
                    keys.push_back(machine << kSerialBits | index << kPageBits | slot);
        }
    }
    return keys;
}
