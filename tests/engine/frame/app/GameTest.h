#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/frame/app/Game.h"
#include "engine/utils/config/Config.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Graphics.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"

/// A screen that writes down what happens to it, as "A activate", "A tick" and so on. Its classes are named "A", "B"
/// and "C". A test can have it do something at an event, once: `NotedScreen::at["A tick"] = ...`.
class NotedScreen : public FiScreen {
public:
    ~NotedScreen() override { Note("delete"); }

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override { Note("activate"); }
    void OnDeactivate() override { Note("deactivate"); }
    void OnSuspend() override { Note("suspend"); }
    void OnResume() override { Note("resume"); }
    void Tick() override { Note("tick"); }
    void Render() override { Note("render"); }

    static inline std::vector<std::string> events;
    static inline std::map<std::string, std::function<void()>> at;

protected:
    explicit NotedScreen(const char* letter) : m_letter(letter) { Note("create"); }

private:
    void Note(const char* event) const;

    std::string m_letter;
};

/// A RecordingDevice that can be spoiled before the game makes it.
class FussyDevice : public RecordingDevice {
    ZELK_CLASS(FussyDevice, RecordingDevice)

public:
    FussyDevice();
    bool Initialise() override { return !(refuses && refuses(*this)) && Super::Initialise(); }

    static inline std::optional<FcList<Driver>> offered_drivers;
    static inline std::function<bool(const FussyDevice&)> refuses;
};

/// The base of a fixture whose tests run an FcGame, in a window of 640 by 480, on fake devices and a stepped clock.
/// TestFont stands in for the engine's debug font.
class GameTest : public testing::Test {
protected:
    using FtEvents = std::vector<std::string>;

    static constexpr std::chrono::milliseconds kFrameTime{20};

    GameTest();
    ~GameTest() override;

    static FcGame& Game() { return *FcGame::Instance(); }
    static FussyDevice& Device() { return *FCast<FussyDevice>(FiGraphicsDevice::Instance()); }
    static FakeInputDevice& Input() { return FakeInputDevice::Get(); }
    static FakeSoundDevice& Sound() { return FakeSoundDevice::Get(); }

    /// Changes a setting of FcGame, as an options screen would.
    template <typename T>
    static void Configure(const char* key, const T& value) {
        FcConfig::Instance().SetValue("FcGame", key, value);
        FcGame::StaticClass()->LoadConfiguration();
    }
    static void UseWorkingSettings();

    bool Initialise() { return Game().Initialise(this); }
    /// Initialises and restores the game, as the host does, with that input scheme.
    void Start(std::string_view scheme = {});
    /// The same, and then runs a frame with those screens on the stack. No events are left noted.
    void StartWith(std::initializer_list<const char*> screens, std::string_view scheme = {});

    void RunFrames(int count = 1);
    /// Runs the frame in which the key goes down, and the one in which it comes up.
    void Tap(FeKey key);
    /// What has happened to the NotedScreens since the last call.
    static FtEvents TakeEvents() { return std::exchange(NotedScreen::events, {}); }
    /// The class names from the bottom up, with overlays in brackets: "A FcScreenOverlayManager(B C)".
    static std::string Stack();

    SteppedClock clock;
    ScopedScripts scripts;

private:
    FcINIFile m_earlier_configuration = FcConfig::Instance();
    FcINIFile m_earlier_settings;
    FcLocalisedText m_earlier_text = FcLocalisedText::Instance();
};
