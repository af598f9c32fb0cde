#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/gui/controls/WindowAvatarFactory.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowManager.h"
#include "tests/support/FakeInputDevice.h"
#include "tests/support/FakeSoundDevice.h"
#include "tests/support/Graphics.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"

/// An input scheme for ScopedInputScheme with the pointer's commands and the GUI's: the cursor keys, Return to select
/// and Escape to cancel.
extern const char* const kGUIInputScheme;

/// The base of a fixture whose tests work windows as a player would. It has an active window manager with the engine's
/// avatars and one frame of 640 by 480, TestFont as the default font, a sound for every cue, and a mouse that starts
/// in the top left corner. The input mode starts as controller mode.
class GUITest : public GraphicsTest {
protected:
    using FtCues = std::vector<int32_t>;

    static constexpr const char* kFont = "font:/fonts/test";
    static constexpr std::chrono::milliseconds kFrameTime{20};

    GUITest();
    ~GUITest() override;

    FcWindow* Top() const;
    FcWindow* Focus() const { return manager->Focus(); }

    /// A window that belongs to the manager and has no place yet.
    template <typename Window = FcWindow, typename... Arguments>
    Window* New(Arguments... arguments) {
        return new Window(manager.get(), arguments...);
    }
    /// The same, placed in `parent` or else in the top window.
    template <typename Window = FcWindow>
    Window* Add(const FcRect<int>& rect, FcWindow* parent = nullptr) {
        Window* window = New<Window>();
        window->FcWindow::Set(parent ? parent : Top(), rect);
        return window;
    }

    /// The name of a new script function that runs `body` through a native.
    FcString Script(std::function<void()> body);
    /// A script function that appends the word to `scripts.texts`.
    FcString ScriptSaying(const std::string& word);
    FcString ScriptDeleting(const FcWindow* window);

    void RunFrames(int count = 1);
    /// Draws the windows, and returns what that drew.
    const std::vector<RecordingDevice::sDraw>& Render();

    // What the player does. Each takes at least a frame.

    void MoveTo(int32_t x, int32_t y);
    void PressAt(int32_t x, int32_t y);
    void ReleaseAt(int32_t x, int32_t y);
    void ClickAt(int32_t x, int32_t y);
    void Tap(FeKey key, int times = 1);
    void Type(std::string_view text);

    /// The cues that have sounded since the last call.
    FtCues TakeCues();

    SteppedClock clock;
    ScopedScripts scripts;
    ScopedDevice<FakeInputDevice> input;
    ScopedDevice<FakeSoundDevice> sound;
    ScopedInputScheme scheme{kGUIInputScheme};
    FcWindowAvatarFactory factory;
    std::unique_ptr<FcWindowManager> manager;

private:
    std::vector<std::function<void()>> m_script_bodies;
};

inline void PrintTo(const FcPoint<int>& point, std::ostream* out) {
    *out << '(' << point.x << ", " << point.y << ')';
}

inline void PrintTo(const FcRect<int>& rect, std::ostream* out) {
    *out << '(' << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << ')';
}
