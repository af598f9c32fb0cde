/*
 * Finds cargo and ranges by linear scan, the first match winning, and saves the factions ahead of
 * the ship flags.
 */
#include "game/career/Inventory.h"

#include <memory>

#include "engine/utils/archive/Archive.h"
#include "game/world/factions/Factions.h"

ZELK_REGISTER(icInventory);

const icCargo* icInventory::FindCargoType(int32_t type) const {
    for (const icCargo& cargo : m_cargo)
        if (cargo.Type() == type)
            return &cargo;
    return nullptr;
}

int32_t icInventory::FirstContaining(const FcArray<sRange>& ranges, int32_t value) {
    for (uint32_t i = 0; i < ranges.Count(); ++i)
        if (ranges[i].Contains(value))
            return static_cast<int32_t>(i);
    return -1;
}

void icInventory::Serialise(FcArchive& archive) {
    if (icFactions* factions = icFactions::Instance())
        factions->Serialise(archive);
    // When the factions fail to load, m_ships keeps its value. Cargo, ranges and offers are not
    // saved.
    if (!archive.HasFailed())
        archive << m_ships;
}
