#pragma once

#include <cassert>
#include <initializer_list>

#include "engine/utils/containers/HashTable.h"

template <typename K, typename V>
struct FtMapEntry {
    const K key;
    V value;
};

/// A key that is looked up every frame. It hashes once, and remembers its bucket for as long as it meets
/// maps of one size.
template <typename K>
class FcMapKey {
public:
    explicit FcMapKey(K key = K()) : m_key(std::move(key)), m_hash(FHashItem(m_key)) {}

    const K& Key() const { return m_key; }

    uint32_t Bucket(uint32_t bucket_count) const {
        if (bucket_count != m_bucket_count) {
            m_bucket_count = bucket_count;
            m_bucket = m_hash % bucket_count;
        }
        return m_bucket;
    }

private:
    K m_key{};
    uint32_t m_hash = 0;
    mutable uint32_t m_bucket_count = 0;
    mutable uint32_t m_bucket = 0;
};

/// A hash map whose iteration order is the same on every machine (see FcHashTable). Walk it with
/// `for (auto& [key, value] : map)`.
template <typename K, typename V>
class FcMap : public FcHashTable<K, FtMapEntry<K, V>> {
    using Table = FcHashTable<K, FtMapEntry<K, V>>;

public:
    using cNode = typename Table::cNode;
    using iterator = typename Table::template cIterator<FtMapEntry<K, V>>;

    FcMap() = default;
    explicit FcMap(uint32_t bucket_count) : Table(bucket_count) {}
    FcMap(std::initializer_list<FtMapEntry<K, V>> entries) {
        for (const auto& entry : entries)
            (*this)[entry.key] = entry.value;
    }

    /// The key's value; a key that is missing is inserted with a default value.
    V& operator[](const K& key) {
        const uint32_t bucket = this->BucketOf(key);
        cNode* node = this->FindNode(key, bucket);
        return (node ? node : InsertNode(key, bucket))->entry.value;
    }

    /// The key's value, or null.
    V* Find(const K& key) { return ValueOf(this->FindNode(key)); }
    const V* Find(const K& key) const { return ValueOf(this->FindNode(key)); }
    V* Find(const FcMapKey<K>& key) { return ValueOf(FindPrepared(key)); }
    const V* Find(const FcMapKey<K>& key) const { return ValueOf(FindPrepared(key)); }

    /// A copy of the key's value, or `fallback`.
    V Get(const K& key, V fallback = V()) const {
        const V* value = Find(key);
        return value ? *value : fallback;
    }

    using Table::Contains;
    bool Contains(const FcMapKey<K>& key) const { return Find(key) != nullptr; }

    /// False when the key is missing. Iterators to other entries stay good.
    bool Remove(const K& key) {
        cNode* node = this->FindNode(key);
        if (node)
            this->DeleteNode(node);
        return node != nullptr;
    }

    /// A snapshot of the keys in iteration order, for a walk whose callbacks may change the map.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(this->Count());
        for (const auto& entry : *this)
            keys.push_back(entry.key);
        return keys;
    }

    using Table::begin;
    using Table::end;
    iterator begin() { return {this, this->FirstNode()}; }
    iterator end() { return {}; }

private:
    static V* ValueOf(cNode* node) { return node ? &node->entry.value : nullptr; }

    cNode* FindPrepared(const FcMapKey<K>& key) const {
        return this->FindNode(key.Key(), key.Bucket(this->BucketCount()));
    }

    cNode* InsertNode(const K& key, uint32_t bucket) {
        cNode* node = this->AddNode(new cNode{{key, V()}, bucket});
        if (this->IsOverloaded()) {
            const uint32_t next_prime = FHashTableSize(this->BucketCount(), true);
            this->Rehash(next_prime ? next_prime : 2 * this->BucketCount());
        }
        return node;
    }
};

/// A cursor over a map, for a walk that is kept between calls. It starts at the first entry, and also serves
/// as the range of a range-for.
template <typename K, typename V>
class FcMapIterator {
public:
    explicit FcMapIterator(const FcMap<K, V>& map) : m_p_map(&map), m_position(map.begin()) {}

    void First() { m_position = m_p_map->begin(); }
    void Next() {
        if (!IsDone())
            ++m_position;
    }
    bool IsDone() const { return m_position == m_p_map->end(); }
    const K& Key() const { return m_position->key; }
    const V& Value() const { return m_position->value; }

    auto begin() const { return m_position; }
    auto end() const { return m_p_map->end(); }

private:
    const FcMap<K, V>* m_p_map = nullptr;
    typename FcMap<K, V>::const_iterator m_position;
};
