#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/utils/object/Object.h"
#include "engine/utils/object/Ptr.h"

class FcArgs;
class FcScriptTask;

/// A function of the engine or the game that scripts can call. Natives.h makes one from an ordinary function.
using FcNativeFunction = void (*)(FcArgs& args, FcScriptTask& task);

/// A named unit of script functions, which everything else addresses as "package.Function". Package names are
/// lower-cased; function names match exactly.
///
/// A compiled package is bytecode from a file. Loading links it: the packages it imports are loaded and its call
/// instructions patched, so that running code never looks a name up. A native package is a table of C++ functions
/// and belongs to the module that declares it (see Natives.h). The reference count tells how many tasks and
/// packages use one, but a package that reaches 0 stays loaded.
class FcPackage : public FcObject, public FcReferenceTracker {
    ZELK_CLASS(FcPackage, FcObject)

public:
    struct sFunction {
        uint32_t index = 0;  ///< The code offset, or the position among the natives.
        bool native = false;
    };

    struct sNative {
        const char* name = nullptr;
        FcNativeFunction function = nullptr;
    };

    /// A function or an object type that a file imports, and the code offsets to patch with it.
    struct sImportEntry {
        FcString name;
        FcArray<uint32_t> fixups;
    };

    struct sImport {
        FcString package;
        FcList<sImportEntry> functions;
        FcList<sImportEntry> objects;
    };

    /// A static object that adds natives to a package, for one that is spread over several files.
    class cNativeRegistrar {
    public:
        cNativeRegistrar(FcPackage& package, std::initializer_list<sNative> natives);
        cNativeRegistrar(FcPackage& package, const char* name, FcNativeFunction function);
        cNativeRegistrar(const char* name, FcNativeFunction function);
    };

    /// Finds the package, or loads the module or else the file of that name, and adds a reference, which Release
    /// gives back. Null on failure.
    static FcPackage* Load(const FcString& name);
    /// Does nothing: a package is worth more loaded than its memory is worth free.
    static void PurgeUnreferenced() {}
    /// Deletes the compiled packages that nothing uses, as happens by itself when the engine library unloads.
    static void UnloadUnused();

    FcPackage();
    /// A native package, which Load finds for as long as it lives.
    explicit FcPackage(const FcString& name, std::initializer_list<sNative> natives = {});
    ~FcPackage() override;
    FcPackage(const FcPackage&) = delete;
    FcPackage& operator=(const FcPackage&) = delete;

    void Release() const { DecRefNoDelete(); }

    bool LookupFunction(const FcString& name, uint32_t& index, bool& native) const;
    /// The name of the first function with that index, be it a native or not.
    bool LookupFunction(uint32_t index, FcString& name) const;

    /// A later native of the same name hides the earlier.
    void RegisterNative(const char* name, FcNativeFunction function);
    /// Registers with m_p_current, when there is one.
    static void StaticRegisterNative(const char* name, FcNativeFunction function);
    /// False when there is no such native. The task must not be null.
    bool CallNative(uint32_t index, FcArgs& args, FcScriptTask* task) const;

    /// Empty past the last literal.
    const FcString& StringLiteral(uint32_t index) const;
    const uint8_t* Bytecode() const { return m_code.data(); }
    uint32_t BytecodeSize() const { return static_cast<uint32_t>(m_code.size()); }

    /// Null past the last dependency, and for one that has gone with its module.
    FcPackage* Dependency(uint32_t index) const {
        return index < m_dependencies.Count() ? m_dependencies[index] : nullptr;
    }
    /// Gives back the references that this package's dependency slots hold on the other.
    void Unlink(FcPackage* package);

    /// Where StaticRegisterNative registers; null unless a module sets it.
    static FcPackage* m_p_current;

private:
    static FcPackage* FindLoaded(const FcString& name);
    static FcPackage* LoadNative(const FcString& module);
    static FcPackage* LoadCompiled(const FcString& name);

    bool DoLoad(const FcString& name);
    bool LoadScript(const FcString& name);
    bool Link(const FcString& name, const FcList<sImport>& imports);
    bool LinkFunctions(const FcString& name, const sImport& record);
    bool LinkObjects(const sImport& record);
    void Patch(uint32_t offset, uint32_t value);
    void ReleaseDependencies();

    FcArray<FcPackage*> m_dependencies;  ///< In link order; the code names them by position.
    FcMap<FcString, sFunction> m_functions;
    std::vector<uint8_t> m_code;
    FcArray<FcNativeFunction> m_natives;
    FcArray<FcString> m_literals;
    bool m_compiled = false;  ///< Made by Load, and so the engine's to delete.
};
