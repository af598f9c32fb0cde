/*
 * Keeps a word of flags per body in a map of maps, by system name and then body index. Queries go
 * through Flags, which answers 0 for a missing system or body, and changes through SetFlag, which
 * stores no zero words.
 */
#include "game/career/SaveGame.h"

#include <memory>

ZELK_REGISTER(icSaveGame);

void icSaveGame::ResetGeography() {
    m_geography.RemoveAll();
    m_systems_visited.Clear();
}

bool icSaveGame::LoadGame(const FcString&) {
    return false;
}

uint32_t icSaveGame::Flags(const FcString& system, uint32_t index) const {
    const FcMap<uint32_t, uint32_t>* bodies = m_geography.Find(system);
    const uint32_t* flags = bodies ? bodies->Find(index) : nullptr;
    return flags ? *flags : 0;
}

void icSaveGame::SetFlag(const FcString& system, uint32_t index, eGeographyFlag flag, bool set) {
    // The whole word is rebuilt so that the other flags survive: clearing GF_Hidden from 3 leaves
    // 2.
    const uint32_t flags = set ? Flags(system, index) | flag : Flags(system, index) & ~flag;
    if (flags) {
        m_geography[system][index] = flags;
        return;
    }
    // A body with nothing to remember has no record, nor a system without bodies.
    FcMap<uint32_t, uint32_t>* bodies = m_geography.Find(system);
    if (!bodies)
        return;
    bodies->Remove(index);
    if (bodies->Count() == 0)
        m_geography.Remove(system);
}

uint32_t icSaveGame::GeographyRecordCount() const {
    uint32_t count = 0;
    for (const auto& entry : m_geography)
        count += entry.value.Count();
    return count;
}
