/*
 * Runs the whole application inside a test, with recording or fake devices in place of real ones
 * and a clock that the test steps. The constructor changes the shared configuration and creates
 * the game, but Start has to be called to initialise it. After that, RunFrames and Tap drive it,
 * and Stack describes the screens that result. The destructor takes the game down and puts back
 * the shared configuration and texts.
 */
#pragma once

#include <chrono>
#include <string>

#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/object/Registry.h"
#include "game/app/session/Game.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Graphics.h"

/// The game's application as the host runs it, on a recording graphics device and fake input and sound, with the
/// far reach to fly in. Frames are 20 ms of the stepped clock.
class GameAppTest : public FarReachTest {
protected:
    static constexpr std::chrono::milliseconds kFrameTime{20};

    GameAppTest() {
        FcRegistry::Instance().SaveSystemConfiguration();
        // This second copy is taken after the registry has saved its classes' settings and before
        // the devices are replaced, so it holds the values that the destructor loads back.
        m_earlier_settings = FcConfig::Instance();
        Configure("graphics_device", FcString("RecordingDevice"));
        Configure("input_device", FcString("FakeInputDevice"));
        Configure("sound_device", FcString("FakeSoundDevice"));
        Configure("network_device", FcString());
        Configure("full_screen", false);
        WriteFile("fonts/ocrb_8pt.zrf", TestFont().Bytes());
        FiGraphicsDevice::ReleaseHeldObjects();
        FcInputMapper::Destroy();
        // The game starts the resource manager itself, on the same folder.
        FcResourceManager::Instance().Terminate();
        FcApp::Create("icGame");
    }
    ~GameAppTest() override {
        // A test may never have called Start, or Start may have failed, so the game is terminated
        // only if it was initialised.
        if (icGame::Instance() && Game().IsInitialised())
            Game().Terminate();
        FcApp::Destroy();
        FcInputMapper::Destroy();
        FcLocalisedText::Instance() = m_earlier_text;
        FcDeveloperMode::Enable(false);
        FnSystem::TickRecursionDisable();
        // The system must not keep a tick for the game just destroyed.
        FnSystem::SetGameTick(nullptr);
        FcINIFile& configuration = FcConfig::Instance();
        // The order matters: the classes reload their settings from the copy made after the save,
        // and then the configuration itself returns to how it was found.
        configuration = m_earlier_settings;
        FcRegistry::Instance().LoadSystemConfiguration();
        configuration = m_earlier_configuration;
    }

    static icGame& Game() { return *icGame::Instance(); }
    static FakeInputDevice& Input() { return FakeInputDevice::Get(); }

    template <typename T>
    static void Configure(const char* key, const T& value) {
        FcConfig::Instance().SetValue("FcGame", key, value);
        // Setting the value changes just the configuration, so the class has to load it again to
        // take it up.
        FcGame::StaticClass()->LoadConfiguration();
    }

    /// Starts the game with this input scheme, and reports the window active.
    void Start(std::string_view scheme) {
        WriteInputScheme(ScopedInputScheme::kPath, scheme);
        // On failure this leaves Start but not the calling test, and the window is not reported
        // active.
        ASSERT_TRUE(Game().Initialise(this)) << Game().StartUpFailure().CString();
        Game().OnRestore();
    }
    void RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            // The clock moves first, so that the tick sees 20 ms gone by.
            clock.Advance(kFrameTime);
            FnSystem::Tick();
        }
    }
    void Tap(FeKey key) {
        Input().Tap(key);
        RunFrames(2);
    }
    /// The screens from the bottom up, each manager's overlays in brackets from the bottom up.
    static std::string Stack() {
        std::string stack;
        // The screens are walked in reverse and the overlays forwards. A manager B holding C and D
        // above a screen A gives "A B(C D)", and a manager without overlays still shows "()".
        for (auto screen = Game().Screens().rbegin(); screen != Game().Screens().rend(); ++screen) {
            stack += std::string(stack.empty() ? "" : " ") + (*screen)->ClassName();
            if (const auto* manager = FCast<FcScreenOverlayManager>(screen->get())) {
                std::string overlays;
                for (const auto& overlay : manager->Overlays())
                    overlays += std::string(overlays.empty() ? "" : " ") + overlay->ClassName();
                stack += "(" + overlays + ")";
            }
        }
        return stack;
    }

private:
    // These initialisers run before the constructor's body, so they copy the state before it is
    // changed.
    FcINIFile m_earlier_configuration = FcConfig::Instance();
    FcINIFile m_earlier_settings;
    FcLocalisedText m_earlier_text = FcLocalisedText::Instance();
};
