/*
 * Takes the application through creation, start-up, shutdown and saving, with fake devices in
 * place of real ones. Initialise() brings up a chain of services, and Running() turns those that
 * exist into one string, so a test can compare the whole set at once. The failure cases break one
 * step at a time and expect the services started before it to be gone again. Settings have to be
 * in place before Initialise(), which reads the device classes from them.
 */
#include "engine/frame/debug/Console.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/screens/Errors.h"
#include "engine/frame/script/ScriptGlobal.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/memory/NewHandler.h"
#include "engine/utils/streams/MemoryFile.h"
#include "tests/engine/frame/app/GameTest.h"
#include "tests/support/FakeMediaDevices.h"
#include "tests/support/TraceCapture.h"

using testing::HasSubstr;

namespace {

class StartUpTest : public GameTest {
protected:
    static std::string Running() {
        const std::pair<const char*, bool> services[] = {
            {"resources ", FcResourceManager::Instance().IsInitialised()},
            {"input ", FiInputDevice::Instance()},
            {"graphics ", FiGraphicsDevice::Instance()},
            {"sound ", FiSoundDevice::Instance()},
            {"streams ", FcSoundStreamManager::Instance()},
            {"cd ", FiCDAudioDevice::Instance()},
            {"movie ", FiMovieDevice::Instance()},
            {"console ", FcConsole::Instance()},
            {"mouse ", FcMouse::Instance()},
        };
        std::string running;
        // The names come out in the order of the table, each with a space after it, and a null
        // instance counts as not running.
        for (const auto& [name, is_running] : services)
            running += is_running ? name : "";
        return running;
    }

    static std::function<void()> Naming(const char* key, const char* class_name) {
        // The setting is written when the function is called, not when the table of cases is
        // built. It would otherwise be overwritten by UseWorkingSettings().
        return [=] { Configure(key, FcString(class_name)); };
    }
};

TEST_F(StartUpTest, OnlyAnApplicationClassIsKept) {
    EXPECT_TRUE(FcNewHandler::IsSet());
    for (const char* name : {"FcApp", "FcScreenOverlayManager", "Unknown", "nomodule.FcThing", ""}) {
        FcApp::Create(name);
        EXPECT_EQ(FcApp::Instance(), nullptr) << name;
    }
    // The new handler goes with the application, so a refused class leaves neither behind.
    EXPECT_FALSE(FcNewHandler::IsSet());

    FcConfig::Instance().SetValue("FcApp", "class_name", FcString("FcMainApp"));
    FcApp::StaticClass()->LoadConfiguration();
    // Without an argument the class comes from the configuration, which has to be loaded into
    // FcApp first.
    FcApp::Create();
    EXPECT_STREQ(FcApp::Instance()->ClassName(), "FcMainApp");
    // FcMainApp is an application but not a game, so there is no game instance.
    EXPECT_EQ(FcGame::Instance(), nullptr);
}

TEST_F(StartUpTest, CommandLineNamesTheSessionAndTheServer) {
    // Must come before PreInitialise(), which takes the values from it. Short and long option
    // names are mixed on purpose, and the quotes keep the space in the session name.
    FcApp::SetCommandLine("-ac FcGame -hsn \"Friday night\" --host_ip_address 127.0.0.2");
    Game().PreInitialise();
    EXPECT_EQ(Game().SessionName(), "Friday night");
    EXPECT_EQ(Game().ServerAddress(), "127.0.0.2");
}

TEST_F(StartUpTest, TerminateStopsAllThatInitialiseStartedAndSavesTheSettings) {
    Configure("cdaudio_device", FcString("FakeCDAudioDevice"));
    Configure("movie_device", FcString("FakeMovieDevice"));
    ASSERT_TRUE(Initialise());
    EXPECT_EQ(Running(), "resources input graphics sound streams cd movie console mouse ");
    // A freshly initialised game is suspended until it is restored.
    EXPECT_TRUE(Game().IsSuspended());

    FcGame::SetWidth(1234);
    Game().Terminate();
    EXPECT_EQ(Running(), "");
    EXPECT_FALSE(Game().IsInitialised());
    EXPECT_EQ(Game().WindowHandle(), nullptr);
    // The width was changed in memory only; Terminate() writes it to the file.
    EXPECT_THAT(ReadFile("zelk.ini"), HasSubstr("width = 1234"));
}

TEST_F(StartUpTest, GameRunsWithoutSoundAndWithoutItsOptionalDevices) {
    Configure("disable_sound", true);
    // A movie device that cannot be created is passed over, while the same mistake with the input,
    // graphics or sound device stops the start-up.
    Configure("movie_device", FcString("nomodule.fcMovieDevice"));
    StartWith({"A"});
    Game().OnSuspend();
    Game().OnRestore();
    // The sound streams are missing along with the sound device they play on.
    EXPECT_EQ(Running(), "resources input graphics console mouse ");
    EXPECT_EQ(Device().frames, 1u);
}

TEST_F(StartUpTest, FailedStepSaysWhyAndUndoesTheEarlierOnes) {
    using Drivers = FcList<FiGraphicsDevice::Driver>;
    // The cases follow the order of start-up: input, graphics, display mode, sound. The last one
    // shows that a sound device class must be named even when sound is disabled.
    const std::pair<std::function<void()>, const char*> cases[] = {
        {Naming("input_device", ""), "No class specified for input device"},
        {Naming("input_device", "FakeSoundDevice"), "Cannot create input device"},
        {[] { FakeInputDevice::initialise_succeeds = false; }, "Cannot initialise input device"},
        {Naming("graphics_device", ""), "No class specified for graphics device"},
        {Naming("graphics_device", "nomodule.fcDevice"), "Cannot create graphics device"},
        {[] { FussyDevice::offered_drivers = Drivers(); }, "Cannot bind graphics device to window"},
        {[] { FussyDevice::refuses = [](auto&) { return true; }; }, "Cannot start a display mode"},
        {[] {
             // With no driver at all the binding fails. With this one the binding succeeds, and it
             // is the display mode that cannot be started.
             FussyDevice::offered_drivers = Drivers{{"Full screen only", false, false, {}}};
         },
         "Cannot start a display mode"},
        {Naming("sound_device", "Unknown"), "Cannot create sound device"},
        {[] { FakeSoundDevice::initialise_succeeds = false; }, "Cannot initialise sound device"},
        {[] { Configure("disable_sound", true), Configure("sound_device", FcString()); },
         "No class specified for sound device"},
    };
    for (const auto& [spoil, reason] : cases) {
        SCOPED_TRACE(reason);
        // Repairs what the previous case spoiled; otherwise its failure would come first again and
        // hide the one under test.
        UseWorkingSettings();
        spoil();
        const TraceCapture trace(kTraceProgress);
        ASSERT_FALSE(Initialise());
        EXPECT_THAT(trace.Text(), HasSubstr(reason));
        // The text may go on after the reason, so only its beginning is compared.
        EXPECT_THAT(Game().StartUpFailure().CString(), testing::StartsWith(reason));
        EXPECT_EQ(Running(), "");
        EXPECT_FALSE(Game().IsInitialised());
    }

    EXPECT_FALSE(Game().Initialise(nullptr));
    EXPECT_EQ(FDebugLastError(), FrameError::kInvalidArgument);
}

TEST_F(StartUpTest, SerialisedGameBringsBackTheScriptGlobals) {
    FcScriptGlobal& globals = FcScriptGlobal::Instance();
    globals.Create("score", FtZibValue(7), FcScriptGlobal::eGlobalType::Int, FcScriptGlobal::kWritable);
    FcMemoryFile saved;
    saved.Open(nullptr, FiFile::kWrite, 0);
    FcFileArchive storing(&saved, FcArchive::eMode::Store);
    Game().Serialise(storing);

    // Throws away the script state, so that the 7 found below can only have come from the archive.
    ScopedScripts::Reset();
    FcMemoryFile file;
    file.Open(saved.Bytes().data(), FiFile::kRead, saved.Bytes().size());
    FcFileArchive loading(&file, FcArchive::eMode::Load);
    Game().Serialise(loading);
    EXPECT_EQ(globals.Access("score").Int(), 7);
    EXPECT_EQ(FcApp::ShortName(), "zelk");
}

}  // namespace
