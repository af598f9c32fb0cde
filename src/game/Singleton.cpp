#include "game/Singleton.h"

#include <map>
#include <string>

sSingletonSlot& FSingletonSlot(const char* type_name) {
    // Nodes of a map stay where they are, so the modules may keep references to their slots. The name is copied,
    // since it may lie in a module that unloads.
    static std::map<std::string, sSingletonSlot, std::less<>> slots;
    return slots[type_name];
}
