#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Lettering.h"
#include "tests/support/Process.h"

/// The game as a player meets it: the real loader, started in a home folder like the one that run.sh makes, on a
/// virtual display of its own and driven by keys and the mouse. What a test checks is what is on the screen and in
/// the log. Every wait has a time-out, so that a game that hangs fails the test instead of stopping it.
class GameTest : public testing::Test {
protected:
    GameTest() = default;
    /// On a desktop of that size, rather than one that the window covers.
    GameTest(int32_t desktop_width, int32_t desktop_height) : m_desktop(".", desktop_width, desktop_height) {}

    /// The menus stack their buttons from a third of the way down, a row every 48 pixels.
    static constexpr int32_t kFirstRowMiddle = Desktop::kHeight / 3 + 18;
    static constexpr int32_t kRowHeight = 48;
    enum eMainMenuRow { kNewGame, kMultiplayer, kOptions, kCredits, kQuit };

    void SetUp() override;
    void TearDown() override;

    /// Turns the developer mode on in the home's settings, for the next start.
    static void SwitchOnDeveloperMode();
    /// Starts the loader, which writes its log to zelk.log.
    void Launch();
    /// Starts the game and waits for the main menu.
    [[nodiscard]] bool Start();
    /// Chooses a row of a menu column: the pointer gives it the focus, and Return selects it.
    void Choose(int32_t row);
    /// From the main menu to flight, through the loading screen.
    [[nodiscard]] bool Fly();
    /// Chooses Quit on the main menu, and checks that the game ends cleanly.
    void QuitFromMenu();
    /// The quit key, and the same checks.
    void QuitFromFlight();
    /// Checks that the game ended with 0 and that the sanitizers had nothing to say.
    void ExpectCleanExit();

    /// Holds a key down for a while of real time; the game sees it held for as many frames as it draws meanwhile.
    void Hold(const std::string& key, int milliseconds) const;

    /// Far beyond what a screen of the game needs to show even on a busy machine, so that only a broken game ends
    /// a wait.
    static constexpr std::chrono::seconds kPatience{90};

    /// Waits for the condition while the game runs.
    [[nodiscard]] bool Awaits(const std::function<bool()>& condition, std::chrono::seconds limit = kPatience);
    [[nodiscard]] bool Sees(const std::function<bool(const Picture&)>& condition,
                            std::chrono::seconds limit = kPatience);
    /// Presses the key, and again whenever the picture has not answered after that many looks: a screen takes
    /// commands a little after it first shows, and a slow frame gets time to draw before the key goes again.
    [[nodiscard]] bool PressUntil(const std::string& key, const std::function<bool(const Picture&)>& condition,
                                  int looks_per_press, std::chrono::seconds limit = kPatience);
    /// The same for a key that the flight takes and that the page it opens also takes back, as Escape closes the PDA:
    /// the key goes again only while the flight still shows.
    [[nodiscard]] bool PressInFlightUntil(const std::string& key, const std::function<bool(const Picture&)>& condition,
                                          int looks_per_press);
    [[nodiscard]] bool Reads(const Lettering& text);
    /// Waits for the log to hold the text.
    [[nodiscard]] bool Logs(const std::string& text);

    /// The fonts are read from the copied content, so only once the test is set up.
    static Lettering Menu(const char* text) { return {"ocrb_18pt", text}; }
    /// The lettering of the HUD's pages, whose font the HUD draws tighter than its cells.
    static Lettering Page(const char* text) {
        constexpr int32_t kPageKern = -6;
        return {"ocrb_10pt", text, kPageKern};
    }
    /// The HUD's smallest lettering, of its captions and labels: a fixed pitch, that of its widest letter and a
    /// pixel.
    static Lettering Small(const char* text) {
        constexpr int32_t kSmallSpacing = 1;
        return {"ocrb_8pt", text, kSmallSpacing, 'M'};
    }
    /// The HUD's event log, in its smallest lettering, shows each message for some seconds after it comes.
    static bool Says(const Picture& screen, const char* message) { return Small(message).IsIn(screen); }

    /// The whole number that a page shows in the column after the label, read a digit at a time; none where the
    /// label or the number is not there.
    static std::optional<int64_t> NumberAfter(const Picture& screen, const char* label);
    /// How many ships the score sheet counts as shot down, read once its key has brought it; none
    /// where the row does not show.
    [[nodiscard]] std::optional<int64_t> ShipsShotDown(int looks_per_press);

    Desktop m_desktop;
    std::unique_ptr<Process> m_game;
    bool m_flying = false;
};

/// What the screens of the game look like.
namespace screens {

/// The least level of a pixel that shows something drawn rather than the black of space.
constexpr uint8_t kVisible = 24;
/// The least level of the orange and yellow of the HUD.
constexpr uint8_t kBright = 150;

/// The rows of the PDA that Escape opens over the flight.
enum eFlightPDARow { kResume, kStarMap, kOptions, kQuitToMenu };

/// Stars are many specks, all over the display.
bool ShowsStarfield(const Picture& picture);
/// The HUD's reticle, in a part of it that no menu row covers.
bool ShowsReticle(const Picture& picture);
bool ShowsFlight(const Picture& picture);
/// The tinted panels of the HUD, which its pages and the score sheet have too, and the views without it lack.
bool ShowsHUD(const Picture& picture);
/// The glare of the system's sun, where it lies from the station at which a new game starts.
bool ShowsSun(const Picture& picture);
/// The sandy crescent of the giant beside that station.
bool ShowsPlanet(const Picture& picture);
/// The PDA's grid, over a flight that no longer shows.
bool ShowsPDA(const Picture& picture);
/// The target display, in the HUD's upper left, is empty but for its caption until a ship is targeted, when it
/// draws the ship's model in the red of hostiles.
bool ShowsHostileTargeted(const Picture& picture);

}  // namespace screens
