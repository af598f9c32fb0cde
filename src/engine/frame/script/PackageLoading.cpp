// How FcPackage finds, reads and links packages.

#include "engine/frame/script/Errors.h"
#include "engine/frame/script/Opcode.h"
#include "engine/frame/script/Package.h"
#include "engine/frame/script/PackageFile.h"
#include "engine/frame/script/ScriptObject.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/diagnostics/Trace.h"

namespace {

/// Stands for the built-in object types in a file's imports.
constexpr const char* kSystemPackage = "__system";

/// Where the first two operands of a call or start instruction lie.
constexpr uint32_t kDependencyOperand = 1;
// An instruction starts with one opcode byte, so its first four-byte operand lies at 1 to 4 and
// its second at 5 to 8.
constexpr uint32_t kFunctionOperand = 5;

// Whether an imported function is native is known only once its package has been loaded, so the
// choice falls at link time. STARTX becomes STARTN for a native; whatever else is passed in counts
// as a call and becomes CALLN or CALLX.
FeOpcode LinkedOpcode(FeOpcode compiled, bool native) {
    if (compiled == FeOpcode::STARTX)
        return native ? FeOpcode::STARTN : FeOpcode::STARTX;
    return native ? FeOpcode::CALLN : FeOpcode::CALLX;
}

// A file in the packages folder hides one of the same name at the root.
std::unique_ptr<FiFile> FindPackageFile(const FcString& name) {
    FcResourceManager& resources = FcResourceManager::Instance();
    std::unique_ptr<FiFile> file = resources.FindFile("pkg:/packages/" + name);
    return file ? std::move(file) : resources.FindFile("pkg:/" + name);
}

}  // namespace

// Tries the cheapest source first: a package in memory, then an extension module, then a compiled
// file. A success adds one reference, also when the package was there already. The module gets the
// name as it was given, the compiled file gets it in lower case.
FcPackage* FcPackage::Load(const FcString& name) {
    static FcStatisticTimer timer("Package load", FcStatisticRegistry::Instance().LoadTimer());
    const FcScopedTimer timing(timer);

    // The empty name would find a package that is still being linked.
    if (name.IsEmpty())
        return nullptr;

    FcPackage* package = FindLoaded(name);
    if (!package)
        package = LoadNative(name);
    if (!package)
        package = LoadCompiled(name.ToLowerCase());
    if (package)
        package->IncRef();
    return package;
}

FcPackage* FcPackage::FindLoaded(const FcString& name) {
    return FCast<FcPackage>(StaticClass()->FindInstance(name.ToLowerCase(), false));
}

FcPackage* FcPackage::LoadNative(const FcString& module) {
    // Failing here is an ordinary outcome, since Load then turns to the compiled file, so it must
    // not be reported as an error.
    FDebugSuppressErrors(true);
    const bool loaded = FcRegistry::Instance().LoadExtension(module);
    FDebugSuppressErrors(false);

    // The search decides the result, not the extension's own success: a module that loads without
    // providing a package of its name is unloaded again.
    FcPackage* package = FindLoaded(module);
    if (loaded && !package)
        FcRegistry::Instance().UnloadExtension(module);
    return package;
}

FcPackage* FcPackage::LoadCompiled(const FcString& name) {
    // A package cannot be found until it has linked, so one that is asked for meanwhile imports itself.
    static FcArray<FcString> being_linked;
    // If a imports b and b imports a, linking b asks for a, gets null here and fails, and a then
    // fails with it. Without this test the two would load each other without end.
    if (being_linked.Contains(name))
        return nullptr;

    auto package = std::make_unique<FcPackage>();
    package->m_compiled = true;
    being_linked.Add(name);
    const bool loaded = package->DoLoad(name);
    // Loads nest strictly, each taking off the name it added, so the last name is this one again.
    being_linked.RemoveLast();
    return loaded ? package.release() : nullptr;
}

bool FcPackage::DoLoad(const FcString& name) {
    if (!LoadScript(name))
        return false;
    SetName(name);
    return true;
}

bool FcPackage::LoadScript(const FcString& name) {
    std::optional<FcPackageFile::sContents> contents;
    if (const std::unique_ptr<FiFile> file = FindPackageFile(name))
        contents = FcPackageFile::Read(*file, name);
    if (!contents)
        return false;

    // The code has to be in its member before Link, which patches it in place. The imports serve
    // only the linking and are not kept.
    m_functions = std::move(contents->exports);
    m_literals = std::move(contents->literals);
    m_code = std::move(contents->code);
    return Link(name, contents->imports);
}

// Stops at the first record that fails. The code may then be half patched, but LoadCompiled
// discards the whole package. Records for the package itself or the built-in types skip the
// function step and still have their objects linked.
bool FcPackage::Link(const FcString& name, const FcList<sImport>& imports) {
    return std::ranges::all_of(imports, [&](const sImport& record) {
        const bool is_external = record.package != kSystemPackage && record.package.ToLowerCase() != name;
        return (!is_external || LinkFunctions(name, record)) && LinkObjects(record);
    });
}

bool FcPackage::LinkFunctions(const FcString& name, const sImport& record) {
    FcPackage* dependency = Load(record.package);
    if (!dependency) {
        FDebugTraceEngine(kTraceProgress,
                          "LINKER: The package \"%s\" is dependent on package \"%s\", which failed to load or link\n",
                          name.CString(), record.package.CString());
        return FDebugFail(ScriptError::kDependencyFailed);
    }
    // The slot is the index the dependency is about to get, 0 for the first. Linked instructions
    // hold it, so the order of the dependencies must not change afterwards. A record without
    // functions still loads its package and takes a slot.
    const uint32_t slot = m_dependencies.Count();
    m_dependencies.Add(dependency);

    for (const sImportEntry& entry : record.functions) {
        const sFunction* function = dependency->m_functions.Find(entry.name);
        if (!function) {
            FDebugTraceEngine(kTraceProgress, "LINKER: The package \"%s\" does not export the function \"%s\"\n",
                              record.package.CString(), entry.name.CString());
            return FDebugFail(ScriptError::kFunctionNotExported);
        }
        // For a fixup at 100, the opcode at 100 is replaced, the slot goes to 101 to 104 and the
        // function's index to 105 to 108.
        for (const uint32_t offset : entry.fixups) {
            m_code[offset] = static_cast<uint8_t>(LinkedOpcode(FeOpcode{m_code[offset]}, function->native));
            Patch(offset + kDependencyOperand, slot);
            Patch(offset + kFunctionOperand, function->index);
        }
    }
    return true;
}

bool FcPackage::LinkObjects(const sImport& record) {
    for (const sImportEntry& entry : record.objects) {
        // Drops the package prefix: "a.Window" is looked up as "Window".
        const FcString type_name = entry.name.Mid(entry.name.Find('.') + 1);
        const FiScriptObject::eType type = FiScriptObject::TypeFromName(type_name);
        if (type == FiScriptObject::eType::None) {
            FDebugTraceEngine(kTraceProgress, "LINKER: The imported object \"%s\" is not a script object\n",
                              type_name.CString());
            return FDebugFail(ScriptError::kNotAScriptObject);
        }
        // These offsets point at the operand itself, so nothing is added to them.
        for (const uint32_t offset : entry.fixups)
            Patch(offset, static_cast<uint32_t>(type));
    }
    return true;
}

// Writes the lowest byte first, so 258 becomes 2, 1, 0, 0. Going byte by byte, it needs no
// alignment. The four bytes must lie within the code, which is not checked here.
void FcPackage::Patch(uint32_t offset, uint32_t value) {
    for (uint32_t i = 0; i < sizeof value; ++i)
        m_code[offset + i] = static_cast<uint8_t>(value >> 8 * i);
}
