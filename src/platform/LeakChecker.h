#pragma once

#include <dlfcn.h>

/// Mesa's driver never frees its own globals, and once it is unloaded the leak checker takes them for ours.
/// Call this after whatever may have loaded it: making an OpenGL window, or a context.
inline void KeepDriverForLeakChecker() {
#ifdef ZELK_SANITIZE
    dlopen("libgallium_dri.so", RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
