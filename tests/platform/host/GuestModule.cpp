// Applications for `loader` to run. They report on standard output.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>

#include <SDL.h>

#include "engine/frame/app/Game.h"
#include "engine/frame/app/MainApp.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/native/System.h"

/// Counts its runs in a setting, which is also its exit status, and lists its arguments.
class RunCounter : public FcMainApp {
    ZELK_CLASS(RunCounter, FcMainApp)

public:
    int Main(uint32_t count, FcArray<FcString> arguments) override {
        for (uint32_t i = 1; i < count; ++i)
            std::printf("<%s>", arguments[i].CString());
        std::printf(" %s", CommandLine().CString());
        ++m_runs;
        FcConfig::Instance().Save();
        return m_runs;
    }

private:
    static inline int32_t m_runs = 0;
};

/// Interrupts itself, and runs until it hears of that.
class Daemon : public FcMainApp {
    ZELK_CLASS(Daemon, FcMainApp)

public:
    ~Daemon() override { std::printf("destroyed"); }

    int Main(uint32_t /*count*/, FcArray<FcString> /*arguments*/) override {
        while (FnSystem::Tick() == FnSystem::eTickResult::Continue)
            std::raise(SIGINT);
        return 0;
    }
};

/// A game without devices that names the host's calls. It plays the desktop's part too: its first frame loses the
/// focus, its second is dragged about and regains the focus, and its third is closed or, with "signal" on the
/// command line, terminated.
class Tenant : public FcGame {
    ZELK_CLASS(Tenant, FcGame)

public:
    ~Tenant() override { Say("destroyed"); }

    void PreInitialise() override { Say("PreInitialise"); }
    void OnSuspend() override { Say("OnSuspend"); }
    void OnRestore() override { Say("OnRestore"); }
    void OnMoveWindow() override { Say("OnMoveWindow"); }
    void Terminate() override { Say("Terminate"); }

    bool Initialise(void* window) override {
        Say(SDL_GetWindowTitle(static_cast<SDL_Window*>(window)));
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_WINDOWEVENT);
        return true;
    }

    void Tick() override {
        Say("Tick");
        ++m_frames;
        if (m_frames == 1)
            Post({SDL_WINDOWEVENT_FOCUS_LOST});
        else if (m_frames == 2)
            Post({SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_MOVED, SDL_WINDOWEVENT_FOCUS_GAINED,
                  SDL_WINDOWEVENT_SIZE_CHANGED});
        else if (CommandLine().Contains("signal"))
            std::raise(SIGTERM);
        else
            Post({SDL_WINDOWEVENT_CLOSE});
    }

private:
    static void Say(const char* word) { std::printf("%s ", word); }

    static void Post(std::initializer_list<SDL_WindowEventID> kinds) {
        for (const SDL_WindowEventID kind : kinds) {
            SDL_Event event{};
            event.type = SDL_WINDOWEVENT;
            event.window.event = kind;
            SDL_PushEvent(&event);
        }
    }

    int m_frames = 0;
};

/// A game whose frames cost nothing, with the frame-rate limit of its setting. It reports how many it was offered a
/// second, and what share of that time the processor worked.
class Idler : public FcGame {
    ZELK_CLASS(Idler, FcGame)

public:
    bool Initialise(void* /*window*/) override {
        SetFrameRateLimit(m_limit);
        return true;
    }

    void Tick() override {
        if (m_frames++ == 0) {
            m_start = std::chrono::steady_clock::now();
            m_processor_start = std::clock();
        } else if (m_frames > kFrames) {
            RequestQuit();
        }
    }

    void Terminate() override {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
        const double worked = static_cast<double>(std::clock() - m_processor_start) / CLOCKS_PER_SEC;
        std::printf("%f %f", kFrames / seconds, worked / seconds);
    }

private:
    static constexpr int kFrames = 100;
    static inline float m_limit = 0;

    int m_frames = 0;
    std::chrono::steady_clock::time_point m_start;
    std::clock_t m_processor_start = 0;
};

ZELK_REGISTER(Idler, StaticProperty("limit", &m_limit));
ZELK_REGISTER(RunCounter, StaticProperty("runs", &m_runs));
ZELK_REGISTER(Daemon);
ZELK_REGISTER(Tenant);
