#pragma once

#include "engine/utils/native/System.h"
#include "engine/utils/text/String.h"

class FcGame;
struct SDL_Window;

/// Gives a game its window and runs it there: passes on what happens to the window, and paces the frames.
class fcGameHost {
public:
    explicit fcGameHost(FcGame& game) : m_game(game) {}
    ~fcGameHost();
    fcGameHost(const fcGameHost&) = delete;
    fcGameHost& operator=(const fcGameHost&) = delete;

    /// Runs the game from its start-up until it quits or is told to. False when it could not start.
    bool Run();
    /// Why Run gave false.
    const FcString& Problem() const { return m_problem; }

private:
    bool OpenWindow();
    bool StartGame();
    void RunFrames();
    FnSystem::eTickResult PumpEvents();
    bool Fail(const FcString& problem);

    FcGame& m_game;
    SDL_Window* m_p_window = nullptr;
    FcString m_problem;
};
