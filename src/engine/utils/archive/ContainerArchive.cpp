#include "engine/utils/archive/ContainerArchive.h"

namespace {

/// A map keeps its buckets as it empties, so it may have this many more than its items call for.
constexpr uint64_t kMaxSpareBuckets = 1 << 17;
constexpr uint64_t kMinItemSize = 2;

}  // namespace

bool FtArchivedMapSizes::Serialise(FcArchive& archive) {
    archive << buckets << initial_buckets << count;
    if (archive.IsLoading()) {
        const bool too_many_buckets = std::max(buckets, initial_buckets) > count + kMaxSpareBuckets;
        if (too_many_buckets || (buckets == 0 && count != 0))
            archive.Fail();
    }
    return !archive.HasFailed() && archive.ExpectBytes(count * kMinItemSize);
}
