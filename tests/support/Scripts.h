#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/script/Natives.h"
#include "engine/frame/script/ScriptEngine.h"
#include "tools/writers/PackageWriter.h"

/// The parts of a package, from the text that tools/writers/PackageAssembler.h describes. A mistake in the text
/// fails the test.
FcPackageWriter AssemblePackage(const std::string& name, std::string_view source);

/// These write "packages/<name>.pkg", where ScopedResources lets the engine find it.
void WritePackage(const FcPackageWriter& package);
void WritePackage(const std::string& name, std::string_view source);

/// Leaves no task, state, global, key binding or compiled package behind, and offers scripts the native package
/// "Probe", through which a test watches them:
///
///     Probe.Record(value)   appends to `values`
///     Probe.Say(string)     appends to `texts`
///     Probe.Act(...)        calls `action`, as a native
class ScopedScripts {
public:
    ScopedScripts();
    ~ScopedScripts();
    ScopedScripts(const ScopedScripts&) = delete;
    ScopedScripts& operator=(const ScopedScripts&) = delete;

    /// Puts the script engine back as it was when the program started.
    static void Reset();

    std::vector<int32_t> values;
    std::vector<std::string> texts;
    std::function<void(FcArgs&, FcScriptTask&)> action;

private:
    FcPackage m_probe;
};
