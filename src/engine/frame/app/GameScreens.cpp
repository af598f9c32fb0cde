#include "engine/frame/app/Game.h"
#include "engine/frame/input/InputMapper.h"
#include "engine/frame/screens/Errors.h"
#include "engine/frame/screens/ScreenOverlayManager.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/native/Time.h"

namespace {

const char* NameOf(const FiScreen* screen) {
    return screen ? screen->ClassName() : "null";
}

void TraceTransition(const char* from, const char* to) {
    FDebugTraceEngine(kTraceScreens, "Attempting transition from screen \"%s\" to screen \"%s\"\n", from, to);
}

void TraceTransitionDone() {
    FDebugTraceEngine(kTraceScreens, "Screen transition successful\n");
}

/// The first of the screens that has exactly that class, or null.
const FiScreen* FindByClassName(const FcList<std::unique_ptr<FiScreen>>& screens, const FcString& class_name) {
    const auto found =
        std::ranges::find_if(screens, [&](const auto& screen) { return screen->HasClassName(class_name); });
    return found == screens.end() ? nullptr : found->get();
}

bool IsInCall(const FiScreen* screen) {
    return screen && screen->IsInCall();
}

/// Whether, going down from `top`, a screen that is in a call comes before one of the named class.
template <typename Iterator>
bool IsAnyInCallAbove(Iterator top, Iterator end, const FcString& class_name) {
    for (; top != end && !(*top)->HasClassName(class_name); ++top) {
        if ((*top)->IsInCall())
            return true;
    }
    return false;
}

}  // namespace

FcGame* FiScreen::Game() {
    return FcGame::Instance();
}

void FcGame::PushScreen(const FcString& class_name) {
    m_screen_operations.AddTail({eScreenOperation::Push, class_name});
}

void FcGame::PushScreen(std::unique_ptr<FiScreen> screen) {
    m_screen_operations.AddTail({eScreenOperation::Push, {}, std::move(screen)});
}

void FcGame::PopScreen() {
    m_screen_operations.AddTail({eScreenOperation::Pop});
}

void FcGame::SetScreen(const FcString& class_name) {
    m_screen_operations.AddTail({eScreenOperation::Set, class_name});
}

void FcGame::PopScreensTo(const FcString& class_name) {
    m_screen_operations.AddTail({eScreenOperation::PopTo, class_name});
}

void FcGame::AddOverlayScreen(const FcString& class_name) {
    m_screen_operations.AddTail({eScreenOperation::AddOverlay, class_name});
}

void FcGame::RemoveLastOverlay() {
    m_screen_operations.AddTail({eScreenOperation::RemoveLastOverlay});
}

void FcGame::RemoveOverlaysAfter(const FcString& class_name) {
    m_screen_operations.AddTail({eScreenOperation::RemoveOverlaysAfter, class_name});
}

void FcGame::ClearAllScreens() {
    DropScreenOperations();
    for (uint32_t i = 0; i < m_screens.Count(); ++i)
        PopScreen();
}

void FcGame::UnregisterInput(const FcString& class_name) {
    const FiScreen* screen = FindByClassName(m_screens, class_name);
    if (const auto* manager = FCast<FcScreenOverlayManager>(CurrentScreen()); manager && !screen)
        screen = FindByClassName(manager->Overlays(), class_name);
    if (screen)
        FcInputMapper::Instance().UnregisterRecipient(screen->ID());
}

void FcGame::ResolvePendingScreenOperations() {
    // A frame that runs inside one request leaves the later ones alone, so that they keep their order. Frames run
    // inside other frames never get here.
    if (m_changing_screens || !CanRunNextScreenOperation())
        return;

    // Building a screen can take long, and that is no time of the application's.
    FnTimeWin32::AppTimerStop();
    m_changing_screens = true;
    while (CanRunNextScreenOperation())
        RunScreenOperation(m_screen_operations.RemoveHead());
    m_changing_screens = false;
    FnTimeWin32::AppTimerStart();
}

/// A request waits for as long as it would delete a screen that is in a call. Frames inside frames never ask, but a
/// load may also run frames while the host suspends or restores the game.
bool FcGame::CanRunNextScreenOperation() const {
    if (m_screen_operations.IsEmpty())
        return false;
    const sScreenOperation& next = m_screen_operations.Head();
    const auto* manager = FCast<FcScreenOverlayManager>(CurrentScreen());
    switch (next.code) {
        case eScreenOperation::Push:
        case eScreenOperation::AddOverlay: return true;
        case eScreenOperation::Pop:
        case eScreenOperation::Set: return !IsInCall(CurrentScreen());
        case eScreenOperation::PopTo: return !IsAnyInCallAbove(m_screens.begin(), m_screens.end(), next.class_name);
        case eScreenOperation::RemoveLastOverlay: return !manager || !IsInCall(manager->Top());
        case eScreenOperation::RemoveOverlaysAfter:
            return !manager ||
                   !IsAnyInCallAbove(manager->Overlays().rbegin(), manager->Overlays().rend(), next.class_name);
    }
    return true;
}

void FcGame::RunScreenOperation(sScreenOperation operation) {
    switch (operation.code) {
        case eScreenOperation::Push:
            if (operation.screen)
                DoPushScreen(std::move(operation.screen));
            else
                DoPushScreen(operation.class_name);
            break;
        case eScreenOperation::Set:
            if (CurrentScreen())
                DoPopScreen();
            DoPushScreen(operation.class_name);
            break;
        case eScreenOperation::Pop: DoPopScreen(); break;
        case eScreenOperation::PopTo: DoPopScreensTo(operation.class_name); break;
        case eScreenOperation::AddOverlay: DoOverlayScreen(operation.class_name); break;
        case eScreenOperation::RemoveLastOverlay: DoRemoveLastOverlay(); break;
        case eScreenOperation::RemoveOverlaysAfter: DoRemoveOverlaysAfter(operation.class_name); break;
    }
}

void FcGame::DoPushScreen(const FcString& class_name) {
    TraceTransition(NameOf(CurrentScreen()), class_name.CString());
    if (std::unique_ptr<FiScreen> screen = FiScreen::CreateScreenInstance(class_name))
        DoPushScreen(std::move(screen));
}

void FcGame::DoPushScreen(std::unique_ptr<FiScreen> screen) {
    if (CurrentScreen() && !m_activate_pending)
        CurrentScreen()->Call(&FiScreen::OnDeactivate);
    m_screens.Push(std::move(screen));
    m_activate_pending = true;
    TraceTransitionDone();
}

void FcGame::DoPopScreen() {
    if (m_screens.IsEmpty()) {
        FDebugSignalError(FrameError::kInvalidState);
        return;
    }
    const auto below = std::next(m_screens.begin());
    TraceTransition(NameOf(CurrentScreen()), NameOf(below == m_screens.end() ? nullptr : below->get()));
    if (!m_activate_pending)
        CurrentScreen()->Call(&FiScreen::OnDeactivate);

    // The stack is in order again before the destructor runs, which may look at it.
    std::unique_ptr<FiScreen> popped = m_screens.Pop();
    m_activate_pending = !m_screens.IsEmpty();
    popped.reset();
    TraceTransitionDone();
}

void FcGame::DoPopScreensTo(const FcString& class_name) {
    while (CurrentScreen() && !CurrentScreen()->HasClassName(class_name))
        DoPopScreen();
}

/// Null, with an error signalled, when the top screen cannot have overlays.
FcScreenOverlayManager* FcGame::RequireOverlayManager() const {
    auto* manager = FCast<FcScreenOverlayManager>(CurrentScreen());
    if (!manager)
        FDebugSignalError(FrameError::kInvalidState);
    return manager;
}

void FcGame::DoOverlayScreen(const FcString& class_name) {
    FcScreenOverlayManager* manager = RequireOverlayManager();
    if (!manager)
        return;
    if (std::unique_ptr<FiScreen> overlay = FiScreen::CreateScreenInstance(class_name)) {
        manager->Push(std::move(overlay));
        // The manager's own Tick activates the new overlay.
        m_activate_pending = false;
    }
}

void FcGame::DoRemoveLastOverlay() {
    if (FcScreenOverlayManager* manager = RequireOverlayManager()) {
        manager->Pop();
        m_activate_pending = true;
    }
}

void FcGame::DoRemoveOverlaysAfter(const FcString& class_name) {
    if (FcScreenOverlayManager* manager = RequireOverlayManager()) {
        manager->PopTo(class_name);
        m_activate_pending = true;
    }
}

/// One at a time, since the destructor of a screen that was waiting to be pushed may make requests of its own.
void FcGame::DropScreenOperations() {
    while (!m_screen_operations.IsEmpty())
        m_screen_operations.RemoveHead();
}

void FcGame::DeleteAllScreens() {
    m_changing_screens = true;
    while (CurrentScreen())
        DoPopScreen();
    DropScreenOperations();
    m_changing_screens = false;
}
