#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sim/body/SimMemento.h"

/// The sims that one client has, each with the state last sent to it. Every update walks all of them and looks up
/// each sim of the world among them, for every client, so they lie side by side in one array, in increasing order
/// of identifier, rather than one to a node. Walk it with `for (const auto& [id, memento] : known)`.
///
/// Adding or removing a sim moves those after it; both are rare beside the lookups.
class FcKnownSims {
public:
    struct sEntry {
        uint32_t id = 0;
        std::unique_ptr<FiSimMemento> memento;
    };

    uint32_t Count() const { return static_cast<uint32_t>(m_entries.size()); }
    bool IsEmpty() const { return m_entries.empty(); }
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    /// Null for a sim that is not known.
    FiSimMemento* Find(uint32_t id) const;
    /// Adds the sim, or replaces its memento when it is known already.
    void Set(uint32_t id, std::unique_ptr<FiSimMemento> memento);
    /// False when the sim was not known.
    bool Remove(uint32_t id);

    auto begin() const { return m_entries.cbegin(); }
    auto end() const { return m_entries.cend(); }

private:
    std::vector<sEntry>::iterator Position(uint32_t id);
    std::vector<sEntry>::const_iterator Position(uint32_t id) const;

    std::vector<sEntry> m_entries;
};
