#include "engine/resources/manager/ResourceManager.h"

#include "engine/resources/Errors.h"
#include "engine/resources/manager/AccessLog.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/memory/AllocatorGlobalPool.h"
#include "engine/utils/memory/NewHandler.h"
#include "engine/utils/native/FileSystem.h"

namespace {

constexpr uint32_t kMaxRememberedLocations = 31;

/// The request for the file "default" in the same folder.
FcString DefaultRequest(const FcString& type, const FcString& path) {
    // The slash is kept: for "ui/ok" it is at 2, so Left(3) gives "ui/" and the path becomes
    // "ui/default".
    return type + ":" + path.Left(path.ReverseFind('/') + 1) + "default";
}

}  // namespace

// These settings are shared statics; a change to the paths reaches m_paths only through
// OnPropertiesChanged.
FcArray<FcString> FcResourceManager::m_search_paths;
bool FcResourceManager::m_search_cd = true;
bool FcResourceManager::m_generate_access_log = false;

ZELK_REGISTER(FcResourceManager, StaticProperty("search_paths", &m_search_paths),
              StaticProperty("search_cd", &m_search_cd), StaticProperty("generate_access_log", &m_generate_access_log));

// Instance() builds the manager on first use, so a registrar may run before anything else has
// touched it.
FcResourceManager::Registrar::Registrar(uint32_t class_id, const char* type, const char* extensions) : m_type(type) {
    Instance().RegisterResourceClass(class_id, type, extensions);
}

FcResourceManager::Registrar::~Registrar() {
    Instance().UnregisterResourceClass(m_type.CString());
}

FcResourceManager& FcResourceManager::Instance() {
    // Held by pointer and never deleted, so that a registrar destroyed at exit still has a manager
    // to unregister from.
    static FcResourceManager* const instance = [] {
        FcNewHandler::SetPurgeFunction([] { Instance().Purge(); });
        return new FcResourceManager;
    }();
    return *instance;
}

// Defined here because destroying m_p_access_log needs the complete sAccessLog.
FcResourceManager::FcResourceManager() = default;
FcResourceManager::~FcResourceManager() = default;

bool FcResourceManager::Initialise() {
    if (m_initialised)
        return false;
    OnPropertiesChanged();
    m_initialised = true;
    return true;
}

bool FcResourceManager::Terminate() {
    if (!m_initialised)
        return false;
    // What the end destroys is not remembered, and what earlier purges remembered stays.
    DestroyUnreferenced(eLocations::Forget);
    // The unreferenced resources are gone by now, so this mainly drops the zip archives and trims
    // the pools. Resources still referenced stay in the table.
    Purge();
    m_p_access_log.reset();
    m_initialised = false;
    ++m_generation;
    return true;
}

// Both are cleared together, since RememberLocation uses the list to decide what leaves the table.
void FcResourceManager::ForgetLocations() {
    m_found_files.RemoveAll();
    m_recent_purges.RemoveAll();
}

void FcResourceManager::OnPropertiesChanged() {
    ++m_generation;
    // Assigning first discards the previous list, so repeated calls do not pile up "." and the
    // drives.
    m_paths = m_search_paths;
    m_paths.Add(".");
    if (m_search_cd) {
        for (const FcString& drive : FnFileSystemWin32::FindCDDrives())
            m_paths.Add(drive);
    }
    // A log once opened is kept until Terminate, even if the setting is turned off.
    if (m_generate_access_log && !m_p_access_log)
        m_p_access_log = std::make_unique<sAccessLog>();
}

void FcResourceManager::RegisterResourceClass(uint32_t class_id, const char* type, const char* extensions) {
    sResourceClass record{class_id};
    FcString rest = FcString(extensions).ToLowerCase();
    for (FcString extension = rest.GetToken(";"); !extension.IsEmpty(); extension = rest.GetToken(";"))
        record.extensions.AddTail(extension);
    // Registering a type again replaces its record, extensions included.
    m_resource_classes[type] = std::move(record);
}

void FcResourceManager::UnregisterResourceClass(const char* type) {
    m_resource_classes.Remove(type);
}

FiResource* FcResourceManager::Load(const FcString& request) {
    static FcStatisticTimer timer("Overall resource load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);
    return LoadResource(request);
}

std::unique_ptr<FiFile> FcResourceManager::FindFileOrDefault(const FcString& request) {
    std::unique_ptr<FiFile> file = FindFile(request);
    FcString name, type, path;
    if (!file && NormaliseRequest(request, name) && SplitRequest(name, type, path))
        file = FindFile(DefaultRequest(type, path));
    return file;
}

// Null means that the request was refused or malformed, or that no object could be created for its
// type. Missing content still yields a resource.
FiResource* FcResourceManager::LoadResource(const FcString& request) {
    FcString name;
    if (!AcceptRequest(request, name))
        return nullptr;
    if (const sLoadedResource* loaded = m_resources.Find(name))
        return loaded->resource.get();

    FcString type, path;
    if (!SplitRequest(name, type, path)) {
        FDebugSignalError(ResourceError::kBadRequest);
        return nullptr;
    }
    std::unique_ptr<FiResource> resource = CreateResource(type);
    if (!resource)
        return nullptr;

    sFoundFile found = GetFile(name);
    // Content that is missing or damaged is replaced, and the game goes on; the log says what was replaced.
    const bool found_own_file = found.stream != nullptr;
    if (!found_own_file) {
        FDebugTraceEngine(kTraceWarning, "Resource \"%s\" not found: its default stands in\n", name.CString());
        // This replaces the location too, so the entry records the default's file under the
        // resource's own name.
        found = GetFile(DefaultRequest(type, path));
    }
    resource->SetName(name);
    // The stream may still be null here; the class decides whether it can load without one.
    if (!resource->Load(found.stream.get())) {
        if (found_own_file)
            FDebugTraceEngine(kTraceWarning, "Resource \"%s\" is damaged: its default stands in\n", name.CString());
        resource->Default();
    }

    // A frame that ran during the load may have asked for the same resource, and may be holding what it got.
    sLoadedResource& entry = m_resources[name];
    // If a nested load came first, its resource stays and this one is destroyed on return;
    // overwriting the entry would destroy an object already handed out.
    if (!entry.resource)
        entry = {std::move(resource), found.location};
    return entry.resource.get();
}

std::unique_ptr<FiResource> FcResourceManager::CreateResource(const FcString& type) const {
    const FcRegistry& registry = FcRegistry::Instance();
    const sResourceClass* record = m_resource_classes.Find(type);
    // The class must derive from FiResource for the cast below to hold.
    if (!record || !registry.IsDerivedFrom(record->class_id, FiResource::StaticClassID())) {
        FDebugSignalError(record ? ResourceError::kNotAResourceClass : ResourceError::kUnknownType);
        return nullptr;
    }
    return FCast<FiResource>(registry.CreateInstance(record->class_id));
}

bool FcResourceManager::PurgeResource(const FcString& request) {
    FcString name;
    return AcceptRequest(request, name) && DestroyIfUnreferenced(name, eLocations::Remember);
}

void FcResourceManager::PurgeUnreferencedResources() {
    DestroyUnreferenced(eLocations::Remember);
    FcString::Purge();
    FcAllocatorGlobalPool::Instance().Purge();
}

void FcResourceManager::DestroyUnreferenced(eLocations locations) {
    // Destroying a resource may let go of others, such as a model's textures.
    for (bool destroyed_any = true; destroyed_any;) {
        // A texture held by a model survives the pass if its name comes first; the model then
        // goes, the next pass takes the texture, and a last pass finds nothing.
        destroyed_any = false;
        for (const FcString& name : m_resources.Keys())
            destroyed_any |= DestroyIfUnreferenced(name, locations);
    }
}

void FcResourceManager::Purge() {
    m_zips.RemoveAll();
    PurgeUnreferencedResources();
}

bool FcResourceManager::DestroyIfUnreferenced(const FcString& request, eLocations locations) {
    sLoadedResource* entry = m_resources.Find(request);
    if (!entry || entry->resource->ReferenceCount() != 0)
        return false;

    // The tables are put in order before the destructor runs, since that may call the manager.
    const sLoadedResource doomed = std::move(*entry);
    // The doomed object lives until this function returns, after both tables are up to date.
    m_resources.Remove(request);
    if (locations == eLocations::Remember && !doomed.location.file.IsEmpty())
        RememberLocation(request, doomed.location);
    return true;
}

void FcResourceManager::RememberLocation(const FcString& request, const sFileLocation& location) {
    m_found_files[request] = location;
    m_recent_purges.AddHead(request);
    // With 31 remembered, one more makes 32, and the oldest, at the tail, loses its location.
    if (m_recent_purges.Count() > kMaxRememberedLocations)
        m_found_files.Remove(m_recent_purges.RemoveTail());
}
