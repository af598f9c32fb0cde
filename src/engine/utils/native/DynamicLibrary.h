#pragma once

#include <memory>

#include "engine/utils/text/String.h"

/// The operating system's handle on a module. The module "x" is the file libx.so beside the program, whatever
/// the letter case of the name; a name that holds a path never loads.
class FnDynamicLibraryWin32 {
public:
    FnDynamicLibraryWin32() = default;
    /// A copy holds a reference of its own to the same module.
    FnDynamicLibraryWin32(const FnDynamicLibraryWin32& other);
    FnDynamicLibraryWin32& operator=(const FnDynamicLibraryWin32& other);
    virtual ~FnDynamicLibraryWin32();

    virtual bool Load(const FcString& name);
    virtual void Unload();
    virtual void* GetFunctionAddress(const FcString& name) const;

private:
    void Replace(void* handle);

    void* m_p_handle = nullptr;
};

/// A module loaded by name. Loading runs its static constructors; letting go of the last reference to it, by
/// Unload or destruction, runs its static destructors.
class FcDynamicLibrary {
public:
    FcDynamicLibrary() = default;
    /// A copy holds a reference of its own to the same module.
    FcDynamicLibrary(const FcDynamicLibrary& other);
    FcDynamicLibrary& operator=(const FcDynamicLibrary& other);
    virtual ~FcDynamicLibrary() = default;

    /// Unloads the present module first.
    virtual bool Load(const FcString& name);
    virtual void Unload();
    /// Null when nothing is loaded or the module exports no such name.
    virtual void* GetFunctionAddress(const FcString& name) const;

    bool IsLoaded() const { return m_p_library != nullptr; }
    /// Empty when nothing is loaded.
    const FcString& Name() const { return m_name; }

private:
    FcString m_name;
    std::unique_ptr<FnDynamicLibraryWin32> m_p_library;
};
