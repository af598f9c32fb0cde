#pragma once

#include <memory>

#include "engine/resources/manager/Resource.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/containers/List.h"
#include "engine/utils/containers/Map.h"
#include "engine/utils/streams/File.h"

class FcZipFile;

/// Binds a type of request to a resource class while its library is loaded. It follows the class's ZELK_REGISTER.
///
///     ZELK_RESOURCE_TYPE(FcBitmap, "bitmap", "iff;lbm");
#define ZELK_RESOURCE_TYPE(Class, type, extensions) \
    static const FcResourceManager::Registrar k##Class##Type(Class::StaticClassID(), type, extensions)

/// The way to all content. A request is a type, a colon and a path without an extension, such as
/// "texture:/images/gui/gui". The type gives the extensions to try and the class to build; a type that has no
/// class ("ini", "csv") is its own extension.
///
/// The search roots are tried in order, and no request reaches outside them. At each root, "name.lzo" stands in
/// for a file and comes before it, and "folder.zip" stands in for a folder at any level and comes after it.
class FcResourceManager : public FcObject {
    ZELK_CLASS(FcResourceManager, FcObject)

public:
    /// See ZELK_RESOURCE_TYPE.
    class Registrar {
    public:
        Registrar(uint32_t class_id, const char* type, const char* extensions);
        ~Registrar();
        Registrar(const Registrar&) = delete;
        Registrar& operator=(const Registrar&) = delete;

    private:
        FcString m_type;
    };

    /// Outlives every static object and module.
    static FcResourceManager& Instance();
    ~FcResourceManager() override;

    /// False when it is initialised already.
    bool Initialise();
    /// Destroys the resources that nobody holds and closes the archives and the access log. False when it is not
    /// initialised. The locations that earlier purges cached stay, and nothing that it destroys is added to them.
    bool Terminate();
    /// Forgets the locations that purges cached, so that each of those requests is searched for again.
    void ForgetLocations();
    bool IsInitialised() const { return m_initialised; }
    /// Changes whenever the files that requests reach may have changed: the manager started or ended, or its roots
    /// were rebuilt. Whoever keeps something read through the manager reads it again once this differs.
    uint32_t Generation() const { return m_generation; }
    /// Rebuilds the search roots from the settings, and starts the access log if they ask for one.
    void OnPropertiesChanged() override;

    // Requests and files.

    /// The one spelling of a request: lower case, forward slashes, no spaces in the path. False, leaving the output
    /// alone, for a request that has a wildcard or lacks a type or a path.
    static bool NormaliseRequest(FcString request, FcString& normalised);
    /// Empty for a request that does not normalise.
    static FcString Type(const FcString& request);

    /// The file, open for reading, or null.
    std::unique_ptr<FiFile> FindFile(const FcString& request);
    /// The file that Load would build the resource from: its own, or else "default" in the same folder.
    std::unique_ptr<FiFile> FindFileOrDefault(const FcString& request);
    /// Whether a loose file has the request's path, with any extension. Archives are not searched.
    bool Exists(const FcString& request) const;
    /// The name joined to the first root that has it; empty when none does.
    FcString FindFullFilename(const FcString& relative) const;

    /// The new root is tried first. The effect of these two lasts until the settings next change.
    void AddSearchPath(const FcString& root);
    void RemoveSearchPath(const FcString& root);

    // Resources.

    /// The extensions are separated by ';' and tried in order.
    void RegisterResourceClass(uint32_t class_id, const char* type, const char* extensions);
    void UnregisterResourceClass(const char* type);

    /// The request's one resource, built on first use. For a missing file it is built from the file "default" in
    /// the same folder, or else by its Default, so null means a bad request or type. Hold it in an FcPtr to keep it.
    /// Loading may run whole frames.
    FiResource* Load(const FcString& request);
    /// Also null for a resource of another kind.
    template <FtObjectClass T>
    T* Load(const FcString& request) {
        return FCast<T>(Load(request));
    }
    void Preload(const FcString& request) { LoadResource(request); }

    /// False when the resource is not loaded, or somebody holds it.
    bool PurgeResource(const FcString& request);
    /// Also destroys those that only the destroyed ones held, and gives back pooled memory.
    void PurgeUnreferencedResources();
    /// The same, after closing the archives.
    void Purge();

    /// The roots that come before the current folder.
    static FcArray<FcString> m_search_paths;
    /// Whether discs come after it.
    static bool m_search_cd;
    /// Whether "access.log" lists each file that is found.
    static bool m_generate_access_log;

private:
    struct sResourceClass {
        uint32_t class_id = 0;
        FcList<FcString> extensions;
    };
    struct sFileLocation {
        FcString zip;   ///< Empty for a loose file.
        FcString file;  ///< Empty when there is no file.
    };
    struct sFoundFile {
        sFileLocation location;
        std::unique_ptr<FiFile> stream;  ///< Closed when the file was there but would not open.
    };
    struct sLoadedResource {
        std::unique_ptr<FiResource> resource;
        sFileLocation location;
    };
    struct sAccessLog;

    FcResourceManager();
    FcResourceManager(const FcResourceManager&) = delete;

    static bool SplitRequest(FcString request, FcString& type, FcString& path);
    /// NormaliseRequest, with an error for a bad request.
    static bool AcceptRequest(const FcString& request, FcString& normalised);

    sFoundFile GetFile(const FcString& request);
    sFoundFile Reopen(sFileLocation location);
    FcList<FcString> ExtensionsOf(const FcString& type) const;
    sFoundFile FindLoose(const FcString& name, const FcList<FcString>& extensions);
    sFoundFile FindArchived(const FcString& name, const FcList<FcString>& extensions);
    static std::unique_ptr<FiFile> LoadFile(const FcString& name);
    std::shared_ptr<FcZipFile> OpenZip(const FcString& zip_path);
    void LogAccess(const FcString& name);

    FiResource* LoadResource(const FcString& request);
    std::unique_ptr<FiResource> CreateResource(const FcString& type) const;
    /// Whether destroying a resource caches where its file lies.
    enum class eLocations : uint8_t { Remember, Forget };
    void DestroyUnreferenced(eLocations locations);
    bool DestroyIfUnreferenced(const FcString& request, eLocations locations);
    void RememberLocation(const FcString& request, const sFileLocation& location);

    FcArray<FcString> m_paths;
    FcMap<FcString, sResourceClass> m_resource_classes;  ///< By type.
    FcMap<FcString, sLoadedResource> m_resources;        ///< By normalised request.
    FcMap<FcString, sFileLocation> m_found_files;        ///< Where the resources purged last came from.
    FcList<FcString> m_recent_purges;                    ///< Their requests, newest first.
    /// Shared with whoever is reading one, because any allocation may run short and set off a purge.
    FcMap<FcString, std::shared_ptr<FcZipFile>> m_zips;
    bool m_initialised = false;
    uint32_t m_generation = 0;
    std::unique_ptr<sAccessLog> m_p_access_log;
};
