#include <chrono>
#include <filesystem>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

enum class eDamage { Missing, Truncated, Garbage };

/// How far the game gets with the piece broken, which is as far as the case takes it.
enum class eReach {
    /// Without the main menu's own package there is no menu to go on from.
    Start,
    /// The main menu uses the piece.
    Menu,
    /// A new game needs the piece to be built at all: the game gives up the loading and goes back to the main menu.
    BackToMenu,
    /// Only a flight asks for the piece; the case flies a while with it broken.
    Flight,
};

/// A file of the content, what the log calls it, and how far the game gets without it.
struct sPiece {
    const char* kind;
    const char* file;
    const char* named_in_log;
    eReach reach;
};

const sPiece kPieces[] = {
    // The raiders' template and model; the player flies another ship.
    {"template", "ships/raider.ini", "ini:/ships/raider", eReach::Flight},
    {"model", "avatars/ships/raider/raider_high.qxo", "avatars/ships/raider/raider_high", eReach::Flight},
    {"texture", "images/cursors/pre_alpha_cursor.ztc", "images/cursors/pre_alpha_cursor", eReach::Menu},
    // The lettering of the HUD's pages.
    {"font", "fonts/ocrb_10pt.zrf", "fonts/ocrb_10pt", eReach::Flight},
    // Played whenever the target changes.
    {"sound", "audio/hud/target_changed.wav", "audio/hud/target_changed", eReach::Flight},
    // It makes the player's ship and all that happens around it.
    {"act", "packages/iFarReachAct.pkg", "iFarReachAct", eReach::BackToMenu},
    {"menu", "packages/iFrontendGUI.pkg", "iFrontendGUI", eReach::Start},
};

/// Breaks the file as a bad copy or a bad disk would.
void Damage(const std::string& path, eDamage damage) {
    const std::string contents = ReadFile(path);
    ASSERT_FALSE(contents.empty()) << path;
    switch (damage) {
        case eDamage::Missing: ASSERT_TRUE(fs::remove(path)); break;
        case eDamage::Truncated: WriteFile(path, contents.substr(0, contents.size() / 2)); break;
        case eDamage::Garbage: {
            // Its first bytes, which name the format, stay; the rest is noise of the same length.
            std::string garbage = contents;
            constexpr size_t kKeptHeader = 12;
            uint32_t noise = 0x2545f491;
            for (size_t i = std::min(kKeptHeader, garbage.size()); i < garbage.size(); ++i) {
                noise = noise * 1664525 + 1013904223;
                garbage[i] = char(noise >> 24);
            }
            WriteFile(path, garbage);
            break;
        }
    }
}

class BrokenContentTest : public GameTest, public testing::WithParamInterface<std::tuple<sPiece, eDamage>> {
protected:
    /// Turns the ship a few times, which moves the stars, and picks a target before each turn, which the HUD marks
    /// and sounds. Every turn has to show: a game that has crashed or stopped drawing fails here.
    void FlyAWhile() {
        constexpr int kTurns = 4;
        constexpr int kTurnMilliseconds = 1500;
        const char* const kTargetKeys[] = {"r", "Page_Down"};
        for (int turn = 0; turn < kTurns; ++turn) {
            const Picture before = m_desktop.Look();
            m_desktop.Press(kTargetKeys[turn % 2]);
            Hold("Left", kTurnMilliseconds);
            ASSERT_TRUE(Sees([&](const Picture& screen) { return screen.Difference(before) > 0; })) << "turn " << turn;
        }
        EXPECT_TRUE(Sees(screens::ShowsFlight));
    }
};

TEST_P(BrokenContentTest, TheGameStartsSaysWhatIsWrongAndQuits) {
    const auto& [piece, damage] = GetParam();
    Damage(std::string("content/") + piece.file, damage);

    Launch();
    if (piece.reach != eReach::Start) {
        ASSERT_TRUE(Reads(Menu("New game")));
    }
    const bool new_game = piece.reach == eReach::BackToMenu || piece.reach == eReach::Flight;
    if (new_game)
        Choose(kNewGame);
    EXPECT_TRUE(Logs(piece.named_in_log)) << ReadFile("zelk.log");
    if (piece.reach == eReach::Start) {
        // Without its package the main menu's page stays empty.
        EXPECT_FALSE(Menu("New game").IsIn(m_desktop.Look()));
    }
    if (piece.reach == eReach::Flight) {
        m_flying = Sees(screens::ShowsFlight);
        ASSERT_TRUE(m_flying) << ReadFile("zelk.log");
        FlyAWhile();
    }
    if (piece.reach == eReach::BackToMenu) {
        // The log names the piece while the loading screen is up, so the menu read now is the one gone back to,
        // and it still answers.
        QuitFromMenu();
        return;
    }
    // The quit key works wherever the game is.
    QuitFromFlight();
}

std::string CaseName(const testing::TestParamInfo<BrokenContentTest::ParamType>& info) {
    const auto& [piece, damage] = info.param;
    const char* const kDamageNames[] = {"Missing", "Truncated", "Garbage"};
    return std::string(piece.kind) + kDamageNames[int(damage)];
}

/// Every piece with every damage, but for two cut short: the half of a template that is left is a shorter template,
/// and a sound plays what is there of it, as a sound written to a pipe must.
std::vector<std::tuple<sPiece, eDamage>> Cases() {
    std::vector<std::tuple<sPiece, eDamage>> cases;
    for (const sPiece& piece : kPieces) {
        for (const eDamage damage : {eDamage::Missing, eDamage::Truncated, eDamage::Garbage}) {
            const std::string_view kind = piece.kind;
            if (damage != eDamage::Truncated || (kind != "template" && kind != "sound"))
                cases.emplace_back(piece, damage);
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pieces, BrokenContentTest, testing::ValuesIn(Cases()), CaseName);

}  // namespace
