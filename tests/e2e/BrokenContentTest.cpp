#include <filesystem>

#include <gmock/gmock.h>

#include "tests/e2e/Game.h"
#include "tests/support/Files.h"

namespace {

namespace fs = std::filesystem;

enum class eDamage { Missing, Truncated, Garbage };

/// A file of the content, what the log calls it, and whether only a game in flight asks for it.
struct sPiece {
    const char* kind;
    const char* file;
    const char* named_in_log;
    bool in_flight;
};

const sPiece kPieces[] = {
    {"template", "ships/raider.ini", "ini:/ships/raider", true},
    {"model", "avatars/ships/raider/raider_high.qxo", "avatars/ships/raider/raider_high", true},
    {"texture", "images/cursors/pre_alpha_cursor.ztc", "images/cursors/pre_alpha_cursor", false},
    {"font", "fonts/ocrb_10pt.zrf", "fonts/ocrb_10pt", true},
    {"sound", "audio/hud/target_changed.wav", "audio/hud/target_changed", true},
    {"act", "packages/iFarReachAct.pkg", "iFarReachAct", true},
    {"menu", "packages/iFrontendGUI.pkg", "iFrontendGUI", false},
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

class BrokenContentTest : public GameTest, public testing::WithParamInterface<std::tuple<sPiece, eDamage>> {};

TEST_P(BrokenContentTest, TheGameStartsSaysWhatIsWrongAndQuits) {
    const auto& [piece, damage] = GetParam();
    Damage(std::string("content/") + piece.file, damage);
    const bool has_menu = std::string_view(piece.kind) != "menu";

    Launch();
    if (has_menu) {
        ASSERT_TRUE(Reads(Menu("New game")));
        if (piece.in_flight)
            Choose(kNewGame);
    }
    EXPECT_TRUE(Logs(piece.named_in_log)) << ReadFile("zelk.log");
    if (!has_menu) {
        // Without its package the main menu's page stays empty.
        EXPECT_FALSE(Menu("New game").IsIn(m_desktop.Look()));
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
