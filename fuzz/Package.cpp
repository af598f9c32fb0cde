// Loads the bytes as the package "fuzz" and runs its function Main, as a call and then as a task.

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The fuzzer finds its corpus by a relative path, so the folder is the current one only during a run.
    const ScratchFolder folder;
    FcResourceManager::Instance().Initialise();
    WritePackage("library", "export Echo mark ret");
    WriteFile("packages/fuzz.pkg", std::span(data, size));

    const HurriedClock clock;
    ScopedScripts probe;
    probe.action = Meddle;
    FcScriptEngine& engine = FcScriptEngine::Instance();
    engine.CallFunction("fuzz.Main", FcArgs::Of(3, "text"));
    engine.StartTask("fuzz.Main", FcArgs::Of(3, "text"));
    engine.Tick();
    engine.Tick();

    FcResourceManager::Instance().Terminate();
    return 0;
}
