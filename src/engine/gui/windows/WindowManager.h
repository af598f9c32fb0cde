#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/gui/windows/WindowFont.h"
#include "engine/utils/containers/Stack.h"
#include "engine/utils/maths/Colour.h"
#include "engine/utils/maths/Rect.h"
#include "engine/utils/object/Object.h"

class FcWindow;
class FcWindowFrameSim;
class FiWindowAvatarFactory;

/// Runs one GUI. It owns the frames that the windows stand in, knows which window has the focus, turns the mouse and
/// the six "GUI." commands into events for that window, and updates and draws them all.
///
/// In pointer mode the focus follows the cursor; in controller mode only the commands move it. Whichever the player
/// used last decides the mode, for all managers.
class FcWindowManager : public FcObject {
    ZELK_CLASS(FcWindowManager, FcObject)

public:
    enum eInputMode : int32_t { kPointerMode, kControllerMode };

    /// A window's events. The first six are the indexes of the commands as well.
    enum eInputMessages : uint32_t {
        kControlFocusLeft,
        kControlFocusUp,
        kControlFocusRight,
        kControlFocusDown,
        kControlFocusSelect,
        kControlFocusCancel,
        kLeftMouseDown,
        kLeftMouseUp,
        kLeftMouseDownHeld,
        kNumInputMessages,
    };

    /// Takes the frames a second that a GUI wants, or 0 for no limit.
    using FtFrameRateLimiter = void (*)(uint32_t limit);

    FcWindowManager();
    /// The factory is not owned, and must outlive the manager.
    FcWindowManager(FiWindowAvatarFactory* factory, const FcString& default_font,
                    const FcColour& default_colour = FcColour::Red());
    FcWindowManager(const FcWindowManager&) = delete;
    FcWindowManager& operator=(const FcWindowManager&) = delete;
    /// Deletes every window of this manager, in a frame or not.
    ~FcWindowManager() override;

    /// How the game, which lies above, is reached on activation and deactivation. It is to apply the limit only
    /// while it runs in a window. Null while there is no game.
    static void SetFrameRateLimiter(FtFrameRateLimiter limiter) { m_p_frame_rate_limiter = limiter; }

    void OnActivate();
    void OnDeactivate();
    /// These two concern the commands, not the mouse.
    void EnableInputs();
    void DisableInputs();

    /// Once a frame, after FcMouse::Tick.
    void Tick();
    /// Leaves the graphics engine set up for drawing in pixels.
    void Render();
    void OnMessage(FcPtr<FmBase> message) override;

    /// The frame's top window becomes the active window. Only the first frame takes the mouse.
    FcWindowFrameSim* CreateWindowFrame(const FcRect<int>& rect);
    /// Null for an index out of range.
    FcWindowFrameSim* Frame(uint32_t index) const;
    uint32_t NumFrames() const { return m_frames.Count(); }
    /// Does nothing unless the identifier names a window.
    static void DeleteWindow(uint32_t window);

    FiWindowAvatarFactory* AvatarFactory() const { return m_p_avatar_factory; }
    /// For the windows made from now on.
    void SetDefaultFont(const FcString& request);
    /// An object identifier, or 0.
    uint32_t DefaultFont() const { return m_default_font.ID(); }
    const FcString& DefaultFontRequest() const { return m_default_font.Request(); }
    const FcColour& DefaultColour() const { return m_default_colour; }
    void SetDefaultColour(const FcColour& colour) { m_default_colour = colour; }

    // The focus.

    FcWindow* Focus() const;
    void SetFocus(FcWindow* window);
    void CancelFocus() { SetFocus(nullptr); }
    void CancelFocusLock();
    /// In pointer mode, gives the focus to whatever is under the cursor, unless it is locked.
    void UpdateFocusedWindow();

    /// Where the commands start when nothing has the focus. In controller mode it gets the focus at once.
    void SetFirstControlFocus(FcWindow* window);
    FcWindow* FirstControlFocus() const;

    /// Names the script function for a cancel that no window takes.
    void SetControlFocusCancelFunction(const FcString& name) { m_cancel_function = name; }
    void CallControlFocusCancelFunction();

    // The active windows form a stack. A moving pointer gives the focus only to windows within the top one.

    FcWindow* ActiveWindow() const;
    void SetActiveWindow(FcWindow* window);
    void CancelActiveWindow();
    /// For a window that is going: drops the focus if it lies within, and takes the window off the stack.
    void ForgetWindow(const FcWindow& window);

    static const FcString& InputMessageOverrideFunction(const FcWindow* window, eInputMessages message);
    /// Calls the window's script function for the event, or else its handler. Either may delete any window.
    static bool Deliver(FcWindow& window, eInputMessages message);

    static eInputMode m_input_mode;

protected:
    void SetInputMode(eInputMode mode);

private:
    using FtOverrideAccessor = const FcString& (FcWindow::*)() const;
    using FtMessageFunction = bool (FcWindow::*)();

    FcWindow* WindowUnderCursor() const;
    void FollowPointer(const FcPoint<int>& cursor);
    void DeliverButton(int32_t state);
    void OnCommand(eInputMessages command);
    void DeleteParentlessWindows();

    static const std::array<FtOverrideAccessor, kNumInputMessages> m_override_accessors;
    static const std::array<FtMessageFunction, kNumInputMessages> m_message_funcs;
    static FtFrameRateLimiter m_p_frame_rate_limiter;

    FiWindowAvatarFactory* m_p_avatar_factory = nullptr;
    FcArray<std::unique_ptr<FcWindowFrameSim>> m_frames;
    FcWindowFont m_default_font;
    FcColour m_default_colour = FcColour::Red();
    FcString m_cancel_function;
    std::optional<FcPoint<int>> m_last_pointer_position;
    bool m_inputs_enabled = false;
    bool m_moving_focus = false;  ///< Inside SetFocus.

    // Windows are held by identifier, since scripts delete them at will.
    FcStack<uint32_t> m_active_windows;
    uint32_t m_focus = 0;
    uint32_t m_first_control_focus = 0;
};
