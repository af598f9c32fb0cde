// FcResourceManager: from a request to an open file.

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/resources/Errors.h"
#include "engine/resources/formats/ZipFile.h"
#include "engine/resources/manager/AccessLog.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/FileSystem.h"
#include "engine/utils/streams/CachedFile.h"
#include "engine/utils/streams/LZOFile.h"

namespace {

/// The index of the separator before the last part of a name, or -1.
int32_t LastSeparator(const FcString& name) {
    // A '/' wins over any '\', so a root spelled with backslashes is cut last: "c:\data/gui" gives
    // 7, and once FindArchived has shortened it to "c:\data" it gives 2.
    const int32_t slash = name.ReverseFind('/');
    return slash >= 0 ? slash : name.ReverseFind('\\');
}

std::filesystem::path NormalPath(const FcString& name) {
    std::string text = name.CString();
    // Where only '/' separates the parts of a path, "..\x" would count as one ordinary name and
    // its ".." would go unseen.
    std::ranges::replace(text, '\\', '/');
    return std::filesystem::path(text).lexically_normal();
}

/// Requests come from content and from other machines, so a ".." in one must not lead out of the root.
bool LiesInside(const FcString& root, const FcString& name) {
    // The comparison is purely textual, so neither path has to exist. With the root "data",
    // "data/../x.iff" becomes "x.iff", which is "../x.iff" as seen from the root, and is refused.
    // The result is empty when no relative path joins the two, as between an absolute and a
    // relative one.
    const std::filesystem::path relative = NormalPath(name).lexically_relative(NormalPath(root));
    return !relative.empty() && *relative.begin() != "..";
}

template <typename File>
std::unique_ptr<FiFile> OpenForReading(const FcString& name) {
    auto file = std::make_unique<File>();
    // The result of Open is not looked at: a file that fails to open comes back closed, not null.
    // The search stops at it all the same, and FindFile turns it into null.
    file->Open(name, FiFile::kRead);
    return file;
}

}  // namespace

bool FcResourceManager::NormaliseRequest(FcString request, FcString& normalised) {
    static FcStatisticTimer timer("Resource URL normalise", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    // Exists adds its own ".*" after this test, so only the caller's wildcards are refused.
    if (request.Contains('?') || request.Contains('*'))
        return false;

    // The first bar has to become the colon before the loop turns the other bars into slashes:
    // "Bitmap|GUI|Frame" ends as "bitmap:gui/frame".
    if (const int32_t first_bar = request.Find('|'); first_bar >= 0)
        request.SetAt(first_bar, ':');
    for (uint32_t index = 0; index < request.Length(); ++index) {
        if (request[index] == '\\' || request[index] == '|')
            request.SetAt(index, '/');
    }
    // Loaded resources and remembered locations are keyed by the result, so two spellings of one
    // request must come out the same.
    request.MakeLowerCase();

    FcString type, path;
    if (!SplitRequest(request, type, path))
        return false;
    path.Strip(" ");
    normalised = type + ":" + path;
    return true;
}

bool FcResourceManager::AcceptRequest(const FcString& request, FcString& normalised) {
    // Type calls NormaliseRequest directly instead, so a bad request gets an empty answer there
    // and no error.
    return NormaliseRequest(request, normalised) || FDebugFail(ResourceError::kBadRequest);
}

bool FcResourceManager::SplitRequest(FcString request, FcString& type, FcString& path) {
    // Each GetToken takes its piece off the front of the string, so this works on a copy of the
    // request.
    type = request.GetToken(":");
    path = request.GetToken(":");
    return !type.IsEmpty() && !path.IsEmpty();
}

FcString FcResourceManager::Type(const FcString& request) {
    FcString normalised;
    return NormaliseRequest(request, normalised) ? normalised.GetToken(":") : FcString();
}

void FcResourceManager::AddSearchPath(const FcString& root) {
    // A root that is already listed keeps its place, and the generation stays too, since the
    // search order has not changed.
    if (!m_paths.Contains(root)) {
        m_paths.Insert(0, root);
        ++m_generation;
    }
}

void FcResourceManager::RemoveSearchPath(const FcString& root) {
    if (const int32_t index = m_paths.Find(root); index >= 0) {
        // The order of the roots is their priority, so the remaining ones must not be reshuffled.
        m_paths.RemoveOrdered(index);
        ++m_generation;
    }
}

std::unique_ptr<FiFile> FcResourceManager::FindFile(const FcString& request) {
    FcString normalised;
    if (!AcceptRequest(request, normalised))
        return nullptr;
    std::unique_ptr<FiFile> stream = GetFile(normalised).stream;
    return stream && stream->IsOpen() ? std::move(stream) : nullptr;
}

bool FcResourceManager::Exists(const FcString& request) const {
    FcString normalised, type, path;
    return AcceptRequest(request, normalised) && SplitRequest(normalised, type, path) &&
           !FindFullFilename(path + ".*").IsEmpty();
}

FcString FcResourceManager::FindFullFilename(const FcString& relative) const {
    for (const FcString& root : m_paths) {
        // No separator is added, so either the root must end with one or the name must start with
        // one.
        const FcString name = root + relative;
        if (LiesInside(root, name) && FnFileSystemWin32::Exists(name))
            return name;
    }
    return {};
}

FcResourceManager::sFoundFile FcResourceManager::GetFile(const FcString& request) {
    static FcStatisticTimer timer("Resource find", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    // A remembered location settles the request: no root is searched, even if reopening yields no
    // stream.
    if (const sFileLocation* known = m_found_files.Find(request))
        return Reopen(*known);

    FcString type, path;
    if (!SplitRequest(request, type, path))
        return {};
    // The first root that has the file wins, whatever its form there: an archived copy under the
    // first root comes before a loose one under the second.
    for (const FcString& root : m_paths) {
        const FcString name = root + path;
        // FindLoose cuts the name at its last separator, so a name without one must not get that
        // far.
        if (LastSeparator(name) < 0)
            return {};

        // The extension may be the request's own type, so it is part of the test.
        FcList<FcString> extensions = ExtensionsOf(type);
        // Each root trims its own copy of the list, because the answer depends on the root:
        // "/../data/x" stays inside the root "data" but leaves the root "mods".
        extensions.RemoveIf([&](const FcString& extension) { return !LiesInside(root, name + "." + extension); });
        if (extensions.IsEmpty())
            continue;

        if (sFoundFile found = FindLoose(name, extensions); found.stream)
            return found;
        if (sFoundFile found = FindArchived(name, extensions); found.stream)
            return found;
    }
    return {};
}

FcResourceManager::sFoundFile FcResourceManager::Reopen(sFileLocation location) {
    // The location of a loose file never includes ".lzo", so LoadFile chooses between the packed
    // and the plain file again each time.
    if (location.zip.IsEmpty())
        return {location, LoadFile(location.file)};
    return {location, OpenZip(location.zip)->CreateFile(location.file)};
}

FcList<FcString> FcResourceManager::ExtensionsOf(const FcString& type) const {
    const sResourceClass* record = m_resource_classes.Find(type);
    return record ? record->extensions : FcList<FcString>{type};
}

FcResourceManager::sFoundFile FcResourceManager::FindLoose(const FcString& name, const FcList<FcString>& extensions) {
    // One test of the folder saves two for each extension, which makes four for "iff;lbm".
    if (!FnFileSystemWin32::Exists(name.Left(LastSeparator(name))))
        return {};
    for (const FcString& extension : extensions) {
        const FcString file = name + "." + extension;
        // The order of extensions outranks packing: "x.iff.lzo", "x.iff", "x.lbm.lzo", "x.lbm".
        if (std::unique_ptr<FiFile> stream = LoadFile(file)) {
            LogAccess(file);
            return {{{}, file}, std::move(stream)};
        }
    }
    return {};
}

FcResourceManager::sFoundFile FcResourceManager::FindArchived(const FcString& name,
                                                              const FcList<FcString>& extensions) {
    // For "a/b/c" that is "c" in "a/b.zip", and then "b/c" in "a.zip".
    FcString folder = name;
    FcString member;
    // The nearest archive is tried first. A separator at index 0 ends the walk, as no folder name
    // is left in front of it to carry ".zip".
    for (int32_t split = LastSeparator(folder); split > 0; split = LastSeparator(folder)) {
        // In the first round the folder is still the whole name, and there is no member yet to
        // join on.
        member = folder == name ? folder.Mid(split + 1) : folder.Mid(split + 1) + "/" + member;
        folder = folder.Left(split);

        const FcString zip_path = folder + ".zip";
        // OpenZip keeps whatever it creates, so without this test every missing archive would
        // leave an entry in m_zips.
        if (!FnFileSystemWin32::Exists(zip_path))
            continue;
        const std::shared_ptr<FcZipFile> zip = OpenZip(zip_path);
        for (const FcString& extension : extensions) {
            const FcString file = member + "." + extension;
            if (std::unique_ptr<FiFile> stream = zip->CreateFile(file)) {
                // Logged as if the archive were a folder: "c.iff" in "a/b.zip" becomes
                // "a/b/c.iff".
                LogAccess(folder + "/" + file);
                return {{zip_path, file}, std::move(stream)};
            }
        }
    }
    return {};
}

std::unique_ptr<FiFile> FcResourceManager::LoadFile(const FcString& name) {
    static FcStatisticTimer timer("Resource file load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    if (const FcString packed = name + ".lzo"; FnFileSystemWin32::Exists(packed))
        return OpenForReading<FcLZOFile>(packed);
    // Null means that neither form exists, and only then does the search go on.
    return FnFileSystemWin32::Exists(name) ? OpenForReading<FcCachedFile>(name) : nullptr;
}

std::shared_ptr<FcZipFile> FcResourceManager::OpenZip(const FcString& zip_path) {
    if (std::shared_ptr<FcZipFile> open = m_zips.Get(zip_path))
        return open;

    // One that will not open is kept too, so that it is not read again for every request.
    auto zip = std::make_shared<FcZipFile>();
    zip->BindToFile(OpenForReading<FcDiskFile>(zip_path));
    zip->OpenZip();
    m_zips[zip_path] = zip;
    return zip;
}

// FindLoose and FindArchived report here, but Reopen does not, so a file opened from a remembered
// location adds no entry.
void FcResourceManager::LogAccess(const FcString& name) {
    if (m_p_access_log)
        m_p_access_log->Write(name);
}
