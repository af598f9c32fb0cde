#pragma once

#include <initializer_list>

#include "engine/utils/containers/HashTable.h"

/// A hash set whose iteration order is the same on every machine (see FcHashTable). Unlike a map it doubles
/// as it grows and halves as it empties, so a removal ends an iteration too.
template <typename T>
class FcSet : public FcHashTable<T, T> {
    using Table = FcHashTable<T, T>;

public:
    using cNode = typename Table::cNode;
    using iterator = typename Table::const_iterator;

    FcSet() = default;
    explicit FcSet(uint32_t bucket_count) : Table(bucket_count) {}
    FcSet(std::initializer_list<T> values) {
        for (const T& value : values)
            Insert(value);
    }

    /// False when the value was there already.
    bool Insert(const T& value) {
        const uint32_t bucket = this->BucketOf(value);
        if (this->FindNode(value, bucket))
            return false;
        this->AddNode(new cNode{value, bucket});
        if (this->IsOverloaded())
            this->Rehash(2 * this->BucketCount());
        return true;
    }

    /// False when the value is missing.
    bool Remove(const T& value) {
        cNode* node = this->FindNode(value);
        if (node)
            RemoveNode(node);
        return node != nullptr;
    }

    void RemoveNode(cNode* node) {
        this->DeleteNode(node);
        const uint32_t halved = std::max(this->BucketCount() / 2, this->InitialBucketCount());
        if (halved < this->BucketCount() && this->Count() < halved)
            this->Rehash(halved);
    }

    void Clear() { this->RemoveAll(); }
};
