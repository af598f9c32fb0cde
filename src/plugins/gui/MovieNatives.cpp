// The movie natives: a menu page hands the PDA a movie to show in place of its own character interviews. The movie
// plays once, with its text scrolling up below the picture, and the menu's vertical bar narrows or widens to the
// width the page asks, which moves the picture, since it is centred in the room right of the bar.

#include "engine/utils/diagnostics/Trace.h"
#include "game/app/screens/Movie.h"
#include "game/app/screens/PDAOverlayManager.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/skin/ShadyBar.h"
#include "plugins/gui/GuiPackage.h"

/// A movie that a script has chosen: played once, with the vertical bar at the script's width while it plays.
class icScriptMovie : public icMovie {
    ZELK_CLASS(icScriptMovie, icMovie)

public:
    /// The width of the vertical bar while the movie plays; a negative width leaves the bar as it is.
    void SetBarWidth(int32_t width) { m_bar_width = width; }

    using icMovie::Play;

    /// Also when the PDA comes back to the top, which plays the movie again from its start.
    void Play() override {
        NarrowBar();
        icMovie::Play();
    }
    void Play(const FcString& movie, const FcString& text) override {
        NarrowBar();
        icMovie::Play(movie, text);
    }

protected:
    /// Once through: the picture stops and the text goes.
    void OnFinished() override { Stop(); }

private:
    void NarrowBar() const {
        if (m_bar_width >= 0)
            icShadyBar::Vertical().SetTargetWidth(m_bar_width);
    }

    int32_t m_bar_width = -1;
};

ZELK_REGISTER(icScriptMovie);

namespace {

/// The PDA's set movie may not outlive this module, whose code it runs: the module goes with its package, and the
/// PDA would otherwise delete the movie later through code that is gone.
struct sMovieGuard {
    sMovieGuard() = default;
    sMovieGuard(const sMovieGuard&) = delete;
    sMovieGuard& operator=(const sMovieGuard&) = delete;
    ~sMovieGuard() {
        if (FCast<icScriptMovie>(icPDAOverlayManager::Movie()))
            icPDAOverlayManager::SetMovie(nullptr, icPDAOverlayManager::IsMovieShown());
    }
};
const sMovieGuard kMovieGuard;

/// The PDA shows that movie, with the text resource below it, and the vertical bar at that width (negative: as it
/// is). The movie starts at once when there is a movie device; without one only the choice is kept.
bool PlayMovie(FcString movie, FcString text, int32_t bar_width) {
    if (movie.IsEmpty()) {
        FDebugTraceLevel(kTraceFailure, "Gui: no movie is named\n");
        return false;
    }
    auto* chosen = new icScriptMovie;
    chosen->SetBarWidth(bar_width);
    icPDAOverlayManager::SetMovie(chosen, true);
    chosen->Play(movie, text);
    return true;
}

/// The PDA goes back to its own interviews.
bool StopMovie() {
    icPDAOverlayManager::SetMovie(nullptr, true);
    return true;
}

/// The PDA shows no movie at all, nor the effects around one, until a movie is played or stopped.
bool HideMovie() {
    icPDAOverlayManager::SetMovie(nullptr, false);
    return true;
}

const FcPackage::cNativeRegistrar kMovieNatives(GuiPackage(), {ZELK_NATIVE(PlayMovie), ZELK_NATIVE(StopMovie),
                                                               ZELK_NATIVE(HideMovie)});

}  // namespace
