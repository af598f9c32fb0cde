#include "game/pilots/contacts/PlayerContactList.h"

icPlayerContactList* icPlayerContactList::m_p_instance = nullptr;

const icContact* icPlayerContactList::Find(uint32_t id) const {
    for (uint32_t index : m_list)
        if (m_contacts[index].sim == id)
            return &m_contacts[index];
    return nullptr;
}
