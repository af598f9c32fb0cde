/*
 * Maps loosely written names to real paths and runs the system's file calls on them. Names pass
 * through NativePath, which tries the name as written and then matches it part by part against
 * sorted folder listings. Both searches go through Collect, which lists the pattern's folder and,
 * when recursing, does the same below each subfolder. Relative names depend on the process's
 * current folder, so SetCurrentDirectory changes what they all refer to.
 */
#include "engine/utils/native/FileSystem.h"

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/utils/native/DiskFileImpl.h"

namespace fs = std::filesystem;

namespace {

/// File times count from 01:01:01 on the first day of 1970.
constexpr int64_t kFileTimeOrigin = 3661;
constexpr mode_t kNewFolderPermissions = 0777;

// The defaulted comparison goes by field order, so listings sort without regard to case, and names
// that differ only in case fall back on their exact spelling. That keeps the choice made by
// ActualName the same from run to run.
struct sEntry {
    FcString folded_name;  ///< In lower case.
    FcString name;
    bool is_folder = false;
    bool is_link = false;

    auto operator<=>(const sEntry&) const = default;
};

bool NativeExists(const std::string& path) {
    return access(path.c_str(), F_OK) == 0;
}

/// A folder's entries in alphabetical order.
std::vector<sEntry> ListFolder(const std::string& native_path) {
    std::vector<sEntry> entries;
    std::error_code error;
    // An empty path stands for the current folder. A folder that can't be opened gives the end
    // iterator at once, and so an empty list.
    for (fs::directory_iterator entry(native_path.empty() ? "." : native_path, error), end; entry != end;
         entry.increment(error)) {
        const FcString name = entry->path().filename().c_str();
        entries.push_back({name.ToLowerCase(), name, entry->is_directory(error), entry->is_symlink(error)});
    }
    std::ranges::sort(entries);
    return entries;
}

/// The name under which a folder holds an entry, whatever its letter case; the name itself when there is none.
std::string ActualName(const std::string& native_folder, const std::string& name) {
    if (NativeExists(native_folder + name))
        return name;
    const FcString folded = FcString(name).ToLowerCase();
    for (const sEntry& entry : ListFolder(native_folder)) {
        if (entry.folded_name == folded)
            return entry.name.CString();
    }
    return name;
}

enum class Want { Files, Folders };

/// Adds the entries that match the pattern when it is taken from the folder `base`. Only folders get `base` in front.
void Collect(const FcString& base, const FcString& pattern, Want want, bool recurse, FcList<FcString>& found) {
    // Without a slash, find_last_of gives npos, which wraps to 0 when 1 is added, so the whole
    // pattern is the mask. For "maps/a*" the length is 5 and the mask "a*".
    const auto folder_length = static_cast<uint32_t>(pattern.View().find_last_of("/\\") + 1);
    const FcString folder = base + pattern.Left(folder_length);
    const FcString prefix = want == Want::Folders ? folder : pattern.Left(folder_length);
    FcString mask = pattern.Mid(folder_length).ToLowerCase();
    if (mask == "*.*")
        mask = "*";  // By custom this also finds the names without an extension.

    for (const sEntry& entry : ListFolder(FnFileSystemWin32::NativePath(folder))) {
        if (entry.is_folder == (want == Want::Folders) && entry.folded_name.MatchWithWildcards(mask))
            found.AddTail(prefix + entry.name);
    }
    if (!recurse)
        return;
    for (const sEntry& entry : ListFolder(base.CString())) {
        // A link could lead round in a circle.
        if (entry.is_folder && !entry.is_link)
            Collect(base + entry.name + "/", pattern, want, recurse, found);
    }
}

}  // namespace

bool FnFileSystemWin32::Exists(const FcString& pattern) {
    if (pattern.Contains('*') || pattern.Contains('?'))
        return !FindFiles(pattern).IsEmpty() || !FindDirectories(pattern).IsEmpty();
    return NativeExists(NativePath(pattern));
}

uint32_t FnFileSystemWin32::FileTime(const FcString& name) {
    struct stat status {};
    if (stat(NativePath(name).c_str(), &status) != 0 || S_ISDIR(status.st_mode))
        return 0;
    // A file last written at second 7261 gives 3600.
    return static_cast<uint32_t>(status.st_mtime - kFileTimeOrigin);
}

bool FnFileSystemWin32::RenameFile(const FcString& old_name, const FcString& new_name) {
    return std::rename(NativePath(old_name).c_str(), NativePath(new_name).c_str()) == 0;
}

bool FnFileSystemWin32::DeleteFile(const FcString& name) {
    return unlink(NativePath(name).c_str()) == 0;
}

bool FnFileSystemWin32::CreateDirectory(const FcString& name) {
    // Makes the last folder only, so its parent must exist. It also fails when a folder differing
    // only in letter case is there, since NativePath resolves to that one.
    return mkdir(NativePath(name).c_str(), kNewFolderPermissions) == 0;
}

bool FnFileSystemWin32::DeleteDirectory(const FcString& name) {
    return rmdir(NativePath(name).c_str()) == 0;
}

bool FnFileSystemWin32::SetCurrentDirectory(const FcString& name) {
    return chdir(NativePath(name).c_str()) == 0;
}

FcString FnFileSystemWin32::CurrentDirectory() {
    std::error_code error;
    return fs::current_path(error).c_str();
}

FcList<FcString> FnFileSystemWin32::FindFiles(const FcString& pattern, bool recurse) {
    FcList<FcString> found;
    Collect("", pattern, Want::Files, recurse, found);
    return found;
}

FcList<FcString> FnFileSystemWin32::FindDirectories(const FcString& pattern, bool recurse) {
    FcList<FcString> found;
    Collect("", pattern, Want::Folders, recurse, found);
    const fs::path current = CurrentDirectory().CString();
    for (FcString& path : found)
        path = (current / NativePath(path)).c_str();
    return found;
}

// Content never comes on a disc here, and a disc that happens to be mounted must not become a search root.
FcList<FcString> FnFileSystemWin32::FindCDDrives() {
    return {};
}

std::unique_ptr<fiDiskFileImpl> FnFileSystemWin32::CreateDiskFileObject() {
    return std::make_unique<fcDiskFileWin32>();
}

std::string FnFileSystemWin32::NativePath(std::string_view name) {
    std::string path(name);
    std::ranges::replace(path, '\\', '/');
    if (NativeExists(path))
        return path;

    // With "data/Maps" on disk, "DATA\maps\x" grows to "data/", then "data/Maps/", then
    // "data/Maps/x" even if x doesn't exist. Each part is looked up in the folder resolved so far,
    // which is why that must end in its slash. A leading or doubled slash gives an empty part,
    // copied without a lookup.
    std::string resolved;
    for (size_t start = 0; start < path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        if (end > start)
            resolved += ActualName(resolved, path.substr(start, end - start));
        resolved += path.substr(end, 1);
        start = end + 1;
    }
    return resolved;
}

std::string FnFileSystemWin32::ProgramDirectory() {
    std::error_code error;
    // The link names the running executable, so the result doesn't change with the current folder.
    return fs::read_symlink("/proc/self/exe", error).parent_path().string() + '/';
}
