/*
 * Turns the mouse and the commands into calls on the focused window. Tick moves the focus and
 * sends the button's state before it updates the windows and plays the queued sound, while
 * commands arrive through OnMessage once EnableInputs has registered them. Both routes end in
 * Deliver, which picks a script function or a handler from two tables with the same index. Focus
 * changes go through SetFocus, whose callbacks may lead back into the manager, so windows are
 * looked up by identifier again after such calls.
 */
#include "engine/gui/windows/WindowManager.h"

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/graphics/renderer/GraphicsEngine.h"
#include "engine/gui/windows/Mouse.h"
#include "engine/gui/windows/PixelDrawing.h"
#include "engine/gui/windows/Window.h"
#include "engine/gui/windows/WindowAvatar.h"
#include "engine/gui/windows/WindowFrameAvatar.h"
#include "engine/gui/windows/WindowFrameSim.h"

ZELK_REGISTER(FcWindowManager);

namespace {

constexpr uint32_t kFrameRateLimit = 60;
constexpr uint32_t kNoFrameRateLimit = 0;

struct sCommand {
    const char* name = nullptr;
    FcWindowManager::eInputMessages message = {};
    uint32_t events = 0;
};

// The commands must be the first values of eInputMessages, without gaps: OnMessage compares a
// command's number with the size of this table and then casts it. Directions repeat while held;
// select and cancel act once for a press.
constexpr sCommand kCommands[] = {
    {"GUI.ControlFocusLeft", FcWindowManager::kControlFocusLeft, FcInputMapper::REPEAT},
    {"GUI.ControlFocusUp", FcWindowManager::kControlFocusUp, FcInputMapper::REPEAT},
    {"GUI.ControlFocusRight", FcWindowManager::kControlFocusRight, FcInputMapper::REPEAT},
    {"GUI.ControlFocusDown", FcWindowManager::kControlFocusDown, FcInputMapper::REPEAT},
    {"GUI.ControlFocusSelect", FcWindowManager::kControlFocusSelect, FcInputMapper::PRESSED},
    {"GUI.ControlFocusCancel", FcWindowManager::kControlFocusCancel, FcInputMapper::PRESSED},
};

/// Searches the windows of a class and of those derived from it.
FcWindow* FindParentlessWindow(const FcClass& window_class, const FcWindowManager* manager) {
    // Windows of other managers and windows with a parent are passed over.
    for (auto instance = window_class.InstanceIterator(); !instance.IsDone(); instance.Next()) {
        FcWindow* window = FCast<FcWindow>(instance.Value());
        if (window && window->WindowManager() == manager && !window->Parent())
            return window;
    }
    for (const FcClass* derived : window_class.DerivedClasses()) {
        if (FcWindow* window = FindParentlessWindow(*derived, manager))
            return window;
    }
    return nullptr;
}

}  // namespace

FcWindowManager::eInputMode FcWindowManager::m_input_mode = kControllerMode;
FcWindowManager::FtFrameRateLimiter FcWindowManager::m_p_frame_rate_limiter = nullptr;

// Indexed by eInputMessages, as is the table of handlers below, so the three orders must agree.
// Index 6, kLeftMouseDown, gives OnLeftMouseDownFunction here and OnLeftMouseDown there.
const std::array<FcWindowManager::FtOverrideAccessor, FcWindowManager::kNumInputMessages>
    FcWindowManager::m_override_accessors = {
        &FcWindow::ControlFocusLeftFunction,    &FcWindow::ControlFocusUpFunction,
        &FcWindow::ControlFocusRightFunction,   &FcWindow::ControlFocusDownFunction,
        &FcWindow::ControlFocusSelectFunction,  &FcWindow::ControlFocusCancelFunction,
        &FcWindow::OnLeftMouseDownFunction,     &FcWindow::OnLeftMouseUpFunction,
        &FcWindow::OnLeftMouseDownHeldFunction,
};

const std::array<FcWindowManager::FtMessageFunction, FcWindowManager::kNumInputMessages>
    FcWindowManager::m_message_funcs = {
        &FcWindow::OnControlFocusLeft, &FcWindow::OnControlFocusUp,     &FcWindow::OnControlFocusRight,
        &FcWindow::OnControlFocusDown, &FcWindow::OnControlFocusSelect, &FcWindow::OnControlFocusCancel,
        &FcWindow::OnLeftMouseDown,    &FcWindow::OnLeftMouseUp,        &FcWindow::OnLeftMouseDownHeld,
};

FcWindowManager::FcWindowManager() = default;

FcWindowManager::FcWindowManager(FiWindowAvatarFactory* factory, const FcString& default_font,
                                 const FcColour& default_colour)
    : m_p_avatar_factory(factory), m_default_colour(default_colour) {
    SetDefaultFont(default_font);
}

FcWindowManager::~FcWindowManager() {
    // The windows are deleted here, in the body, while the focus and the stack of active windows
    // still exist for ForgetWindow. The frames take their top windows with them; windows that
    // stand in no frame follow.
    OnDeactivate();
    m_frames.Clear();
    FcWindow::PlayQueuedSoundCue();
    DeleteParentlessWindows();
}

void FcWindowManager::DeleteParentlessWindows() {
    // Each round searches from the start, since deleting one window may remove others and upset an
    // iterator.
    while (FcWindow* window = FindParentlessWindow(*FcWindow::StaticClass(), this))
        delete window;
}

void FcWindowManager::OnActivate() {
    if (m_p_frame_rate_limiter)
        m_p_frame_rate_limiter(kFrameRateLimit);
    EnableInputs();
}

void FcWindowManager::OnDeactivate() {
    if (m_p_frame_rate_limiter)
        m_p_frame_rate_limiter(kNoFrameRateLimit);
    DisableInputs();
}

void FcWindowManager::EnableInputs() {
    // The flag makes a second call harmless, so the commands are registered once for each time
    // they are enabled.
    if (std::exchange(m_inputs_enabled, true))
        return;
    for (const sCommand& command : kCommands)
        FcInputMapper::Instance().Register(ID(), command.name, command.message, command.events);
}

void FcWindowManager::DisableInputs() {
    if (std::exchange(m_inputs_enabled, false))
        FcInputMapper::Instance().UnregisterRecipient(ID());
}

void FcWindowManager::Tick() {
    if (FcMouse* mouse = FcMouse::Instance()) {
        const FcPoint<int> cursor = mouse->Cursor().GetPoint();
        FollowPointer(cursor);
        DeliverButton(mouse->Pointer().Button1());
        // Stored after FollowPointer, which compares the cursor with the position of the previous
        // tick.
        m_last_pointer_position = cursor;
    }
    // The count and the top window are read anew in each round, so a frame added during an update
    // is reached too, and one whose top window has been deleted is skipped.
    for (uint32_t index = 0; index < NumFrames(); ++index) {
        if (FcWindow* top = Frame(index)->TopWindow())
            top->Update();
    }
    FcWindow::PlayQueuedSoundCue();
}

void FcWindowManager::FollowPointer(const FcPoint<int>& cursor) {
    // The first tick has no earlier position. It counts as a movement only in pointer mode, so
    // that a cursor at rest does not end controller mode at the start.
    const bool moved = m_last_pointer_position ? cursor != *m_last_pointer_position : m_input_mode == kPointerMode;
    if (!moved)
        return;

    FcWindow* hovered = WindowUnderCursor();
    SetInputMode(kPointerMode);
    // A locked focus stays even when the cursor leaves its window, and then the hovered window
    // does not get it either.
    if (const FcWindow* focus = Focus(); focus && focus != hovered && !focus->LockingFocus())
        CancelFocus();
    if (!Focus() && hovered && hovered->Active())
        SetFocus(hovered);
}

// The button goes to the window with the focus, which under a focus lock need not be the one below
// the cursor.
void FcWindowManager::DeliverButton(int32_t state) {
    FcWindow* focus = Focus();
    if (!focus || state == FcPointer::kUp)
        return;
    // Any state other than up, pressed or released counts as held. The call may delete the window,
    // so `focus` is not used after it.
    Deliver(*focus, state == FcPointer::kPressed    ? kLeftMouseDown
                    : state == FcPointer::kReleased ? kLeftMouseUp
                                                    : kLeftMouseDownHeld);
    SetInputMode(kPointerMode);
}

void FcWindowManager::OnMessage(FcPtr<FmBase> message) {
    const FmInputButton* button = FCast<FmInputButton>(message);
    // Messages that are no button go to the base class; a button whose number lies beyond the
    // commands is dropped.
    if (!button)
        Super::OnMessage(std::move(message));
    else if (button->Command() < std::size(kCommands))
        OnCommand(static_cast<eInputMessages>(button->Command()));
}

void FcWindowManager::OnCommand(eInputMessages command) {
    SetInputMode(kControllerMode);
    // Without a focus, cancel goes to the manager's own function, up and down start at the first
    // control focus, and left, right and select do nothing.
    if (FcWindow* focus = Focus()) {
        const bool is_direction = command != kControlFocusSelect && command != kControlFocusCancel;
        FcWindow::QueueSound(is_direction ? FcWindow::kSoundMove : FcWindow::kSoundAccept);
        Deliver(*focus, command);
    } else if (command == kControlFocusCancel) {
        CallControlFocusCancelFunction();
    } else if (command == kControlFocusUp || command == kControlFocusDown) {
        SetFocus(FirstControlFocus());
        FcWindow::QueueSound(FcWindow::kSoundMove);
    }
}

const FcString& FcWindowManager::InputMessageOverrideFunction(const FcWindow* window, eInputMessages message) {
    return (window->*m_override_accessors[message])();
}

bool FcWindowManager::Deliver(FcWindow& window, eInputMessages message) {
    // A copy, since the function may delete the window that holds its name.
    const FcString function = InputMessageOverrideFunction(&window, message);
    // A script function replaces the handler altogether: the handler is not called as well.
    if (function.IsEmpty())
        return (window.*m_message_funcs[message])();
    return FcScriptEngine::Instance().CallFunction(function);
}

void FcWindowManager::CallControlFocusCancelFunction() {
    if (m_cancel_function.IsEmpty())
        FcWindow::QueueSound(FcWindow::kSoundRefuse);
    else
        FcScriptEngine::Instance().CallFunction(FcString(m_cancel_function));
}

void FcWindowManager::SetInputMode(eInputMode mode) {
    // The new mode is stored before the update, which reads it and acts only in pointer mode.
    // Setting the same mode again does nothing.
    if (std::exchange(m_input_mode, mode) != mode)
        UpdateFocusedWindow();
}

void FcWindowManager::Render() {
    FPrepareForPixelDrawing(FcGraphicsEngine::Instance());
    // Frames are drawn in index order, each background before the windows that stand on it.
    for (const std::unique_ptr<FcWindowFrameSim>& frame : m_frames) {
        frame->WindowFrameAvatar()->Draw();
        FcWindow* top = frame->TopWindow();
        if (FcWindowAvatar* avatar = top ? top->Avatar() : nullptr)
            avatar->Draw();
    }
}

FcWindowFrameSim* FcWindowManager::CreateWindowFrame(const FcRect<int>& rect) {
    // The constructor has already made the top window active by the time the frame joins m_frames.
    // The window was made with it, so it needs no null check below.
    FcWindowFrameSim* frame = m_frames.Add(std::make_unique<FcWindowFrameSim>(this, rect)).get();
    if (FcWindowAvatar* avatar = frame->TopWindow()->Avatar())
        avatar->SetVisibleRect(rect);
    return frame;
}

FcWindowFrameSim* FcWindowManager::Frame(uint32_t index) const {
    return index < NumFrames() ? m_frames[index].get() : nullptr;
}

void FcWindowManager::DeleteWindow(uint32_t window) {
    // An unknown identifier gives null, and deleting null does nothing.
    delete FFind<FcWindow>(window);
}

void FcWindowManager::SetDefaultFont(const FcString& request) {
    // Loads into a fresh object, because a failed Load keeps what its object had. A request that
    // gives no font thus leaves the default at 0 instead of keeping the old one.
    FcWindowFont font;
    font.Load(request);
    m_default_font = font;
}

FcWindow* FcWindowManager::Focus() const {
    return FFind<FcWindow>(m_focus);
}

void FcWindowManager::SetFocus(FcWindow* window) {
    // Only the identifier is kept across OnLostFocus, which may delete the new window. The lookup
    // below then gives null and OnGainedFocus is not called.
    const uint32_t new_focus = FcWindow::IDOf(window);
    if (FcWindow* old_focus = Focus()) {
        // While the flag is set, UpdateFocusedWindow does nothing. The earlier value is put back
        // rather than false, so that a SetFocus made from inside OnLostFocus does not clear it for
        // the outer call.
        const bool was_moving = std::exchange(m_moving_focus, true);
        old_focus->OnLostFocus();
        m_moving_focus = was_moving;
    }
    // Set last, so the outer call's window replaces one chosen during OnLostFocus.
    m_focus = new_focus;
    if (FcWindow* focus = Focus())
        focus->OnGainedFocus();
}

void FcWindowManager::CancelFocusLock() {
    if (FcWindow* focus = Focus())
        focus->UnlockFocus();
}

void FcWindowManager::UpdateFocusedWindow() {
    // A window unlocks as it loses the focus. Its successor is settled by then, and one more would stay highlighted.
    if (m_input_mode != kPointerMode || m_moving_focus)
        return;
    const FcWindow* focus = Focus();
    FcWindow* hovered = WindowUnderCursor();
    // With nothing under the cursor, `hovered` is null and an unlocked focus is dropped.
    if (hovered != focus && !(focus && focus->LockingFocus()))
        SetFocus(hovered);
}

FcWindow* FcWindowManager::WindowUnderCursor() const {
    FcMouse* mouse = FcMouse::Instance();
    FcWindow* top = Frame(0) ? Frame(0)->TopWindow() : nullptr;
    return mouse && top ? top->GetWindowContaining(mouse->Cursor().GetPoint()) : nullptr;
}

void FcWindowManager::SetFirstControlFocus(FcWindow* window) {
    // In pointer mode the window is only remembered, until an up or down command finds no focus.
    m_first_control_focus = FcWindow::IDOf(window);
    if (m_input_mode == kControllerMode) {
        SetFocus(window);
        FcWindow::QueueSound(FcWindow::kSoundFirstFocus);
    }
}

FcWindow* FcWindowManager::FirstControlFocus() const {
    return FFind<FcWindow>(m_first_control_focus);
}

FcWindow* FcWindowManager::ActiveWindow() const {
    // Null both for an empty stack and for a top entry whose window no longer exists.
    return m_active_windows.IsEmpty() ? nullptr : FFind<FcWindow>(m_active_windows.Top());
}

void FcWindowManager::SetActiveWindow(FcWindow* window) {
    // A window may be on the stack more than once. CancelActiveWindow takes off one entry,
    // ForgetWindow all of that window's.
    m_active_windows.Push(FcWindow::IDOf(window));
}

void FcWindowManager::CancelActiveWindow() {
    if (!m_active_windows.IsEmpty())
        m_active_windows.Pop();
}

void FcWindowManager::ForgetWindow(const FcWindow& window) {
    // A focused descendant loses the focus too, and gets its OnLostFocus while it can still be
    // found. The first control focus needs no clearing, since its lookup gives null once the
    // window is deleted.
    if (const FcWindow* focus = Focus(); focus && focus->IsWithin(&window))
        CancelFocus();
    m_active_windows.RemoveIf([&](uint32_t active) { return active == window.ID(); });
}
