#pragma once

#include <initializer_list>

#include <dlfcn.h>

/// Mesa's driver never frees its own globals, and once it is unloaded the leak checker takes them for ours.
/// Call this after whatever may have loaded it: making an OpenGL window, or a context.
inline void FKeepDriverForLeakChecker() {
#ifdef ZELK_SANITIZE
    for (const char* library : {"libgallium_dri.so", "libEGL_mesa.so.0", "libGLX_mesa.so.0"})
        dlopen(library, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}
