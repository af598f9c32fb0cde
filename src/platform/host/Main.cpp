// The `loader` program. It creates the application that "zelk.ini" in the current folder names, or for one run the
// one named after `-ac`, and runs it. The application gets the whole command line.

#include <cstdio>
#include <cstdlib>
#include <span>

#include "engine/frame/app/Game.h"
#include "engine/frame/app/InstanceLock.h"
#include "engine/frame/app/MainApp.h"
#include "engine/utils/config/CommandLineParser.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/FileSystem.h"
#include "platform/host/GameHost.h"
#include "platform/host/StopSignals.h"

namespace {

using Arguments = std::span<const char* const>;

int Fail(const FcString& problem) {
    std::fprintf(stderr, "loader: %s\n", problem.CString());
    return EXIT_FAILURE;
}

FcString ChooseApplicationClass() {
    // The settings name the application, and say whether a second copy may run.
    FcConfig::Instance();
    FcString class_name;
    FcCommandLineParser parser;
    parser.AddStringParam("application_class", "ac", &class_name, FcApp::ConfiguredClassName());
    parser.Parse(FcApp::CommandLine());
    return class_name;
}

int RunGame(FcGame& game) {
    fcGameHost host(game);
    return host.Run() ? EXIT_SUCCESS : Fail(host.Problem());
}

int RunWithoutWindow(FcMainApp& application, Arguments arguments) {
    FnSystem::SetEventPump(
        [] { return FStopSignalReceived() ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue; });
    FcArray<FcString> words;
    for (const char* argument : arguments)
        words.Add(argument);
    return application.Main(words.Count(), words);
}

int RunApplication(const FcString& class_name, Arguments arguments) {
    if (auto* game = FCast<FcGame>(FcApp::Instance()))
        return RunGame(*game);
    if (auto* application = FCast<FcMainApp>(FcApp::Instance()))
        return RunWithoutWindow(*application, arguments);
    return Fail(FcString::Formatted("Cannot create an application of class \"%s\"", class_name.CString()));
}

}  // namespace

int main(int argc, char** argv) {
    const Arguments arguments(argv, argc);
    FCatchStopSignals();
    FcApp::SetCommandLine(FcCommandLineParser::Join(arguments.subspan(argc > 0 ? 1 : 0)));
    FcApp::SetApplicationPath(FnFileSystemWin32::ProgramDirectory().c_str());
    FcApp::SetInitialPath(FnFileSystemWin32::CurrentDirectory());

    const FcString class_name = ChooseApplicationClass();
    if (class_name.IsEmpty())
        return Fail("No application to run: give -ac CLASS, or set class_name in the [FcApp] section of zelk.ini");
    // Before the first trace line, which would start the running copy's log afresh.
    if (!FcApp::AllowMultipleInstances() && !FnInstanceLock::Claim(class_name))
        return Fail(FcString::Formatted("%s is already running in this folder", FcApp::DisplayName().CString()));
    FnSystem::StartUp();

    FcApp::Create(class_name);
    const int status = RunApplication(class_name, arguments);
    FcApp::Destroy();
    return status;
}
