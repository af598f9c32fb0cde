/*
 * Loads modules in two layers: the inner class owns one dlopen reference and signals error codes,
 * and the outer one pairs it with the name it was loaded under. Handles come from OpenModule or
 * AddReference and leave through Replace, so each successful dlopen is matched by one dlclose. A
 * copy opens the module again instead of sharing the handle, so either may be unloaded first.
 */
#include "engine/utils/native/DynamicLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/FileSystem.h"

namespace {

// RTLD_NOW resolves every function up front, so a module with a missing one fails in Load and not
// during a later call.
constexpr int kLoadFlags = RTLD_NOW | RTLD_LOCAL;

/// Scripts supply module names, so a name must not be able to lead anywhere else.
void* OpenModule(const FcString& name) {
    if (name.IsEmpty() || name.Contains('/') || name.Contains('\\'))
        return nullptr;
    const std::string path = FnFileSystemWin32::ProgramDirectory() + "lib" + name.ToLowerCase().CString() + ".so";
    void* handle = dlopen(path.c_str(), kLoadFlags);
    if (!handle)
        FDebugTraceEngine(kTraceDetail, "Module not loaded: %s\n", dlerror());
    return handle;
}

/// Opens the file behind a handle once more; a copy that cannot do so reports it as any failed load does.
void* AddReference(void* handle) {
    if (!handle)
        return nullptr;
    link_map* module = nullptr;
    // Opening the path that the loader recorded gives the module already in memory and raises its
    // reference count, so its static constructors don't run again.
    void* reference = dlinfo(handle, RTLD_DI_LINKMAP, &module) == 0 ? dlopen(module->l_name, kLoadFlags) : nullptr;
    if (!reference)
        FDebugSignalError(FoundationError::kLibraryNotLoaded);
    return reference;
}

}  // namespace

FnDynamicLibraryWin32::FnDynamicLibraryWin32(const FnDynamicLibraryWin32& other)
    : m_p_handle(AddReference(other.m_p_handle)) {}

FnDynamicLibraryWin32& FnDynamicLibraryWin32::operator=(const FnDynamicLibraryWin32& other) {
    // The new reference is taken before Replace drops the old one, so assigning an object to
    // itself never lets the count reach zero.
    Replace(AddReference(other.m_p_handle));
    return *this;
}

FnDynamicLibraryWin32::~FnDynamicLibraryWin32() {
    Replace(nullptr);
}

bool FnDynamicLibraryWin32::Load(const FcString& name) {
    Replace(OpenModule(name));
    if (!m_p_handle)
        FDebugSignalError(FoundationError::kLibraryNotLoaded);
    return m_p_handle != nullptr;
}

void FnDynamicLibraryWin32::Unload() {
    if (!m_p_handle)
        FDebugSignalError(FoundationError::kInvalidState);
    Replace(nullptr);
}

void* FnDynamicLibraryWin32::GetFunctionAddress(const FcString& name) const {
    if (!m_p_handle || name.IsEmpty()) {
        FDebugSignalError(m_p_handle ? FoundationError::kInvalidArgument : FoundationError::kInvalidState);
        return nullptr;
    }
    void* address = dlsym(m_p_handle, name.CString());
    if (!address)
        FDebugSignalError(FoundationError::kFunctionNotFound);
    return address;
}

void FnDynamicLibraryWin32::Replace(void* handle) {
    if (void* previous = std::exchange(m_p_handle, handle))
        dlclose(previous);
}

FcDynamicLibrary::FcDynamicLibrary(const FcDynamicLibrary& other) {
    *this = other;
}

FcDynamicLibrary& FcDynamicLibrary::operator=(const FcDynamicLibrary& other) {
    m_name = other.m_name;
    m_p_library = other.m_p_library ? std::make_unique<FnDynamicLibraryWin32>(*other.m_p_library) : nullptr;
    return *this;
}

bool FcDynamicLibrary::Load(const FcString& name) {
    const FcString wanted = name;  // It may be our own name, which Unload clears.
    Unload();
    auto library = std::make_unique<FnDynamicLibraryWin32>();
    if (!library->Load(wanted))
        return false;
    m_p_library = std::move(library);
    m_name = wanted;
    return true;
}

void FcDynamicLibrary::Unload() {
    // Silent when nothing is loaded, since the reset runs the inner destructor and not the inner
    // Unload, which would signal kInvalidState.
    m_p_library.reset();
    m_name.MakeEmpty();
}

void* FcDynamicLibrary::GetFunctionAddress(const FcString& name) const {
    return m_p_library ? m_p_library->GetFunctionAddress(name) : nullptr;
}
