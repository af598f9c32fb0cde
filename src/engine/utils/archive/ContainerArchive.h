#pragma once

#include "engine/utils/archive/Archive.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/Map.h"

// The archive forms of the containers. Loading allocates no more than the data can fill, and fails the archive
// on a count that cannot be true.

/// The count, then the elements.
template <typename T>
FcArchive& operator<<(FcArchive& archive, FcArray<T>& array) {
    uint32_t count = array.Count();
    archive << count;

    if constexpr (std::is_same_v<T, uint8_t>) {
        if (archive.IsLoading())
            array.SetSize(!archive.HasFailed() && archive.ExpectBytes(count) ? count : 0);
        archive.SerialiseBuffer(array.Data(), array.Count());
    } else {
        // An object reference that is refused takes nothing from the archive, so running out cannot end the loop.
        if constexpr (std::is_pointer_v<T>)
            archive.ExpectBytes(count);
        if (archive.IsLoading())
            array.Clear();
        for (uint32_t i = 0; i < count && !archive.HasFailed(); ++i)
            archive << array[i];
    }
    return archive;
}

/// The sizes that open an archived map.
struct FtArchivedMapSizes {
    /// False when loading finds them cut off or absurd.
    bool Serialise(FcArchive& archive);

    uint32_t buckets = 0;
    uint32_t initial_buckets = 0;
    uint32_t count = 0;
};

/// The sizes, then each key and its value in iteration order. Loading replaces the contents.
template <typename K, typename V>
FcArchive& operator<<(FcArchive& archive, FcMap<K, V>& map) {
    FtArchivedMapSizes sizes{map.BucketCount(), map.InitialBucketCount(), map.Count()};
    const bool sound = sizes.Serialise(archive);

    if (archive.IsStoring()) {
        for (auto& entry : map) {
            K key = entry.key;
            archive << key << entry.value;
        }
        return archive;
    }

    map.RemoveAll();
    if (!sound)
        return archive;
    map = FcMap<K, V>(sizes.initial_buckets);
    map.Rehash(sizes.buckets);
    for (uint32_t i = 0; i < sizes.count; ++i) {
        K key{};
        V value{};
        if ((archive << key << value).HasFailed())
            break;
        map[key] = std::move(value);
    }
    return archive;
}
