/*
 * Keeps track of the packages in memory, their references to each other and their function tables.
 * A package enters the live set when constructed; its destructor takes it out and clears it from
 * the dependency slots of the others. Only compiled packages are deleted here, by UnloadUnused or
 * when an importer gives back the last reference, while native ones stay with their module.
 */
#include "engine/frame/script/Package.h"

#include "engine/utils/containers/Set.h"

ZELK_REGISTER(FcPackage);

FcPackage* FcPackage::m_p_current = nullptr;

namespace {

/// Never destroyed, since the static packages of modules may go in any order.
FcSet<FcPackage*>& LivePackages() {
    static auto* const packages = new FcSet<FcPackage*>;
    return *packages;
}

/// Made when the library loads, and so destroyed after the script engine has let go of its packages.
const struct sUnloadAtExit {
    ~sUnloadAtExit() { FcPackage::UnloadUnused(); }
} unload_at_exit;

}  // namespace

FcPackage::cNativeRegistrar::cNativeRegistrar(FcPackage& package, std::initializer_list<sNative> natives) {
    for (const sNative& native : natives)
        package.RegisterNative(native.name, native.function);
}

FcPackage::cNativeRegistrar::cNativeRegistrar(FcPackage& package, const char* name, FcNativeFunction function) {
    package.RegisterNative(name, function);
}

FcPackage::cNativeRegistrar::cNativeRegistrar(const char* name, FcNativeFunction function) {
    StaticRegisterNative(name, function);
}

FcPackage::FcPackage() {
    LivePackages().Insert(this);
}

FcPackage::FcPackage(const FcString& name, std::initializer_list<sNative> natives) : FcPackage() {
    SetName(name.ToLowerCase());
    for (const sNative& native : natives)
        RegisterNative(native.name, native.function);
}

FcPackage::~FcPackage() {
    // This must happen while the package is still in the live set: the destructor of a dependency
    // deleted here looks there for slots to empty, and this package may hold it in more than one.
    ReleaseDependencies();
    LivePackages().Remove(this);
    // Unlink has to run before the slots are emptied, since it finds the references to give back
    // by looking for this package in them.
    for (FcPackage* package : LivePackages()) {
        package->Unlink(this);
        std::ranges::replace(package->m_dependencies, this, nullptr);
    }
    if (m_p_current == this)
        m_p_current = nullptr;
}

// Deleting a dependency empties every slot that holds it, so the walk never meets a dead one.
void FcPackage::ReleaseDependencies() {
    for (FcPackage* dependency : m_dependencies) {
        // Each slot gives back one reference. If two slots hold the same package and its count is
        // 2, the first lowers it to 1 and the second to 0, which deletes it.
        if (dependency && dependency->ReferenceCount() > 0 && dependency->DecRefNoDelete() == 0 &&
            dependency->m_compiled)
            delete dependency;
    }
    m_dependencies.Clear();
}

void FcPackage::Unlink(FcPackage* package) {
    for (const FcPackage* dependency : m_dependencies) {
        if (dependency && dependency == package && package->ReferenceCount() > 0)
            package->Release();
    }
}

void FcPackage::UnloadUnused() {
    // A copy, because each deletion changes the live set. If A alone imports B, B is skipped while
    // its count is 1 and then goes with A, or has already gone when its turn comes.
    const std::vector<FcPackage*> packages(LivePackages().begin(), LivePackages().end());
    for (FcPackage* package : packages) {
        // It may have gone with one that imported it.
        if (LivePackages().Contains(package) && package->m_compiled && package->ReferenceCount() == 0)
            delete package;
    }
}

bool FcPackage::LookupFunction(const FcString& name, uint32_t& index, bool& native) const {
    const sFunction* function = m_functions.Find(name);
    if (!function)
        return false;
    index = function->index;
    native = function->native;
    return true;
}

bool FcPackage::LookupFunction(uint32_t index, FcString& name) const {
    for (const auto& [function_name, function] : m_functions) {
        if (function.index == index) {
            name = function_name;
            return true;
        }
    }
    return false;
}

void FcPackage::RegisterNative(const char* name, FcNativeFunction function) {
    // The index is the position that Add fills next. Registering a name again, say first at 0 and
    // then at 1, points the name to 1 but leaves the function at 0, so indices already handed out
    // keep their meaning.
    m_functions[name] = {.index = m_natives.Count(), .native = true};
    m_natives.Add(function);
}

void FcPackage::StaticRegisterNative(const char* name, FcNativeFunction function) {
    if (m_p_current)
        m_p_current->RegisterNative(name, function);
}

bool FcPackage::CallNative(uint32_t index, FcArgs& args, FcScriptTask* task) const {
    if (index >= m_natives.Count())
        return false;
    m_natives[index](args, *task);
    return true;
}

const FcString& FcPackage::StringLiteral(uint32_t index) const {
    return index < m_literals.Count() ? m_literals[index] : FcString::EmptyString();
}
