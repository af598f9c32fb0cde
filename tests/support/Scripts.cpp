/*
 * Assembles script packages from text and lets a test watch scripts run. The natives of the
 * "Probe" package are free functions, so they reach the test's object through one global pointer,
 * which the constructor sets and the destructor clears; only one ScopedScripts can therefore be
 * live at a time.
 */
#include "tests/support/Scripts.h"

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "tests/support/Files.h"
#include "tools/writers/PackageAssembler.h"

namespace {

ScopedScripts* g_p_scripts = nullptr;

void Record(int32_t value) {
    g_p_scripts->values.push_back(value);
}

void Say(const FcString& text) {
    g_p_scripts->texts.emplace_back(text.View());
}

void Act(FcArgs& args, FcScriptTask& task) {
    // With no action set, the call does nothing.
    if (g_p_scripts->action)
        g_p_scripts->action(args, task);
}

}  // namespace

FcPackageWriter AssemblePackage(const std::string& name, std::string_view source) {
    std::string error;
    const std::optional<FcPackageWriter> package = FAssemblePackage(name, source, error);
    EXPECT_TRUE(package) << name << ", " << error;
    // The failed expectation doesn't stop the test, so a mistake yields an empty package of that
    // name.
    return package.value_or(FcPackageWriter{name});
}

void WritePackage(const FcPackageWriter& package) {
    WriteFile("packages/" + package.name + ".pkg", package.Bytes());
}

void WritePackage(const std::string& name, std::string_view source) {
    WritePackage(AssemblePackage(name, source));
}

ScopedScripts::ScopedScripts() : m_probe("Probe", {ZELK_NATIVE(Record), ZELK_NATIVE(Say), ZELK_NATIVE(Act)}) {
    g_p_scripts = this;
}

ScopedScripts::~ScopedScripts() {
    // Comes first, while the natives can still reach this object.
    Reset();
    g_p_scripts = nullptr;
}

void ScopedScripts::Reset() {
    FcScriptEngine::Instance().Destroy();
    FcScriptEngine::Instance().Resume();
    FcScriptableBindings::Instance().PurgeBindings();
    FcScriptableBindings::Instance().Resume();
    FcScriptGlobal::Instance().Clean();
    // Last, once the tasks, bindings and globals that may use a package have been cleared.
    FcPackage::UnloadUnused();
}
