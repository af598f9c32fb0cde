#include "tests/e2e/Game.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gmock/gmock.h>

#include "tests/support/Eventually.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

using screens::kBright;
using screens::kVisible;

}  // namespace

void GameTest::SetUp() {
    ASSERT_TRUE(m_desktop.IsReady());
    fs::copy(BesideProgram("../content"), "content", fs::copy_options::recursive);
    fs::copy("content/configs", "configs");
    // A story that reaches the network page searches the loopback address only, and never broadcasts.
    WriteFile("zelk.ini", ReadFile("content/zelk.ini") +
                              "\n[fcNetworkDeviceENet]\nsearch_address = 127.0.0.1\n\n[FcDiscovery]\nscan_address = "
                              "127.0.0.1\n");
}

void GameTest::TearDown() {
    if (m_game && !HasFailure() && !m_flying)
        QuitFromMenu();
    else if (m_game && !HasFailure())
        QuitFromFlight();
    else if (m_game)
        ADD_FAILURE() << "The game's output:\n" << m_game->Output() << ReadFile("zelk.log");
}

void GameTest::SwitchOnDeveloperMode() {
    std::string settings = ReadFile("zelk.ini");
    const std::string off = "developer_mode = 0";
    ASSERT_NE(settings.find(off), std::string::npos);
    settings.replace(settings.find(off), off.size(), "developer_mode = 1");
    WriteFile("zelk.ini", settings);
}

void GameTest::Launch() {
    m_game = std::make_unique<Process>(std::vector<std::string>{BesideProgram("loader")}, "loader.txt");
    m_desktop.Do({"mousemove", "512", "384"});
}

bool GameTest::Start() {
    Launch();
    return Reads(Menu("New game"));
}

void GameTest::Choose(int32_t row) {
    m_desktop.Do({"mousemove", "10", "10"});
    const Picture before = m_desktop.Look();
    m_desktop.Do({"mousemove", "512", std::to_string(kFirstRowMiddle + row * kRowHeight)});
    EXPECT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(before) > 0; }));
    m_desktop.Press("Return");
}

bool GameTest::Fly() {
    Choose(kNewGame);
    m_flying = Sees(screens::ShowsFlight);
    return m_flying;
}

void GameTest::QuitFromMenu() {
    ASSERT_TRUE(Reads(Menu("New game")));
    Choose(kQuit);
    ExpectCleanExit();
    EXPECT_THAT(ReadFile("zelk.log"), HasSubstr("Game termination complete"));
}

void GameTest::QuitFromFlight() {
    // The flight takes commands a little after it first shows, so the key is pressed again until it is seen.
    constexpr int kLooksPerPress = 100;
    EXPECT_TRUE(Eventually([&] {
        m_desktop.Press("ctrl+x");
        for (int look = 0; look < kLooksPerPress; ++look) {
            if (!m_game->IsRunning())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }));
    ExpectCleanExit();
    m_flying = false;
}

void GameTest::ExpectCleanExit() {
    EXPECT_EQ(m_game->Wait(), 0) << m_game->Output();
    EXPECT_THAT(m_game->Output(), Not(HasSubstr("Sanitizer")));
    m_game.reset();
}

void GameTest::Hold(const std::string& key, int milliseconds) const {
    m_desktop.Do({"keydown", key});
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    m_desktop.Do({"keyup", key});
}

bool GameTest::Awaits(const std::function<bool()>& condition, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (m_game->IsRunning() && !condition()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_game->IsRunning();
}

bool GameTest::Sees(const std::function<bool(const Picture&)>& condition, std::chrono::seconds limit) {
    return Awaits([&] { return condition(m_desktop.Look()); }, limit);
}

bool GameTest::PressUntil(const std::string& key, const std::function<bool(const Picture&)>& condition,
                          int looks_per_press, std::chrono::seconds limit) {
    return Awaits(
        [&] {
            m_desktop.Press(key);
            for (int look = 0; look < looks_per_press; ++look)
                if (condition(m_desktop.Look()))
                    return true;
            return false;
        },
        limit);
}

bool GameTest::PressInFlightUntil(const std::string& key, const std::function<bool(const Picture&)>& condition,
                                  int looks_per_press) {
    return Awaits([&] {
        if (screens::ShowsFlight(m_desktop.Look()))
            m_desktop.Press(key);
        for (int look = 0; look < looks_per_press; ++look)
            if (condition(m_desktop.Look()))
                return true;
        return false;
    });
}

bool GameTest::Reads(const Lettering& text) {
    return Sees([&](const Picture& screen) { return text.IsIn(screen); });
}

std::optional<int64_t> GameTest::NumberAfter(const Picture& screen, const char* label) {
    const std::optional<FcRect<int32_t>> place = Page(label).Find(screen);
    if (!place)
        return std::nullopt;
    std::vector<Lettering> digits;
    for (char digit = '0'; digit <= '9'; ++digit)
        digits.push_back(Page(std::string(1, digit).c_str()));

    // A number stands on its label's baseline, within a few spaces after it. The pages draw their font so tight that
    // the box of a glyph reaches the column or so where the next begins. Parts of letters look like a 1 set a row
    // higher, so only the label's own row is read.
    constexpr int32_t kOverlap = 1;
    // The score sheet leads its values in by two spaces, some 21 pixels.
    constexpr int32_t kSpace = 32;
    constexpr int32_t kNextDigit = 4;
    FcRect<int32_t> area(place->right, place->top, place->right + kSpace, place->top + 1);
    std::optional<int64_t> number;
    for (;;) {
        std::optional<FcRect<int32_t>> best;
        int32_t value = 0;
        size_t ink = 0;
        for (int32_t digit = 0; digit < int32_t(digits.size()); ++digit) {
            const std::optional<FcRect<int32_t>> found = digits[digit].Find(screen, area);
            // Of the digits that match there the fullest: the stroke of a 1 also matches within a 4, an 8 or a 0.
            if (found && digits[digit].Ink() > ink) {
                best = found;
                value = digit;
                ink = digits[digit].Ink();
            }
        }
        if (!best)
            return number;
        constexpr int64_t kBase = 10;
        number = number.value_or(0) * kBase + value;
        area = {best->right - kOverlap, best->top, best->right + kNextDigit, best->top + 1};
    }
}

std::optional<int64_t> GameTest::ShipsShotDown(int looks_per_press) {
    std::optional<int64_t> ships;
    EXPECT_TRUE(PressUntil(
        "F4",
        [&](const Picture& screen) {
            ships = NumberAfter(screen, "SHIPS");
            return ships.has_value();
        },
        looks_per_press))
        << "The score sheet shows no count of ships shot down";
    return ships;
}

bool GameTest::Logs(const std::string& text) {
    return Awaits([&] { return ReadFile("zelk.log").find(text) != std::string::npos; });
}

namespace screens {

bool ShowsStarfield(const Picture& picture) {
    constexpr int32_t kFewestStars = 100;
    return picture.Count(kVisible) > kFewestStars;
}

bool ShowsReticle(const Picture& picture) {
    // The left of the reticle's two rings, below the middle row of the menus and beside the rows under it.
    constexpr FcRect<int32_t> kRings(420, 366, 452, 402);
    constexpr int32_t kRingPixels = 30;
    return picture.Count(kBright, kRings) > kRingPixels;
}

bool ShowsFlight(const Picture& picture) {
    return ShowsStarfield(picture) && ShowsReticle(picture);
}

bool ShowsHUD(const Picture& picture) {
    // The target display's panel in the upper left, even while hits make the HUD flicker.
    constexpr FcRect<int32_t> kPanel(16, 84, 140, 200);
    constexpr uint8_t kTint = 12;
    return 4 * picture.Count(kTint, kPanel) > kPanel.Width() * kPanel.Height();
}

bool ShowsSun(const Picture& picture) {
    // The sun lies a little more than a quarter turn to the left of ahead; its glare is a large bright patch.
    constexpr FcRect<int32_t> kAround(0, 280, 220, 490);
    constexpr uint8_t kGlare = 140;
    constexpr int32_t kGlarePixels = 800;
    return picture.Count(kGlare, kAround) > kGlarePixels;
}

bool ShowsPDA(const Picture& picture) {
    // A part of the display that the PDA covers with its grid and nothing else.
    constexpr FcRect<int32_t> kPDAGrid(0, 450, 400, 700);
    constexpr int32_t kGridPixels = 8000;
    return picture.Count(kVisible, kPDAGrid) > kGridPixels && !ShowsFlight(picture);
}

bool ShowsHostileTargeted(const Picture& picture) {
    // The model's part of the display, below the line where developer mode writes a red "NO MISSION TRACKER".
    constexpr FcRect<int32_t> kTargetDisplay(16, 112, 140, 200);
    constexpr int32_t kFewestModelPixels = 15;
    const auto hostile_red = [](Picture::sColour c) {
        constexpr int kDimmest = 100;
        return c.red >= kDimmest && 2 * c.green < c.red && 2 * c.blue < c.red;
    };
    return picture.Count(hostile_red, kTargetDisplay) > kFewestModelPixels;
}

bool ShowsPlanet(const Picture& picture) {
    // The lit side of a world whose colour is sand: red above green above blue, and far from grey or the HUD's
    // yellow, which has next to no blue.
    constexpr FcRect<int32_t> kRightOfAhead(620, 100, 1024, 640);
    constexpr int32_t kCrescentPixels = 4000;
    const auto sandy = [](Picture::sColour c) {
        constexpr int kDimmest = 30;
        constexpr int kLeastTint = 8;
        return c.red >= kDimmest && c.red > c.green && c.green > c.blue && 2 * c.blue >= c.red &&
               c.red - c.blue >= kLeastTint;
    };
    return picture.Count(sandy, kRightOfAhead) > kCrescentPixels;
}

}  // namespace screens
