#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/sim/body/SimMemento.h"

/// The sims that one client has, each with the state last sent to it. Every update walks all of them and looks up
/// each sim of the world among them, for every client, so they lie side by side in increasing order of identifier
/// rather than one to a node. The identifiers have an array of their own: the lookups and the walks that want only
/// them read a quarter of the bytes that pairs of identifier and memento would take. Walk it with
/// `for (const auto& [id, memento] : known)`.
///
/// Adding or removing a sim moves those after it; both are rare beside the lookups.
class FcKnownSims {
public:
    struct sEntry {
        uint32_t id = 0;
        FiSimMemento* memento = nullptr;
    };

    class cIterator {
    public:
        cIterator(const FcKnownSims& sims, size_t index) : m_p_sims(&sims), m_index(index) {}

        sEntry operator*() const { return {m_p_sims->m_ids[m_index], m_p_sims->m_mementos[m_index].get()}; }
        cIterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator==(const cIterator& other) const = default;

    private:
        const FcKnownSims* m_p_sims = nullptr;
        size_t m_index = 0;
    };

    uint32_t Count() const { return static_cast<uint32_t>(m_ids.size()); }
    bool IsEmpty() const { return m_ids.empty(); }
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    /// Null for a sim that is not known.
    FiSimMemento* Find(uint32_t id) const;
    /// As Find, and starts fetching the front of the memento, which an update reads first, for a walk that reaches it
    /// soon: a memento lies wherever its sim made it, and with many clients and sims they outgrow the cache.
    FiSimMemento* Prefetch(uint32_t id) const;
    /// Changes whenever a memento is added, replaced or removed, so that a walk can tell whether one that it found
    /// earlier is still held.
    uint64_t Version() const { return m_version; }
    /// Adds the sim, or replaces its memento when it is known already.
    void Set(uint32_t id, std::unique_ptr<FiSimMemento> memento);
    /// False when the sim was not known.
    bool Remove(uint32_t id);

    cIterator begin() const { return {*this, 0}; }
    cIterator end() const { return {*this, m_ids.size()}; }

private:
    /// Where the identifier is, or would go.
    size_t Position(uint32_t id) const;
    bool IsAt(size_t position, uint32_t id) const { return position < m_ids.size() && m_ids[position] == id; }

    std::vector<uint32_t> m_ids;                            ///< Ascending.
    std::vector<std::unique_ptr<FiSimMemento>> m_mementos;  ///< One for each identifier, in the same order.
    uint64_t m_version = 0;
};
