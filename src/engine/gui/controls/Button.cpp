/*
 * Turns a completed click or a select command into one call of the button's action. A press takes
 * the focus lock and a release gives it up; the action runs only if the lock was held and the
 * cursor is over the button. The action may delete the button, so no member may be touched once
 * RunAction has made its call.
 */
#include "engine/gui/controls/Button.h"

#include "engine/frame/script/ScriptEngine.h"

ZELK_REGISTER(FcButton);
ZELK_REGISTER(FcButtonAvatar);

FcButton::FcButton(FcWindowManager* manager) : FcWindow(manager) {
    SetAcceptFocus(true);
    SetBeepOnGainFocus(true);
}

std::unique_ptr<FcObject> FcButton::Clone() const {
    return std::make_unique<FcButton>(*this);
}

bool FcButton::Set(FcWindow* parent, FcRect<int> rect, FtExecutionFunction function, void* argument) {
    // When the window cannot be set up, the earlier action stays in force.
    if (!Set(parent, rect))
        return false;
    SetExecutionFunction(function);
    SetExecutionArgument(argument);
    return true;
}

bool FcButton::Set(FcWindow* parent, FcRect<int> rect, const FcString& script_function) {
    if (!Set(parent, rect))
        return false;
    SetExecutionFunction(script_function);
    return true;
}

// Leaves m_p_argument as it was, so a caller that changes the function sets the matching argument
// too.
void FcButton::SetExecutionFunction(FtExecutionFunction function) {
    m_script_action = false;
    m_script_function.MakeEmpty();
    m_p_function = function;
}

void FcButton::SetExecutionFunction(const FcString& script_function) {
    m_script_action = true;
    m_script_function = script_function;
    m_p_argument = nullptr;
}

bool FcButton::OnControlFocusSelect() {
    QueueSound(kSoundAccept);
    RunAction();
    return true;
}

bool FcButton::OnLeftMouseDown() {
    SetLockingFocus(true);
    return true;
}

bool FcButton::OnLeftMouseUp() {
    if (!LockingFocus())
        return true;
    SetLockingFocus(false);
    if (HitUnderCursor().window != this)
        return true;
    // The unlocking and the sound both come before the action, since the button may be gone after
    // it.
    QueueSound(kSoundAccept);
    return !RunAction();
}

bool FcButton::RunAction() {
    // The name is copied, since the function may delete the button.
    if (m_script_action)
        FcScriptEngine::Instance().CallFunction(FcString(m_script_function));
    else if (m_p_function)
        m_p_function(m_p_argument);
    else
        return false;
    return true;
}
