#include "platform/host/GameHost.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

#include <SDL.h>

#include "engine/frame/app/Game.h"
#include "platform/LeakChecker.h"
#include "platform/host/StopSignals.h"

using namespace std::chrono_literals;

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;

/// The engine counts whole milliseconds, so its time would stand still at a thousand frames a second.
constexpr std::chrono::milliseconds kShortestFrame = 4ms;
constexpr float kHighestFrameRate = 1s / kShortestFrame;
/// How often a game that limits its own frame rate is offered a frame.
constexpr std::chrono::milliseconds kPollPeriod = 1ms;

/// What one sweep of the event queue amounts to. Dragging a window's edge brings many events a frame, and each
/// resize costs a new render target.
struct sWindowNews {
    bool closed = false;
    bool moved = false;
    std::optional<bool> focused;
};

/// Keys, buttons and sticks are dropped here, since the input device has seen them on their way into the queue.
sWindowNews ReadEvents() {
    sWindowNews news;
    for (SDL_Event event; SDL_PollEvent(&event);) {
        news.closed |= event.type == SDL_QUIT;
        if (event.type != SDL_WINDOWEVENT)
            continue;
        switch (event.window.event) {
            case SDL_WINDOWEVENT_CLOSE: news.closed = true; break;
            case SDL_WINDOWEVENT_MOVED:
            case SDL_WINDOWEVENT_SIZE_CHANGED: news.moved = true; break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: news.focused = true; break;
            case SDL_WINDOWEVENT_FOCUS_LOST: news.focused = false; break;
        }
    }
    return news;
}

/// With no display SDL falls back on a driver that shows nothing, which is of use only to whoever asked for it.
bool FellBackOnNoDisplay() {
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return (driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER");
}

}  // namespace

fcGameHost::~fcGameHost() {
    if (m_p_window)
        SDL_DestroyWindow(m_p_window);
    SDL_Quit();
}

bool fcGameHost::Run() {
    m_game.PreInitialise();
    if (!OpenWindow() || !StartGame())
        return false;
    RunFrames();
    m_game.Terminate();
    return true;
}

bool fcGameHost::OpenWindow() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return Fail(FcString::Formatted("Cannot open the display: %s", SDL_GetError()));
    if (FellBackOnNoDisplay())
        return Fail("There is no display to open a window on");

    // The graphics device takes the window to full screen, if the settings say so. Such a window covers the desktop
    // from the first: one that opened at the mode's size stays where it opened when no window manager moves it, and
    // shows a corner of the picture.
    const bool has_size = FcGame::Width() > 0 && FcGame::Height() > 0;
    int width = has_size ? FcGame::Width() : kDefaultWidth;
    int height = has_size ? FcGame::Height() : kDefaultHeight;
    Uint32 full_screen = 0;
    if (SDL_DisplayMode desktop{}; FcGame::FullScreen() && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
        width = desktop.w;
        height = desktop.h;
        full_screen = SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    m_p_window = SDL_CreateWindow(FcApp::DisplayName().CString(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | full_screen);
    if (!m_p_window)
        return Fail(FcString::Formatted("Cannot create a window: %s", SDL_GetError()));
    FKeepDriverForLeakChecker();
    SDL_SetWindowMinimumSize(m_p_window, kMinimumWidth, kMinimumHeight);
    m_game.SetWindowSizer([window = m_p_window](int32_t new_width, int32_t new_height) {
        SDL_SetWindowSize(window, std::max<int32_t>(new_width, kMinimumWidth),
                          std::max<int32_t>(new_height, kMinimumHeight));
    });
    return true;
}

bool fcGameHost::StartGame() {
    if (!m_game.Initialise(m_p_window))
        return Fail(m_game.StartUpFailure().IsEmpty() ? "The application failed to start" : m_game.StartUpFailure());
    // A game starts suspended, and not every desktop gives a new window the focus.
    m_game.OnRestore();
    return true;
}

void fcGameHost::RunFrames() {
    FnSystem::SetEventPump([this] { return PumpEvents(); });
    for (bool running = true; running;) {
        const auto start = std::chrono::steady_clock::now();
        running = FnSystem::Tick() == FnSystem::eTickResult::Continue;

        const float limit = m_game.FrameRateLimit();
        std::this_thread::sleep_until(start + (limit > 0 && limit <= kHighestFrameRate ? kPollPeriod : kShortestFrame));
    }
    FnSystem::SetEventPump(nullptr);
}

FnSystem::eTickResult fcGameHost::PumpEvents() {
    const sWindowNews news = ReadEvents();
    if (news.focused == true)
        m_game.OnRestore();
    else if (news.focused == false)
        m_game.OnSuspend();
    if (news.moved)
        m_game.OnMoveWindow();
    return news.closed || FStopSignalReceived() ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue;
}

bool fcGameHost::Fail(const FcString& problem) {
    m_problem = problem;
    return false;
}

#ifdef ZELK_SANITIZE
/// SDL's attempt to reach the desktop's message bus leaves a block behind when there is none.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif
