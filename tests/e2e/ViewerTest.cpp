/*
 * Runs the loader with the demo app on a test desktop, works it by keys and mouse, and judges it
 * by what it draws, prints and logs. SetUp makes a private copy of the content, a test may then
 * change settings or files, and Start launches the viewer. Pictures come either from the desktop,
 * through Sees, or from the viewer's own BMP files, through Screenshot. Both go through Awaits,
 * which stops waiting when the viewer has ended. A test that has not failed finishes with Quit,
 * which also checks the exit status and the log.
 */
#include <filesystem>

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

// Levels of brightness.
constexpr uint8_t kVisible = 24;
constexpr uint8_t kSunlit = 150;

// Parts of the screen.
constexpr FcRect<int32_t> kMiddle(412, 304, 612, 464);
constexpr FcRect<int32_t> kPlanet(824, 668, 1024, 768);

/// Fewer pixels than the ship covers from any side.
constexpr int32_t kShipPixels = 5000;

// The middle holds 200 by 160 = 32000 pixels, of which more than 2500 have to be sunlit.
bool ShowsLitShip(const Picture& picture) {
    return picture.Count(kSunlit, kMiddle) > kShipPixels / 2;
}

bool ShowsPlanet(const Picture& picture) {
    // The planet's corner is 200 by 100 = 20000 pixels, so fewer than 1000 of them may be dark.
    constexpr int32_t kNearlyAll = 19000;
    return picture.Count(kVisible, kPlanet) > kNearlyAll;
}

/// The scene viewer, in a home folder like the one that run.sh makes.
class ViewerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_desktop.IsReady());
        // A real copy, because tests delete and overwrite files in it.
        fs::copy(BesideProgram("../content"), "content", fs::copy_options::recursive);
        fs::copy("content/configs", "configs");
        fs::copy("content/zelk.ini", "zelk.ini");
    }

    /// Every viewer that is still running has to leave cleanly.
    void TearDown() override {
        // After a failure the viewer may be in any state, so its output is reported instead and
        // the destructor of m_viewer ends it. There is no viewer if the test never started one or
        // has already quit it.
        if (m_viewer && !HasFailure())
            Quit();
        else if (m_viewer)
            ADD_FAILURE() << "The viewer's output:\n" << m_viewer->Output() << ReadFile("zelk.log");
    }

    static void Configure(const std::string& section, const std::string& setting) {
        // Appends and never replaces, so a section can occur more than once in the file, as it
        // does after HideSurroundings.
        WriteFile("zelk.ini", ReadFile("zelk.ini") + "[" + section + "]\r\n" + setting + "\r\n");
    }

    /// Leaves the ship alone against black.
    static void HideSurroundings() {
        Configure("FcSceneDemoScreen", "backdrop =");
        Configure("FcSceneDemoScreen", "back_ini =");
    }

    static Process Loader() { return {{BesideProgram("loader"), "-ac", "FcDemoApp"}, "loader.txt"}; }

    /// Returns once the viewer is drawing. With no window manager, the keys go to the window under the pointer.
    [[nodiscard]] bool Start() {
        // Process can be neither copied nor moved. Here it is built directly in the new object,
        // which std::make_unique could not do.
        m_viewer.reset(new Process(Loader()));
        m_desktop.Do({"mousemove", "512", "384"});
        return Sees([](const Picture& screen) { return screen.Count(kVisible) > kShipPixels; });
    }

    void Quit() {
        m_desktop.Press("q");
        EXPECT_EQ(m_viewer->Wait(), 0) << m_viewer->Output();
        EXPECT_THAT(m_viewer->Output(), Not(HasSubstr("Sanitizer")));
        EXPECT_THAT(ReadFile("zelk.log"), HasSubstr("Game termination complete"));
        m_viewer.reset();
        // Start takes visible pixels as the sign that a viewer is drawing, so the last picture has
        // to be gone before another run begins.
        EXPECT_TRUE(Eventually([&] { return m_desktop.Look().Count(kVisible) == 0; }));
    }

    /// Gives up at once if the viewer has gone.
    [[nodiscard]] bool Awaits(const std::function<bool()>& condition) {
        // The wait also ends when the viewer does, so the second check turns that case into a
        // failure.
        return Eventually([&] { return !m_viewer->IsRunning() || condition(); }) && m_viewer->IsRunning();
    }

    [[nodiscard]] bool Sees(const std::function<bool(const Picture&)>& condition) {
        return Awaits([&] { return condition(m_desktop.Look()); });
    }

    [[nodiscard]] bool Reads(const Lettering& text) {
        return Sees([&](const Picture& screen) { return text.IsIn(screen); });
    }

    /// The viewer's own picture of a frame that has seen all the presses so far, though maybe not their releases.
    Picture Screenshot() {
        // The counter has to keep step with the viewer's own numbering, so tests take screenshots
        // only through this function. It carries on over a Quit and a new Start.
        const std::string name = FcString::Formatted("shot%04d.bmp", m_screenshots++).CString();
        m_desktop.Press("F12");
        // The file can exist before it is complete; until then FromBMP gives a width of 0 and the
        // wait goes on.
        EXPECT_TRUE(Awaits([&] { return Picture::FromBMP(ReadFile(name)).Width() > 0; })) << name;
        return Picture::FromBMP(ReadFile(name));
    }

    /// Holds the mouse button down without moving, which stops the ship.
    Picture Grab() {
        m_desktop.Do({"mousedown", "1"});
        return WhenStill();
    }

    // Takes screenshots until two in a row show no plain difference. A moving background would
    // keep that from happening, so tests that come here hide the surroundings first.
    Picture WhenStill() {
        Picture last = Screenshot();
        EXPECT_TRUE(Awaits([&] {
            const Picture previous = std::exchange(last, Screenshot());
            return last.Difference(previous) == 0;
        }));
        return last;
    }

    Desktop m_desktop;

private:
    // Declared after m_desktop so that it is destroyed first, while the desktop object still
    // exists.
    std::unique_ptr<Process> m_viewer;
    int m_screenshots = 0;
};

TEST_F(ViewerTest, FirstRunShowsALitShipTurningInFrontOfThePlanet) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(Sees(ShowsLitShip));

    const Picture first = Screenshot();
    EXPECT_TRUE(ShowsPlanet(first));
    EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(first) > 4 * kShipPixels; }));
}

TEST_F(ViewerTest, BackgroundSceneMovesWhileTheShipIsHeld) {
    ASSERT_TRUE(Start());
    // Grab would not do here, since it waits for a picture that stands still.
    m_desktop.Do({"mousedown", "1"});
    // This one is thrown away to give the ship time to stop, so that what changes after the next
    // one is the background.
    Screenshot();
    const Picture first = Screenshot();
    EXPECT_TRUE(Awaits([&] { return Screenshot().Difference(first) > kShipPixels / 5; }));
}

TEST_F(ViewerTest, DraggingTurnsTheShipAndTheWheelZooms) {
    HideSurroundings();
    ASSERT_TRUE(Start());
    const Picture held = Grab();
    EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(held) == 0; }));

    // How far a movement turns the ship depends on the length of a frame.
    Picture dragged = held;
    // Odd moves go 60 to the right and even ones 60 back, each 10 down. Two moves add up to 0
    // across and 20 down, so the pointer does not wander off sideways. The "--" keeps "-60" from
    // being taken for an option.
    int moves = 0;
    EXPECT_TRUE(Awaits([&] {
        m_desktop.Do({"mousemove_relative", "--", ++moves % 2 ? "60" : "-60", "10"});
        dragged = WhenStill();
        return dragged.Difference(held) > kShipPixels;
    }));

    EXPECT_TRUE(Awaits([&] {
        // Button 5 is the wheel turned down, by X11 convention. Clicks are repeated until the ship
        // covers less than half of what it did.
        m_desktop.Do({"click", "5"});
        return Screenshot().Count(kVisible) < dragged.Count(kVisible) / 2;
    }));
}

TEST_F(ViewerTest, WireframeComesAndGoes) {
    HideSurroundings();
    ASSERT_TRUE(Start());
    const Picture solid = Grab();

    m_desktop.Press("w");
    EXPECT_TRUE(Sees([&](const Picture& screen) {
        const int32_t covered = screen.Count(kVisible);
        // If the solid ship covers 10000 pixels, the wires must cover more than 1000 and fewer
        // than 9000. The lower bound rules out a ship that has vanished.
        return covered > solid.Count(kVisible) / 10 && covered < solid.Count(kVisible) - kShipPixels / 5;
    }));
    m_desktop.Press("w");
    // The button is still held, so the ship has not turned and the very same picture has to
    // return.
    EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(solid) == 0; }));
}

TEST_F(ViewerTest, HelpAndFrameRateAreReadable) {
    const Lettering help("ocrb_10pt", "Hold left mouse button down");
    const Lettering statistics("ocrb_10pt", "Triangles per frame:");
    HideSurroundings();  // A star would pass for ink.
    ASSERT_TRUE(Start());
    // Absence is checked on a screenshot, which is sure to come after the presses so far. Waiting
    // for a text not to be there would succeed on an old frame.
    EXPECT_FALSE(help.IsIn(Screenshot()));

    m_desktop.Press("h");
    EXPECT_TRUE(Reads(help));
    EXPECT_FALSE(statistics.IsIn(Screenshot()));
    m_desktop.Press("f");
    EXPECT_TRUE(Reads(statistics));
}

TEST_F(ViewerTest, SecondRunStartsFromTheRewrittenSettingsAndKeepsTheScreenshots) {
    HideSurroundings();
    const std::string first_settings = ReadFile("zelk.ini");
    ASSERT_TRUE(Start());
    Screenshot();
    Screenshot();
    Quit();
    EXPECT_NE(ReadFile("zelk.ini"), first_settings);
    const std::string first_shot = ReadFile("shot0000.bmp");

    ASSERT_TRUE(Start());
    // The first run wrote shots 0 and 1, so this waits for shot0002.bmp. A viewer that began again
    // at 0 would never write it, and would overwrite the first shot.
    const Picture third = Screenshot();
    EXPECT_GT(third.Count(kVisible, kMiddle), kShipPixels / 2);
    // The planet is still hidden, so that setting has survived the rewriting of the file.
    EXPECT_EQ(third.Count(kVisible, kPlanet), 0);
    EXPECT_TRUE(ReadFile("shot0000.bmp") == first_shot);
}

class DeveloperModeTest : public ViewerTest, public testing::WithParamInterface<bool> {};

TEST_P(DeveloperModeTest, OverlaysShowOnlyInDeveloperMode) {
    // The last text speaks of screenshot 0, which is the one taken below for the frame rate.
    constexpr std::pair<const char*, const char*> kOverlays[] = {
        {"F1", "Run-time profile"}, {"F2", "Statistics:"}, {"grave", "Screenshot 0 written"}};
    HideSurroundings();
    Configure("Debug", GetParam() ? "developer_mode = 1" : "developer_mode = 0");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Lettering("ocrb_8pt", " fps").IsIn(Screenshot()), GetParam());

    for (const auto& [key, text] : kOverlays) {
        const Lettering lettering("ocrb_8pt", text);
        EXPECT_FALSE(lettering.IsIn(Screenshot())) << text;
        m_desktop.Press(key);
        EXPECT_EQ(lettering.IsIn(Screenshot()), GetParam()) << text;
        // A second press of the same key, so that each overlay is put away before the next is
        // tried.
        m_desktop.Press(key);
    }
}

INSTANTIATE_TEST_SUITE_P(OffAndOn, DeveloperModeTest, testing::Bool());

// One content file to spoil, and what the viewer must still show without it. A run with a spoiled
// file has to start and quit cleanly as well.
struct Damage {
    const char* file;
    bool ship_is_left;
    bool planet_is_left;
    bool in_developer_mode = false;  ///< For the files that only the developer's overlays use.
};

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.file;
}

class DamagedContentTest : public ViewerTest, public testing::WithParamInterface<Damage> {
protected:
    void ExpectWhatIsLeft() {
        if (GetParam().in_developer_mode)
            Configure("Debug", "developer_mode = 1");
        ASSERT_TRUE(Start());
        // Opens the overlays, so that the files behind them are put to use too.
        for (const char* key : {"h", "f", "grave", "F1", "F2", "F3"})
            m_desktop.Press(key);
        EXPECT_EQ(ShowsPlanet(Screenshot()), GetParam().planet_is_left);
        // A ship that need not be left is not required to be gone either.
        if (GetParam().ship_is_left) {
            EXPECT_TRUE(Sees(ShowsLitShip));
        }
    }

    // The parameter is set before the fixture is constructed, so a member initialiser may use it.
    // The path leads into the copy that SetUp makes.
    const std::string m_path = std::string("content/") + GetParam().file;
};

TEST_P(DamagedContentTest, Missing) {
    ASSERT_TRUE(fs::remove(m_path));
    ExpectWhatIsLeft();
}

TEST_P(DamagedContentTest, CutShort) {
    fs::resize_file(m_path, fs::file_size(m_path) / 3);
    ExpectWhatIsLeft();
}

// Past the headers, so that counts and sizes turn huge.
TEST_P(DamagedContentTest, Scrambled) {
    constexpr size_t kSpacing = 7;
    std::string bytes = ReadFile(m_path);
    // An 800-byte file is struck at 100, 107, 114 and so on, and keeps its length. As 7 is odd,
    // four strikes in a row hit all four byte positions of aligned 32-bit numbers.
    for (size_t i = bytes.size() / 8; i < bytes.size(); i += kSpacing)
        bytes[i] = char(0xFF);
    WriteFile(m_path, bytes);
    ExpectWhatIsLeft();
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedContentTest,
    testing::Values(Damage{"scenes/interceptor/interceptor.lws", false, true},
                    Damage{"scenes/interceptor/interceptor.qxo", false, true},
                    Damage{"scenes/interceptor/hull.ztc", true, true}, Damage{"images/envmaps/sky.ztc", true, true},
                    Damage{"scenes/anchorage/anchorage.lws", true, true},
                    Damage{"scenes/anchorage/tug.qxo", true, true}, Damage{"scenes/anchorage/trail.ini", true, true},
                    Damage{"images/sfx/lens_flares.ztc", true, true},
                    Damage{"images/backdrops/starfield.ztc", true, false},
                    Damage{"images/cursors/pre_alpha_cursor.ztc", true, true}, Damage{"default.ztc", true, true},
                    Damage{"fonts/ocrb_10pt.zrf", true, true}, Damage{"fonts/ocrb_10pt.ztc", true, true},
                    Damage{"fonts/ocrb_8pt.zrf", true, true, true}),
    [](const auto& test) {
        // GoogleTest allows only letters, digits and underscores here, so hull.ztc becomes
        // hull_ztc. The folder is dropped, so two files of the same name would clash.
        std::string name = fs::path(test.param.file).filename();
        std::ranges::replace(name, '.', '_');
        return name;
    });

TEST_F(ViewerTest, WrongDeviceNameEndsTheRunWithTheReason) {
    // A module that is not there, and a device of another kind.
    constexpr std::pair<const char*, const char*> kWrongDevices[] = {
        {"graphics", "nowhere.fcNothing"},
        {"input", "nowhere.fcNothing"},
        {"sound", "nowhere.fcNothing"},
        {"graphics", "alsound.fcSoundDeviceAL"},
        {"input", "vidcore7.fcGraphicsDeviceD3D"},
        {"sound", "sdlinput.fcInputDeviceSDL"},
    };
    const std::string settings = ReadFile("zelk.ini");
    for (const auto& [kind, name] : kWrongDevices) {
        // Starts from the original settings each time, so that only one device is wrong in a run.
        WriteFile("zelk.ini", settings);
        Configure("FcGame", std::string(kind) + "_device = " + name);
        // Kept out of m_viewer, because this run is meant to end by itself with a failure status,
        // which Quit would reject.
        Process loader = Loader();
        EXPECT_EQ(loader.Wait(), EXIT_FAILURE) << name;
        EXPECT_THAT(loader.Output(), HasSubstr(std::string("Cannot create ") + kind + " device"));
        EXPECT_THAT(loader.Output(), HasSubstr(name));
        EXPECT_THAT(loader.Output(), Not(HasSubstr("Sanitizer")));
    }
}

}  // namespace
