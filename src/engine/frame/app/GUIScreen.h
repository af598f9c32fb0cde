#pragma once

#include <memory>

#include "engine/frame/screens/Screen.h"

class FcWindow;
class FcWindowFrameSim;
class FcWindowManager;
class FiWindowAvatarFactory;

/// The base of every screen that is made of windows. While it is active it has a display: a window manager with one
/// frame that covers the viewport. A subclass fills that frame's TopWindow in Initialise. Deactivation deletes every
/// window, and the next activation builds them anew.
///
/// The look comes from the avatar factory named by `GUIAvatarFactory` in the "Game" section of the configuration.
class FcGUIScreen : public FiScreen {
    ZELK_CLASS(FcGUIScreen, FiScreen)

public:
    FcGUIScreen();
    ~FcGUIScreen() override;

    /// The game's topmost screen, when that is a GUI screen; otherwise null.
    static FcGUIScreen* CurrentScreen();

    /// All null while there is no display.
    FcWindowManager* WindowManager() const { return m_p_window_manager.get(); }
    FcWindowFrameSim* WindowFrame() const { return m_p_window_frame; }
    FcWindow* TopWindow() const;

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override { SuspendDisplay(); }
    void OnResume() override { ResumeDisplay(); }
    void Tick() override;
    void Render() override;

protected:
    /// A subclass that registers an input command with this index hears of it through IsCloseRequested.
    static constexpr uint32_t kCloseCommand = 0;

    /// Builds the windows, once for each display. It is called even when no display could be made.
    virtual bool Initialise() { return true; }

    /// Whether the close command has been pressed since the activation.
    bool IsCloseRequested() const { return m_close_requested; }

    void InitialiseDisplay();
    void TerminateDisplay();
    void SuspendDisplay() {}
    void ResumeDisplay();
    void TickDisplay() {}

private:
    bool m_close_requested = false;
    bool m_initialised = false;
    std::unique_ptr<FiWindowAvatarFactory> m_p_avatar_factory;
    std::unique_ptr<FcWindowManager> m_p_window_manager;
    FcWindowFrameSim* m_p_window_frame = nullptr;
};
