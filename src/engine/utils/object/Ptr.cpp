/*
 * Drops a reference and deletes the object when none is left.
 */
#include "engine/utils/object/Ptr.h"

uint32_t FcReferenceTracker::DecRef() const {
    const uint32_t left = DecRefNoDelete();
    if (left == 0)
        delete this;
    // The count is a local because the object may be gone.
    return left;
}
