#pragma once

#include <algorithm>
#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

/// The hash of a number, an identifier or a pointer. Other key types overload it beside their class.
template <typename Key>
requires std::integral<Key> || std::is_enum_v<Key>
constexpr uint32_t FHashItem(Key key) {
    return std::rotr(static_cast<uint32_t>(key), 16);
}
template <typename Pointee>
uint32_t FHashItem(const Pointee* key) {
    return FHashItem(reinterpret_cast<uintptr_t>(key));
}

/// The bucket count after (or before) `size` in the list of primes that maps grow along. Growing from the
/// last prime gives 0, and from beyond it 2 * size + 1.
uint32_t FHashTableSize(uint32_t size, bool grow);

/// The chained hash table under FcMap and FcSet. `Entry` is what a node holds: a record with a `key`, or the
/// key itself.
///
/// Iteration takes the buckets in order and each chain from its newest node. That order ends up in saved
/// files and network packets, so the hashes, the growth and the relinking must all stay as they are. Entries
/// never move in memory, but any insertion may change the order, and so ends an iteration.
template <typename Key, typename Entry>
class FcHashTable {
public:
    static constexpr uint32_t kDefaultBucketCount = 17;

    struct cNode {
        Entry entry;
        uint32_t bucket = 0;
        cNode* next = nullptr;
    };

    template <typename Visited>
    class cIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<Visited>;
        using difference_type = std::ptrdiff_t;
        using pointer = Visited*;
        using reference = Visited&;

        cIterator() = default;
        cIterator(const FcHashTable* table, cNode* node) : m_p_table(table), m_p_node(node) {}

        Visited& operator*() const { return m_p_node->entry; }
        Visited* operator->() const { return &m_p_node->entry; }
        cIterator& operator++() {
            m_p_node = m_p_table->NextNode(m_p_node);
            return *this;
        }
        cIterator operator++(int) { return {m_p_table, std::exchange(m_p_node, m_p_table->NextNode(m_p_node))}; }
        bool operator==(const cIterator& other) const { return m_p_node == other.m_p_node; }

    private:
        const FcHashTable* m_p_table = nullptr;
        cNode* m_p_node = nullptr;
    };

    using value_type = Entry;
    using const_iterator = cIterator<const Entry>;

    FcHashTable() = default;
    /// 0 is taken as 1.
    explicit FcHashTable(uint32_t bucket_count)
        : m_bucket_count(std::max(bucket_count, 1u)), m_initial_bucket_count(m_bucket_count) {}
    /// The copy iterates in the same order.
    FcHashTable(const FcHashTable& other)
        : m_buckets(other.m_buckets.size()),
          m_bucket_count(other.m_bucket_count),
          m_initial_bucket_count(other.m_initial_bucket_count),
          m_count(other.m_count) {
        for (uint32_t bucket = 0; bucket < m_buckets.size(); ++bucket) {
            cNode** link = &m_buckets[bucket];
            for (const cNode* node = other.m_buckets[bucket]; node; node = node->next, link = &(*link)->next)
                *link = new cNode{node->entry, bucket};
        }
    }
    FcHashTable(FcHashTable&& other) noexcept { Swap(other); }
    FcHashTable& operator=(FcHashTable other) noexcept {
        Swap(other);
        return *this;
    }
    ~FcHashTable() { RemoveAll(); }

    uint32_t Count() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }
    uint32_t BucketCount() const { return m_bucket_count; }
    uint32_t InitialBucketCount() const { return m_initial_bucket_count; }

    bool Contains(const Key& key) const { return FindNode(key) != nullptr; }

    /// Also goes back to the initial bucket count.
    void RemoveAll() {
        m_count = 0;
        m_bucket_count = m_initial_bucket_count;
        for (cNode* node : std::exchange(m_buckets, {})) {
            while (node)
                delete std::exchange(node, node->next);
        }
    }

    /// Spreads the entries over `bucket_count` buckets (0 is taken as 1).
    void Rehash(uint32_t bucket_count) {
        m_bucket_count = std::max(bucket_count, 1u);
        for (cNode* node : std::exchange(m_buckets, std::vector<cNode*>(m_bucket_count))) {
            while (node) {
                node->bucket = BucketOf(KeyOf(*node));
                Link(std::exchange(node, node->next));
            }
        }
    }

    cNode* FirstNode() const { return m_count ? FirstNodeFrom(0) : nullptr; }
    cNode* NextNode(const cNode* node) const { return node->next ? node->next : FirstNodeFrom(node->bucket + 1); }

    const_iterator begin() const { return {this, FirstNode()}; }
    const_iterator end() const { return {}; }

protected:
    uint32_t BucketOf(const Key& key) const { return FHashItem(key) % m_bucket_count; }

    cNode* FindNode(const Key& key) const { return m_count ? FindNode(key, BucketOf(key)) : nullptr; }
    cNode* FindNode(const Key& key, uint32_t bucket) const {
        cNode* node = m_count ? m_buckets[bucket] : nullptr;
        while (node && !(KeyOf(*node) == key))
            node = node->next;
        return node;
    }

    /// Takes a new node, whose bucket is set.
    cNode* AddNode(cNode* node) {
        if (m_buckets.empty())
            m_buckets.resize(m_bucket_count);
        Link(node);
        ++m_count;
        return node;
    }

    void DeleteNode(cNode* node) {
        cNode** link = &m_buckets[node->bucket];
        while (*link != node)
            link = &(*link)->next;
        *link = node->next;
        --m_count;
        delete node;
    }

    bool IsOverloaded() const { return m_count > uint64_t{2} * m_bucket_count; }

private:
    static const Key& KeyOf(const cNode& node) {
        if constexpr (std::is_same_v<Entry, Key>)
            return node.entry;
        else
            return node.entry.key;
    }

    void Link(cNode* node) { node->next = std::exchange(m_buckets[node->bucket], node); }

    cNode* FirstNodeFrom(uint32_t bucket) const {
        for (; bucket < m_bucket_count; ++bucket) {
            if (m_buckets[bucket])
                return m_buckets[bucket];
        }
        return nullptr;
    }

    void Swap(FcHashTable& other) noexcept {
        std::swap(m_buckets, other.m_buckets);
        std::swap(m_bucket_count, other.m_bucket_count);
        std::swap(m_initial_bucket_count, other.m_initial_bucket_count);
        std::swap(m_count, other.m_count);
    }

    std::vector<cNode*> m_buckets;  ///< Not allocated until the first insertion: many tables stay empty.
    uint32_t m_bucket_count = kDefaultBucketCount;
    uint32_t m_initial_bucket_count = kDefaultBucketCount;
    uint32_t m_count = 0;
};
