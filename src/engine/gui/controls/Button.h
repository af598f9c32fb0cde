#pragma once

#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"

/// Runs an action, a native function or a script function, when it is clicked or selected. A click is a press and a
/// release that are both on the button.
class FcButton : public FcWindow {
    ZELK_CLASS(FcButton, FcWindow)

public:
    using FtExecutionFunction = void (*)(void* argument);

    explicit FcButton(FcWindowManager* manager = nullptr);

    std::unique_ptr<FcObject> Clone() const override;

    using FcWindow::Set;
    bool Set(FcWindow* parent, FcRect<int> rect, FtExecutionFunction function, void* argument);
    bool Set(FcWindow* parent, FcRect<int> rect, const FcString& script_function);

    /// Either kind of action replaces the other. It may delete the button.
    void SetExecutionFunction(FtExecutionFunction function);
    void SetExecutionFunction(const FcString& script_function);
    void SetExecutionArgument(void* argument) { m_p_argument = argument; }

    bool OnControlFocusSelect() override;
    bool OnLeftMouseDown() override;
    /// False when the action ran.
    bool OnLeftMouseUp() override;

private:
    /// False when there is none.
    bool RunAction();

    bool m_script_action = false;
    FcString m_script_function;
    FtExecutionFunction m_p_function = nullptr;
    void* m_p_argument = nullptr;
};

/// Draws only the children.
class FcButtonAvatar : public FcWindowAvatar {
    ZELK_CLASS(FcButtonAvatar, FcWindowAvatar)

public:
    using FcWindowAvatar::FcWindowAvatar;
};
