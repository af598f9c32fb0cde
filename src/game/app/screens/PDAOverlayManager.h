#pragma once

#include <memory>

#include "engine/graphics/font/Font.h"
#include "engine/utils/maths/Colour.h"
#include "game/app/screens/GUIOverlayManager.h"

class icGUIMovie;
class icMovie;

/// The PDA, the in-game menu device. Its pages sit between the shady bars as in every menu; behind them it shows
/// a movie, either one that the scripts set or its own rotating character interviews, shaded at its edges, and over
/// the whole display a wash, a grid, a sweeping band and now and then a flash of scan lines. It prints the build's
/// version in the corner.
class icPDAOverlayManager : public iiGUIOverlayManager {
    ZELK_CLASS(icPDAOverlayManager, iiGUIOverlayManager)

public:
    static inline const char* const kFont = "font:/fonts/square721 bdex bt_8pt";
    static constexpr FcColour kOrange{1.0f, 0.7490196f, 0.0f};
    /// Pixels of shadow inside and below the picture, and above the display's bottom edge.
    static constexpr float kShadow = 32;
    /// Seconds between scan-line flashes, and a flash's starting strength.
    static constexpr float kFlashDelay = 5.0f;
    static constexpr float kFlashAlpha = 0.2f;
    /// The sweeping band crosses the display once in this many milliseconds.
    static constexpr float kSweepMilliseconds = 3000.0f;
    static constexpr float kGridStep = 16;

    icPDAOverlayManager();
    ~icPDAOverlayManager() override;
    icPDAOverlayManager(const icPDAOverlayManager&) = delete;
    icPDAOverlayManager& operator=(const icPDAOverlayManager&) = delete;

    /// Takes the movie, deleting the one set before; with `show` false the PDA shows no movie and no effects.
    static void SetMovie(icMovie* movie, const bool& show);
    static icMovie* Movie() { return m_p_movie.get(); }
    static bool IsMovieShown() { return m_show_movie; }

    /// Whether the flight or the player's base is on the game's screen stack, so that the PDA is used in a game.
    static bool IsGameScreenOpen();
    /// Over the whole display, in the PDA's orange.
    static void DrawScreenEffect(float strength);
    /// Black shadows inside the edges of a movie's picture, below it and along the display's bottom beneath it.
    static void DrawMovieShadows(const FcRect<int>& picture);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnSuspend() override;
    void OnResume() override;
    void Render() override;

    const icGUIMovie* OwnMovie() const { return m_p_own_movie.get(); }
    bool IsOwnMovieInUse() const { return m_own_movie_in_use; }

private:
    /// The movie to show this frame: the set one, or the own one, made when it is needed.
    icMovie* ChooseMovie();
    void DrawFlash();
    void RestartFlash();
    void DrawVersion() const;

    static std::unique_ptr<icMovie> m_p_movie;
    static bool m_show_movie;

    std::unique_ptr<icGUIMovie> m_p_own_movie;
    float m_flash_delay = 0;
    float m_flash_alpha = 0;
    float m_flash_rate = 0;
    bool m_own_movie_in_use = true;
    FcPtr<FcFont> m_p_font;
};
