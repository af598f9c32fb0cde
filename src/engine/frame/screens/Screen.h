#pragma once

#include <cstdint>
#include <memory>

#include "engine/utils/object/Object.h"

class FcGame;

/// One state of the presentation: a menu, the flight view, a movie. The game keeps screens on a stack and runs the
/// top one. A screen is activated before its first frame and again whenever it is uncovered, and deactivated when it
/// is covered or popped. OnActivate may be repeated without an OnDeactivate in between.
class FiScreen : public FcObject {
    ZELK_CLASS(FiScreen, FcObject)

public:
    using FtEvent = void (FiScreen::*)();

    /// Marks a screen as being in a call until the end of the scope. A long call may run whole frames (see
    /// FnSystem::ProgressTick), and those frames must not delete the screen under it.
    class cCallScope {
    public:
        /// The screen may be null.
        explicit cCallScope(const FiScreen* screen);
        ~cCallScope();
        cCallScope(const cCallScope&) = delete;
        cCallScope& operator=(const cCallScope&) = delete;

    private:
        uint32_t m_screen_id = 0;
    };

    /// Null, with an error signalled, unless the name is that of a registered screen class. Loads no module.
    static std::unique_ptr<FiScreen> CreateScreenInstance(const FcString& class_name);

    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
    /// The application has lost the focus, or regained it. A screen does nothing then unless it says otherwise.
    virtual void OnSuspend() {}
    virtual void OnResume() {}
    /// Once a frame, before Render; nothing unless the screen says otherwise.
    virtual void Tick() {}
    virtual void Render() = 0;

    /// The screen that the player sees in front: this one, or its top overlay.
    virtual const FiScreen* TopmostScreen() const { return this; }

    /// Calls one of the operations above inside a cCallScope.
    void Call(FtEvent event);
    bool IsInCall() const { return m_running_calls > 0; }

    bool HasClassName(const FcString& class_name) const { return class_name == ClassName(); }

protected:
    FiScreen() = default;
    FiScreen(const FiScreen& other) : FcObject(other) {}
    FiScreen& operator=(const FiScreen& other);

    /// Null when the application is no game.
    static FcGame* Game();

private:
    mutable uint32_t m_running_calls = 0;
};
