/*
 * Keeps identifiers and mementos in two parallel vectors, found by binary search, so every
 * insertion or removal must touch both at the same position.
 */
#include "engine/sim/server/KnownSims.h"

#include <algorithm>

#include "engine/utils/memory/CacheLine.h"

namespace {

/// What an update reads of a memento lies in about this many bytes at its front.
constexpr size_t kMementoFrontBytes = 96;

}  // namespace

// With identifiers 3, 7 and 9, 7 gives 1, 8 gives 2, where it would go, and 10 gives 3, past the
// end, which IsAt turns down before it reads.
size_t FcKnownSims::Position(uint32_t id) const {
    return static_cast<size_t>(std::ranges::lower_bound(m_ids, id) - m_ids.begin());
}

FiSimMemento* FcKnownSims::Find(uint32_t id) const {
    const size_t position = Position(id);
    return IsAt(position, id) ? m_mementos[position].get() : nullptr;
}

FiSimMemento* FcKnownSims::Prefetch(uint32_t id) const {
    FiSimMemento* memento = Find(id);
    if (!memento)
        return nullptr;
    FPrefetch<kMementoFrontBytes>(memento);
    return memento;
}

void FcKnownSims::Set(uint32_t id, std::unique_ptr<FiSimMemento> memento) {
    // Counted for a replacement too, since that deletes the old memento and leaves pointers from
    // Find dangling.
    ++m_version;
    const size_t position = Position(id);
    if (IsAt(position, id)) {
        m_mementos[position] = std::move(memento);
        return;
    }
    m_ids.insert(m_ids.begin() + static_cast<std::ptrdiff_t>(position), id);
    m_mementos.insert(m_mementos.begin() + static_cast<std::ptrdiff_t>(position), std::move(memento));
}

bool FcKnownSims::Remove(uint32_t id) {
    const size_t position = Position(id);
    if (!IsAt(position, id))
        return false;
    // Only after the test, so a failed removal does not make walks look their mementos up again.
    ++m_version;
    m_ids.erase(m_ids.begin() + static_cast<std::ptrdiff_t>(position));
    m_mementos.erase(m_mementos.begin() + static_cast<std::ptrdiff_t>(position));
    return true;
}
