// Loads the bytes as the package "fuzz" and runs its function Main, as a call and then as a task.

#include <filesystem>

#include "engine/frame/script/ScriptGlobal.h"
#include "engine/resources/manager/ResourceManager.h"
#include "tests/support/Files.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"

namespace {

/// Moves on whenever it is read, so that every slice ends, and always at the same point.
class HurriedClock : public SteppedClock {
    uint64_t Nanoseconds() const override { return m_readings++ * 50'000; }

    mutable uint64_t m_readings = 0;
};

/// Lets scripts do to the engine what real natives do.
void Meddle(FcArgs& args, FcScriptTask& task) {
    FcScriptEngine& engine = FcScriptEngine::Instance();
    FcScriptGlobal& globals = FcScriptGlobal::Instance();
    switch (args(0).Int()) {
        case 1: return task.Halt();
        case 2: return task.Sleep(args(1).Float());
        case 3: return engine.HaltAllTasks();
        case 4: return engine.Destroy();
        case 5: return engine.DetachTask(args(1).Unsigned());
        case 6: return engine.HaltTask(args(1).Unsigned());
        case 7: return args.SetReturnValue(engine.CallFunction("library.Echo", args));
        case 8: return args.SetReturnValue(engine.CreateState(task.ID(), 0) != nullptr);
        case 9: return globals.Create("g", args(1), FcScriptGlobal::eGlobalType::String, FcScriptGlobal::kWritable);
        default: return args.SetReturnValue(globals.Access("g"));
    }
}

/// A folder for the engine to find packages in, with one for the input to import. It is not the current folder,
/// since the fuzzer finds its corpus by a relative path.
class PackageFolder {
public:
    PackageFolder() {
        WritePackage("library", "export Echo mark ret");
        FcResourceManager::Instance().Initialise();
        FcResourceManager::Instance().AddSearchPath(m_path.c_str());
        FcPackage::Load("library");
        std::filesystem::current_path(m_start);
    }

    void Write(std::span<const uint8_t> package) const { WriteFile(m_path / "packages/fuzz.pkg", package); }

private:
    const std::filesystem::path m_start = std::filesystem::current_path();
    const ScratchFolder m_folder;
    const std::filesystem::path m_path = std::filesystem::current_path();
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const PackageFolder folder;
    folder.Write({data, size});

    const HurriedClock clock;
    ScopedScripts probe;
    probe.action = Meddle;
    FcScriptEngine& engine = FcScriptEngine::Instance();
    engine.CallFunction("fuzz.Main", FcArgs::Of(3, "text"));
    engine.StartTask("fuzz.Main", FcArgs::Of(3, "text"));
    engine.Tick();
    engine.Tick();
    return 0;
}
