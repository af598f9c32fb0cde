#include "game/pilots/contacts/PlayerContactList.h"

icPlayerContactList* icPlayerContactList::m_p_instance = nullptr;
