#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class FcObject;

/// The live objects by identifier, for the registry. Serials are handed out in turn, so the objects of a moment
/// hold runs of neighbouring identifiers: the table keeps them in pages of neighbouring slots, one directory of
/// pages for each machine number that has objects. Finding, adding and removing an object each read one slot
/// where a hash table would read a bucket and a node somewhere in memory, and objects made and deleted one after
/// the other touch one page after the other. A page whose objects have all gone waits for the next run of
/// serials, so that the table holds no more pages than it once had in use at the same time and a steady stream
/// of objects allocates none.
class FcObjectTable {
public:
    /// An identifier is a machine number of 8 bits above a serial of this many.
    static constexpr int kSerialBits = 24;

    FcObjectTable();
    ~FcObjectTable();
    FcObjectTable(const FcObjectTable&) = delete;
    FcObjectTable& operator=(const FcObjectTable&) = delete;

    /// Null when no object has the identifier.
    FcObject* Find(uint32_t id) const {
        const auto& pages = m_directories[id >> kSerialBits];
        const uint32_t page = (id & kSerialMask) >> kPageBits;
        return page < pages.size() && pages[page] ? pages[page]->slots[id & kSlotMask] : nullptr;
    }
    bool Contains(uint32_t id) const { return Find(id) != nullptr; }
    uint32_t Count() const { return m_count; }

    /// Gives the identifier to the object, in place of any that had it.
    void Insert(uint32_t id, FcObject* object);
    /// False when no object had the identifier.
    bool Remove(uint32_t id);

    /// The identifiers in ascending order, for a walk whose callbacks may add or remove objects.
    std::vector<uint32_t> Keys() const;

private:
    static constexpr uint32_t kSerialMask = (1u << kSerialBits) - 1;
    static constexpr int kPageBits = 8;
    static constexpr uint32_t kSlotMask = (1u << kPageBits) - 1;

    struct sPage {
        std::array<FcObject*, size_t{1} << kPageBits> slots{};
        uint32_t count = 0;
    };

    /// For each machine number, its pages by serial; null where a page has no objects.
    std::array<std::vector<sPage*>, 256> m_directories;
    std::vector<sPage*> m_spare_pages;
    uint32_t m_count = 0;
};
