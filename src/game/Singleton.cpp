#include "game/Singleton.h"

#include <map>
#include <mutex>
#include <string>

sSingletonSlot& FSingletonSlot(const char* type_name) {
    // Nodes of a map stay where they are, so the modules may keep references to their slots. The name is copied,
    // since it may lie in a module that unloads.
    // A module looks its slot up once, but the first lookups of two threads may meet.
    static std::mutex lock;
    static std::map<std::string, sSingletonSlot, std::less<>> slots;
    const std::scoped_lock held(lock);
    return slots[type_name];
}
