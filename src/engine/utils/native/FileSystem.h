#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/utils/containers/List.h"
#include "engine/utils/text/String.h"

class fiDiskFileImpl;

/// Files and folders on disk. Content names its files loosely, so a name may use either kind of slash, and
/// where no entry has exactly that name, one that differs only in letter case is taken. A pattern may have the
/// wildcards `*` and `?` in its last part. Listings are sorted. Nothing here signals an error code.
class FnFileSystemWin32 {
public:
    /// Whether any file or folder matches the name or pattern.
    static bool Exists(const FcString& pattern);
    /// When the file was last written, in seconds, for comparing with other such times; 0 without a file.
    static uint32_t FileTime(const FcString& name);

    /// Replaces a file that already has the new name.
    static bool RenameFile(const FcString& old_name, const FcString& new_name);
    static bool DeleteFile(const FcString& name);
    /// Fails when it exists already.
    static bool CreateDirectory(const FcString& name);
    /// Fails unless it is empty.
    static bool DeleteDirectory(const FcString& name);
    static bool SetCurrentDirectory(const FcString& name);
    static FcString CurrentDirectory();

    /// The matching files, each with the pattern's own folder part in front, and never the subfolder that `recurse`
    /// found it in.
    static FcList<FcString> FindFiles(const FcString& pattern, bool recurse = false);
    /// The full paths of the matching folders.
    static FcList<FcString> FindDirectories(const FcString& pattern, bool recurse = false);
    static FcList<FcString> DirectoryContents() { return FindFiles("*"); }
    /// The folders at which content discs are mounted: none, as the engine is installed from files alone.
    static FcList<FcString> FindCDDrives();

    /// A new, closed file object.
    static std::unique_ptr<fiDiskFileImpl> CreateDiskFileObject();

    /// The path by which the operating system knows a name. Parts that do not exist stay as written.
    static std::string NativePath(std::string_view name);
    /// The folder of the running program, with a final slash.
    static std::string ProgramDirectory();
};
