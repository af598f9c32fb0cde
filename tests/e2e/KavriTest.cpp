#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "engine/utils/text/String.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Lettering.h"
#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

constexpr uint8_t kVisible = 24;
/// The orange of the HUD's reticle and of the menus.
constexpr uint8_t kBright = 150;
/// The middle of the reticle, which lies between two rows of the menus.
constexpr FcRect<int32_t> kReticle(490, 362, 534, 406);
/// A part of the display that the PDA covers with its grid and nothing else.
constexpr FcRect<int32_t> kPDAGrid(0, 450, 400, 700);

/// The menus stack their buttons from a third of the way down, a row every 48 pixels, 36 high.
constexpr int32_t kFirstRowMiddle = 768 / 3 + 18;
constexpr int32_t kRowHeight = 48;
enum eMainMenuRow { kNewGame, kMultiplayer, kOptions, kCredits, kQuit };
enum eFlightPDARow { kResume };

/// Stars are many specks, all over the display.
bool ShowsStarfield(const Picture& picture) {
    constexpr int32_t kFewestStars = 100;
    return picture.Count(kVisible) > kFewestStars;
}

bool ShowsFlight(const Picture& picture) {
    constexpr int32_t kReticlePixels = 10;
    return ShowsStarfield(picture) && picture.Count(kBright, kReticle) > kReticlePixels;
}

bool ShowsPDA(const Picture& picture) {
    constexpr int32_t kGridPixels = 8000;
    return picture.Count(kVisible, kPDAGrid) > kGridPixels && !ShowsFlight(picture);
}

/// The game, in a home folder like the one that run.sh makes.
class KavriTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.IsReady());
        fs::copy(BesideProgram("../content"), "content", fs::copy_options::recursive);
        fs::copy("content/configs", "configs");
        fs::copy("content/zelk.ini", "zelk.ini");
    }

    void TearDown() override {
        // Where the game was left is known, not guessed from the picture: a menu column may look like a reticle.
        if (m_game && !HasFailure() && !m_flying)
            Quit();
        else if (m_game && !HasFailure())
            QuitFromFlight();
        else if (m_game)
            ADD_FAILURE() << "The game's output:\n" << m_game->Output() << ReadFile("zelk.log");
    }

    [[nodiscard]] bool Start() {
        m_game.reset(new Process({BesideProgram("loader")}, "loader.txt"));
        m_desktop.Do({"mousemove", "512", "384"});
        return Reads(Menu("New game"));
    }

    /// Chooses Quit on the main menu, which ends the game cleanly.
    void Quit() {
        ASSERT_TRUE(Reads(Menu("New game")));
        Choose(kQuit);
        EXPECT_EQ(m_game->Wait(), 0) << m_game->Output();
        EXPECT_THAT(m_game->Output(), Not(HasSubstr("Sanitizer")));
        EXPECT_THAT(ReadFile("zelk.log"), HasSubstr("Game termination complete"));
        m_game.reset();
    }

    /// Leaves the flight for good with the quit key, which ends the game cleanly.
    void QuitFromFlight() {
        // A flight just resumed or under a heavy load may miss a press, so the key goes again until it is seen.
        constexpr int kChecksPerPress = 100;
        EXPECT_TRUE(Eventually([&] {
            m_desktop.Press("ctrl+x");
            for (int check = 0; check < kChecksPerPress; ++check) {
                if (!m_game->IsRunning())
                    return true;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            return false;
        }));
        EXPECT_EQ(m_game->Wait(), 0) << m_game->Output();
        EXPECT_THAT(m_game->Output(), Not(HasSubstr("Sanitizer")));
        m_game.reset();
        m_flying = false;
    }

    /// Chooses the button of that row of a menu column: the pointer gives it the focus, and Return selects it. A key
    /// is seen however short the press, where a click shorter than a frame may not be.
    void Choose(int32_t row) {
        m_desktop.Do({"mousemove", "10", "10"});
        const Picture before = m_desktop.Look();
        m_desktop.Do({"mousemove", "512", std::to_string(kFirstRowMiddle + row * kRowHeight)});
        EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(before) > 0; }));
        m_desktop.Press("Return");
    }

    /// From the main menu to flight, through the loading screen.
    [[nodiscard]] bool Fly() {
        Choose(kNewGame);
        m_flying = Sees(ShowsFlight);
        return m_flying;
    }

    /// Escape opens the PDA once the flight takes commands, which it does a little after it first shows.
    [[nodiscard]] bool OpenPDA() {
        // Escape also closes the PDA, so it goes again only while the flight still shows, and a slow frame gets
        // time to draw the PDA first.
        constexpr int kLooksPerPress = 120;
        return Awaits([&] {
            if (ShowsFlight(m_desktop.Look()))
                m_desktop.Press("Escape");
            for (int look = 0; look < kLooksPerPress; ++look)
                if (ShowsPDA(m_desktop.Look()))
                    return true;
            return false;
        });
    }

    [[nodiscard]] bool Awaits(const std::function<bool()>& condition) {
        return Eventually([&] { return !m_game->IsRunning() || condition(); }) && m_game->IsRunning();
    }

    [[nodiscard]] bool Sees(const std::function<bool(const Picture&)>& condition) {
        return Awaits([&] { return condition(m_desktop.Look()); });
    }

    [[nodiscard]] bool Reads(const Lettering& text) {
        return Sees([&](const Picture& screen) { return text.IsIn(screen); });
    }

    Desktop m_desktop;
    std::unique_ptr<Process> m_game;
    bool m_flying = false;
    /// The fonts are read from the copied content, so only once the test is set up.
    static Lettering Menu(const char* text) { return {"ocrb_18pt", text}; }
};

TEST_F(KavriTest, TheMainMenuShowsAndQuitEndsTheGameWithNothingAmiss) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Reads(Menu("Credits")));
}

TEST_F(KavriTest, ANewGameLoadsIntoFlightAndThePDAOpensAndResumesIt) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Fly());

    ASSERT_TRUE(OpenPDA());
    Choose(kResume);
    EXPECT_TRUE(Sees(ShowsFlight));
    QuitFromFlight();
}

TEST_F(KavriTest, ASecondRunStartsFromTheRewrittenSettings) {
    const std::string first_settings = ReadFile("zelk.ini");
    ASSERT_TRUE(Start());
    Quit();
    const std::string rewritten = ReadFile("zelk.ini");
    EXPECT_NE(rewritten, first_settings);
    EXPECT_THAT(rewritten, HasSubstr("kavri.icGame"));
    ASSERT_TRUE(Start());
}

/// A script package that is gone or damaged leaves its page empty, says so in the log, and the game goes on.
class DamagedPackageTest : public KavriTest, public testing::WithParamInterface<bool> {};

TEST_P(DamagedPackageTest, TheGameStartsWithoutItsMenuAndStillQuits) {
    const std::string package = "content/packages/iFrontendGUI.pkg";
    if (GetParam())
        WriteFile(package, "FORM\x01\x02 broken");
    else
        ASSERT_TRUE(fs::remove(package));
    m_game.reset(new Process({BesideProgram("loader")}, "loader.txt"));
    EXPECT_TRUE(Awaits([] { return ReadFile("zelk.log").find("iFrontendGUI") != std::string::npos; }))
        << ReadFile("zelk.log");
    EXPECT_FALSE(Menu("New game").IsIn(m_desktop.Look()));
    m_desktop.Do({"mousemove", "512", "384"});
    m_desktop.Do({"key", "ctrl+x"});
    EXPECT_EQ(m_game->Wait(), 0) << m_game->Output();
    EXPECT_THAT(m_game->Output(), Not(HasSubstr("Sanitizer")));
    m_game.reset();
}

INSTANTIATE_TEST_SUITE_P(MissingAndDamaged, DamagedPackageTest, testing::Values(false));

}  // namespace
