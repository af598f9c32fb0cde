#include "engine/sim/server/KnownSims.h"

#include <algorithm>

namespace {

bool IsBefore(const FcKnownSims::sEntry& entry, uint32_t id) {
    return entry.id < id;
}

}  // namespace

std::vector<FcKnownSims::sEntry>::iterator FcKnownSims::Position(uint32_t id) {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id, IsBefore);
}

std::vector<FcKnownSims::sEntry>::const_iterator FcKnownSims::Position(uint32_t id) const {
    return std::lower_bound(m_entries.begin(), m_entries.end(), id, IsBefore);
}

FiSimMemento* FcKnownSims::Find(uint32_t id) const {
    const auto position = Position(id);
    return position != m_entries.end() && position->id == id ? position->memento.get() : nullptr;
}

void FcKnownSims::Set(uint32_t id, std::unique_ptr<FiSimMemento> memento) {
    const auto position = Position(id);
    if (position != m_entries.end() && position->id == id)
        position->memento = std::move(memento);
    else
        m_entries.insert(position, {id, std::move(memento)});
}

bool FcKnownSims::Remove(uint32_t id) {
    const auto position = Position(id);
    if (position == m_entries.end() || position->id != id)
        return false;
    m_entries.erase(position);
    return true;
}
