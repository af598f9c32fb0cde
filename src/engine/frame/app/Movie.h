#pragma once

#include <optional>

#include "engine/frame/screens/Screen.h"

/// The way for game code to show a full-screen movie.
class FcMovie : public FcObject {
    ZELK_CLASS(FcMovie, FcObject)

public:
    /// Pushes a cMovieScreen; does nothing without a movie device. The option is the device's to interpret.
    static void Play(const FcString& request, bool option);
};

/// Shows a movie until it ends or the player skips it with "Game.MovieSkip", and then pops itself. Meanwhile the
/// scripts, game time and sound stand still. A movie named "pop" takes the screen below with it.
class cMovieScreen : public FiScreen {
    ZELK_CLASS(cMovieScreen, FiScreen)

public:
    explicit cMovieScreen(const FcString& request = {}, bool option = false);
    ~cMovieScreen() override;

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    void Tick() override {}
    void Render() override;

private:
    std::optional<float> m_saved_frame_rate_limit;  ///< The game's own, while this screen is active.
    FcString m_request;
    bool m_option = false;
};
