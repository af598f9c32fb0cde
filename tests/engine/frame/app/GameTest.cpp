/*
 * Sets up an FcGame on fake devices for each test and afterwards puts back the global state it
 * touched. The constructor saves the settings before it changes them and creates the game last;
 * the destructor ends the game before it restores them. Tests then call Start or StartWith and
 * step through frames, while NotedScreen writes events to a static list that TakeEvents empties.
 */
#include "tests/engine/frame/app/GameTest.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/native/System.h"

namespace {

class A : public NotedScreen {
    ZELK_CLASS(A, NotedScreen)
    A() : NotedScreen("A") {}
};

class B : public NotedScreen {
    ZELK_CLASS(B, NotedScreen)
    B() : NotedScreen("B") {}
};

class C : public NotedScreen {
    ZELK_CLASS(C, NotedScreen)
    C() : NotedScreen("C") {}
};

ZELK_REGISTER(A);
ZELK_REGISTER(B);
ZELK_REGISTER(C);

void Append(std::string& list, const std::string& word) {
    list += (list.empty() ? "" : " ") + word;
}

}  // namespace

void NotedScreen::OnMessage(FcPtr<FmBase> /*message*/) {
    Note("message");
}

void NotedScreen::Note(const char* event) const {
    events.push_back(m_letter + " " + event);
    // The action is taken out of the map before it runs, so it cannot set itself off again if it
    // causes the same event, and it may put in a new one.
    if (const auto action = at.extract(events.back()))
        action.mapped()();
}

ZELK_REGISTER(FussyDevice);

FussyDevice::FussyDevice() {
    // The game makes the device itself, so a test leaves the driver list in a static beforehand.
    if (offered_drivers)
        drivers = *offered_drivers;
}

GameTest::GameTest() {
    FcRegistry::Instance().SaveSystemConfiguration();
    m_earlier_settings = FcConfig::Instance();
    UseWorkingSettings();
    WriteFile("fonts/ocrb_8pt.zrf", TestFont().Bytes());
    FiGraphicsDevice::ReleaseHeldObjects();
    FcInputMapper::Destroy();
    FcApp::Create("FcGame");
}

GameTest::~GameTest() {
    // Terminating the game can note more events, and an action left over could refer to locals of
    // a test that has returned.
    NotedScreen::at.clear();
    // A test may never have initialised the game, or may have terminated it itself.
    if (FcGame::Instance() && Game().IsInitialised())
        Game().Terminate();
    FcApp::Destroy();
    FcApp::SetCommandLine({});
    FcInputMapper::Destroy();
    FcLocalisedText::Instance() = m_earlier_text;
    FcDeveloperMode::Enable(false);
    FnSystem::TickRecursionDisable();
    // The events are static, so those noted while the game was taken down would otherwise show up
    // in the next test.
    TakeEvents();

    FcINIFile& configuration = FcConfig::Instance();
    configuration = m_earlier_settings;
    // This writes to the configuration as well as resetting the fakes, so m_earlier_configuration
    // can only be put back after it.
    UseWorkingSettings();
    FcRegistry::Instance().LoadSystemConfiguration();
    configuration = m_earlier_configuration;
}

void GameTest::UseWorkingSettings() {
    Configure("graphics_device", FcString("FussyDevice"));
    Configure("input_device", FcString("FakeInputDevice"));
    Configure("sound_device", FcString("FakeSoundDevice"));
    Configure("full_screen", false);
    FakeInputDevice::initialise_succeeds = true;
    FakeSoundDevice::initialise_succeeds = true;
    FussyDevice::offered_drivers.reset();
    FussyDevice::refuses = nullptr;
}

void GameTest::Start(std::string_view scheme) {
    WriteInputScheme(ScopedInputScheme::kPath, scheme);
    ASSERT_TRUE(Initialise());
    // The game stays suspended after Initialise until it is restored.
    Game().OnRestore();
}

void GameTest::StartWith(std::initializer_list<const char*> screens, std::string_view scheme) {
    Start(scheme);
    for (const char* screen : screens)
        Game().PushScreen(screen);
    // One frame of 20 ms has therefore passed, and been counted by the devices, when a test
    // begins.
    RunFrames();
    TakeEvents();
}

void GameTest::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        clock.Advance(kFrameTime);
        FnSystem::Tick();
    }
}

void GameTest::Tap(FeKey key) {
    Input().Tap(key);
    RunFrames(2);
}

std::string GameTest::Stack() {
    std::string stack;
    // The game lists its top screen first, so reading backwards gives the order from the bottom
    // up.
    for (auto screen = Game().Screens().rbegin(); screen != Game().Screens().rend(); ++screen) {
        Append(stack, (*screen)->ClassName());
        if (const auto* manager = FCast<FcScreenOverlayManager>(screen->get())) {
            std::string overlays;
            for (const auto& overlay : manager->Overlays())
                Append(overlays, overlay->ClassName());
            // The brackets are added even when there are no overlays, which tells an empty manager
            // from an ordinary screen.
            stack += "(" + overlays + ")";
        }
    }
    return stack;
}
