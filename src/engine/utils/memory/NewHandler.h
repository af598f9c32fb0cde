#pragma once

#include <cstddef>

/// The last resort when the heap refuses an allocation: a small reserve is given up, the cached resources are
/// purged, and the allocation is tried again. That works once; the next refusal fails.
class FcNewHandler {
public:
    /// Takes the reserve. With `install`, a failing `new` calls Handler from now on.
    static void Begin(bool install);
    /// Frees the reserve and puts the previous handler back.
    static void End();

    /// Whether the reserve is held.
    static bool IsSet();
    /// Gives up the reserve and purges; does nothing when the reserve is gone.
    static void Handler();

    /// How the resource manager, which lies above, is asked to purge.
    static void SetPurgeFunction(void (*purge)());
};

/// Raw heap blocks that fall back on FcNewHandler.
class FcMemory {
public:
    /// Null when the heap still refuses after the reserve has gone.
    static void* Allocate(size_t size);
    static void Deallocate(void* block);
};
