/*
 * Opens a file through a temporary disk stream and keeps its contents in memory.
 */
#include "engine/utils/streams/CachedFile.h"

#include "engine/utils/streams/DiskFile.h"

bool FcCachedFile::Open(const FcString& name, uint32_t mode) {
    FcDiskFile disk;
    return OpenSource(disk, name, mode) && Adopt(ReadWhole(disk), disk.Size());
}
