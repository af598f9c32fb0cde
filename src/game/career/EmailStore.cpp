/*
 * Reads or writes a message count of zero, refusing any other count.
 */
#include "game/career/EmailStore.h"

#include <memory>

#include "engine/utils/archive/Archive.h"

ZELK_REGISTER(icEmailStore);

void icEmailStore::Serialise(FcArchive& archive) {
    uint32_t count = 0;
    archive << count;
    if (count != 0)
        archive.Fail();
}
