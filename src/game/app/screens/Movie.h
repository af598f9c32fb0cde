#pragma once

#include <cstdint>

#include "engine/frame/screens/Screen.h"
#include "engine/utils/containers/Array.h"
#include "engine/utils/maths/Rect.h"
#include "game/app/screens/Scroller.h"

/// Full-motion video in the menus: a 400 by 400 picture at the top of the display, from the movie device, with
/// its text scrolling up below it. The "Gui" script package derives its movies from this class and hands them to
/// the PDA. Nothing plays without a movie device.
class icMovie : public FcObject {
    ZELK_CLASS(icMovie, FcObject)

public:
    /// A movie and the text that goes with it.
    struct cMovieText {
        FcString movie;  ///< As the movie device takes it.
        FcString text;   ///< An HTML text resource.
        icScroller scroller;
    };

    static constexpr int32_t kPictureSize = 400;
    /// The text runs this far in from the picture's sides, and starts this far below it.
    static constexpr int32_t kTextInset = 24;
    static constexpr int32_t kTextGap = 2;
    /// The text starts this share of its view down.
    static constexpr float kTextStart = 0.75f;
    /// Pixels a second of application time.
    static constexpr float kScrollSpeed = 18.0f;

    icMovie() = default;
    ~icMovie() override;
    icMovie(const icMovie&) = delete;
    icMovie& operator=(const icMovie&) = delete;

    /// Plays the movie last played again.
    virtual void Play();
    /// Plays that movie with that text, whose scroller is made anew.
    virtual void Play(const FcString& movie, const FcString& text);
    virtual void Stop();
    virtual void Pause();
    /// Once a frame, by the owner: plays, scrolls the text and draws both.
    virtual void Tick();
    /// The picture's rectangle on the display.
    virtual FcRect<int> MovieBottom() const { return m_picture; }

    void Play(cMovieText& movie_text);

    const cMovieText& Current() const { return m_current; }
    float Scroll() const { return m_scroll; }
    const icScroller* ShownText() const { return m_p_text; }

    /// The picture never moves right again once the vertical bar has been narrower.
    static int32_t m_min_bar_edge;

protected:
    /// The text has scrolled through.
    virtual void OnFinished() {}
    /// After a change of the display's size: make the scrollers again, or take them down first.
    virtual void OnRecreate() { Recreate(); }
    virtual void OnResetScroller() { m_current.scroller.Destroy(); }

    void MovieView(FcRect<int>& view);
    void TextView(FcRect<int>& view);
    /// Makes the current text's scroller for the text view, hidden.
    void Recreate();
    /// Makes a text's scroller for the text view, hidden.
    void CreateScroller(cMovieText& movie_text);

    cMovieText m_current;
    float m_scroll = 0;
    icScroller* m_p_text = nullptr;  ///< Not owned.
    FcRect<int> m_viewport{};
    FcRect<int> m_picture{};
};

/// The PDA's own movie: the prison interviews of the characters whose class settings are on, played in turn from
/// a random start, each until its text has scrolled through. It starts itself on its first tick.
class icGUIMovie : public icMovie {
    ZELK_CLASS(icGUIMovie, icMovie)

public:
    static constexpr uint32_t kCharacterCount = 6;

    icGUIMovie() = default;
    ~icGUIMovie() override;
    icGUIMovie(const icGUIMovie&) = delete;
    icGUIMovie& operator=(const icGUIMovie&) = delete;

    void OnPropertiesChanged() override;
    void Stop() override;
    void Tick() override;

    const FcArray<cMovieText>& Entries() const { return m_entries; }
    int32_t Index() const { return m_index; }

    /// Which interviews are offered, in the order of their names.
    static bool m_ek, m_oren, m_yren, m_tovikk, m_nira, m_harl;

protected:
    /// Moves on to the next interview.
    void OnFinished() override;
    void OnRecreate() override;
    void OnResetScroller() override;

private:
    FcArray<cMovieText> m_entries;
    int32_t m_index = -1;
    bool m_listed = false;  ///< The list has been made since the last stop, even if it came out empty.
};

/// The credits: their movie, their text scrolling up over the display, and music. It pops itself when the text is
/// through and the movie has ended, or at once on "Game.MovieSkip". Without a movie device the text still rolls.
class icCreditScreen : public FiScreen {
    ZELK_CLASS(icCreditScreen, FiScreen)

public:
    static inline const char* const kText = "html:\\html\\credits\\credits";
    static inline const char* const kMovie = "\\movies\\credits";
    static inline const char* const kMusic = "sound:/audio/music/farreach";
    static inline const char* const kSkipCommand = "Game.MovieSkip";
    static constexpr int32_t kMargin = 64;
    static constexpr float kScrollSpeed = 50.0f;
    static constexpr float kFrameRate = 120.0f;

    icCreditScreen();
    ~icCreditScreen() override;
    icCreditScreen(const icCreditScreen&) = delete;
    icCreditScreen& operator=(const icCreditScreen&) = delete;

    void OnMessage(FcPtr<FmBase> message) override;
    void OnActivate() override;
    void OnDeactivate() override;
    void Render() override;

    float Scroll() const { return m_scroll; }
    const icScroller& Scroller() const { return m_scroller; }

private:
    void End();

    icScroller m_scroller;
    FcRect<int> m_area{};
    float m_saved_frame_rate = 0;
    float m_scroll = 0;
    bool m_ended = false;  ///< The pop has been asked for.
};
