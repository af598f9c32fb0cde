#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "engine/frame/app/App.h"
#include "engine/frame/screens/Screen.h"
#include "engine/graphics/device/GraphicsDevice.h"
#include "engine/utils/containers/Stack.h"
#include "engine/utils/native/Timer.h"

class FcDebugScreen;
class FcScreenOverlayManager;

/// The application that runs in a window. It starts the services and the devices that the "FcGame" section of the
/// configuration names, runs one frame for each Tick, and stops everything again.
///
/// What a frame shows is the top of a stack of screens. A change to that stack is only a request, carried out at the
/// start of the next frame, so a screen can safely ask for its own end. The frames that a long load runs inside a
/// frame carry out none: they wait for the load to return. The game quits when the stack is empty.
class FcGame : public FcApp {
    ZELK_CLASS(FcGame, FcApp)

public:
    FcGame();
    ~FcGame() override;

    /// Null when there is no application, or it is no game.
    static FcGame* Instance() { return FCast<FcGame>(m_p_instance); }

    // The host's calls, in their order.

    /// Reads the command line.
    virtual void PreInitialise();
    /// Starts the services and devices. On failure it has stopped what it started, and StartUpFailure says why.
    /// The game is still suspended afterwards: frames begin with the first OnRestore.
    virtual bool Initialise(void* window);
    /// One frame, unless the frame-rate limit says it is too early.
    virtual void Tick();
    /// The window has moved or changed its size.
    virtual void OnMoveWindow();
    /// The window has lost the focus, or regained it. A suspended game only keeps its network session alive.
    virtual void OnSuspend();
    virtual void OnRestore();
    /// Saves the configuration and stops everything. Only after an Initialise that succeeded.
    virtual void Terminate();

    bool IsInitialised() const { return m_initialised; }
    bool IsSuspended() const { return m_suspended; }
    bool IsNetworked() const { return m_networked; }
    void* WindowHandle() const { return m_p_window; }
    /// A sentence for the player on why Initialise failed.
    const FcString& StartUpFailure() const { return m_start_up_failure; }

    void RequestQuit() { m_quit_requested = true; }
    bool QuitRequested() const { return m_quit_requested; }

    /// Frames a second; 0 or less for no limit.
    void SetFrameRateLimit(float limit);
    float FrameRateLimit() const;

    /// From `--host_session_name` and `--host_ip_address`.
    const FcString& SessionName() const { return m_session_name; }
    void SetSessionName(const FcString& name) { m_session_name = name; }
    const FcString& ServerAddress() const { return m_server_address; }

    // Screens. A name is that of a registered screen class.

    void PushScreen(const FcString& class_name);
    void PushScreen(std::unique_ptr<FiScreen> screen);
    void PopScreen();
    /// Replaces the top screen, if there is one.
    void SetScreen(const FcString& class_name);
    /// Pops until a screen of exactly that class is on top, or none is left.
    void PopScreensTo(const FcString& class_name);
    /// Drops the waiting requests, and asks to pop every screen that is on the stack now.
    void ClearAllScreens();

    /// These three need an FcScreenOverlayManager on top by the time they are carried out.
    void AddOverlayScreen(const FcString& class_name);
    void RemoveLastOverlay();
    void RemoveOverlaysAfter(const FcString& class_name);

    /// Null when the stack is empty.
    FiScreen* CurrentScreen() const { return m_screens.IsEmpty() ? nullptr : m_screens.Top().get(); }
    const FcStack<std::unique_ptr<FiScreen>>& Screens() const { return m_screens; }

    /// Cuts the first screen of that class off from the input mapper. The stack is searched from the top, and then
    /// the top screen's overlays from the bottom.
    void UnregisterInput(const FcString& class_name);

    // The display.

    /// Starts the graphics device with the driver and mode nearest to the settings, and writes back what was used.
    /// Unless forced, it leaves a device alone that already runs that way. When the new mode fails the old one is
    /// brought back. False only when the device was stopped and could not be started.
    bool RestartGraphics(bool force);
    /// How the host gives its window a new size: the engine draws into a window that it does not own. A window's
    /// size changed in the settings is then put in place by the next RestartGraphics, and the window reports its
    /// new size as after any resize. Without one a window keeps its size until the next start.
    void SetWindowSizer(std::function<void(int32_t width, int32_t height)> sizer) { m_window_sizer = std::move(sizer); }

    /// The display the settings ask for; in a window, its size.
    static int32_t Width() { return m_width; }
    static int32_t Height() { return m_height; }
    /// The size of the picture that the running device draws, which pages are laid out for: a window resized by
    /// hand differs from the settings, and full screen may start at another mode than asked. The settings' size
    /// while no device runs.
    static int32_t DisplayWidth();
    static int32_t DisplayHeight();
    static int32_t BitDepth() { return m_bit_depth; }
    static bool FullScreen() { return m_full_screen; }
    static void SetWidth(int32_t width) { m_width = width; }
    static void SetHeight(int32_t height) { m_height = height; }
    static const FcString& NetworkDevice() { return m_network_device; }

    /// Stores or loads the script globals and the states of the script tasks.
    void Serialise(FcArchive& archive) override;
    /// A fresh game: nothing of a running one can be copied.
    std::unique_ptr<FcObject> Clone() const override;

    static FcString m_network_device;
    static bool m_full_screen;

private:
    enum class eScreenOperation { Push, Pop, Set, AddOverlay, RemoveLastOverlay, RemoveOverlaysAfter, PopTo };

    struct sScreenOperation {
        eScreenOperation code = eScreenOperation::Push;
        FcString class_name{};
        std::unique_ptr<FiScreen> screen{};  ///< For a push, in place of the name.
    };

    /// A way to run the graphics device.
    struct sDisplay {
        void Trace(const char* lead) const;

        FiGraphicsDevice::Driver driver{};
        FiGraphicsDevice::DisplayMode mode{};  ///< In a window, the last full-screen mode.
        bool full_screen = false;
    };

    // Game.cpp
    bool StartDevices();
    bool StartInput();
    bool StartGraphics();
    bool StartSound();
    void StartDebugScreen();
    void StopDebugScreen();
    bool FailStartUp(const char* line, const FcString& class_name = {});

    // GameFrame.cpp
    bool IsFrameDue();
    /// Whether this frame runs inside another one, from a long load (FnSystem::ProgressTick).
    bool IsReentered() const { return m_running_frames > 1; }
    void DeliverInput();
    void RunScreens();
    void SendToScreens(FiScreen::FtEvent event);
    void CallScreens(FiScreen::FtEvent event);

    // GameScreens.cpp
    void ResolvePendingScreenOperations();
    bool CanRunNextScreenOperation() const;
    void RunScreenOperation(sScreenOperation operation);
    void DoPushScreen(const FcString& class_name);
    void DoPushScreen(std::unique_ptr<FiScreen> screen);
    void DoPopScreen();
    void DoOverlayScreen(const FcString& class_name);
    void DoRemoveLastOverlay();
    void DoRemoveOverlaysAfter(const FcString& class_name);
    void DoPopScreensTo(const FcString& class_name);
    void DropScreenOperations();
    void DeleteAllScreens();
    FcScreenOverlayManager* RequireOverlayManager() const;

    // GameGraphics.cpp
    static sDisplay RequestedDisplay();
    bool IsRunning(const sDisplay& display) const;
    std::optional<sDisplay> ChooseDisplay(const FcList<FiGraphicsDevice::Driver>& drivers,
                                          const sDisplay& requested) const;
    bool StartDisplay(const sDisplay& display);
    bool RestoreDisplay(const FcList<FiGraphicsDevice::Driver>& drivers);
    void RevertDisplaySettings() const;
    static void SetModeSettings(const FiGraphicsDevice::DisplayMode& mode);
    void SizeWindowToSettings();

    static FcString m_graphics_device;
    static FcString m_sound_device;
    static FcString m_input_device;
    static FcString m_cdaudio_device;
    static FcString m_movie_device;
    static bool m_disable_sound;
    static int32_t m_width;
    static int32_t m_height;
    static int32_t m_bit_depth;
    static FcString m_video_driver;

    bool m_initialised = false;
    bool m_suspended = true;
    bool m_networked = false;
    bool m_quit_requested = false;
    FcString m_start_up_failure;

    void* m_p_window = nullptr;
    std::function<void(int32_t, int32_t)> m_window_sizer;
    /// The window's size as the settings last gave it, which the host opened the window at; a size changed since
    /// is put in place, and a window resized by hand is otherwise left as it is.
    std::optional<std::pair<int32_t, int32_t>> m_window_size;
    std::optional<sDisplay> m_display;  ///< The last one that started.

    FcTimer m_frame_timer;
    float m_frame_period = 0;       ///< Seconds.
    uint32_t m_running_frames = 0;  ///< More than one while a load runs frames inside a frame.

    FcString m_session_name;
    FcString m_server_address;

    FcStack<std::unique_ptr<FiScreen>> m_screens;
    std::unique_ptr<FcDebugScreen> m_p_debug_screen;
    bool m_activate_pending = false;  ///< The top screen has yet to be activated.
    bool m_changing_screens = false;
    FcList<sScreenOperation> m_screen_operations;
};
