#include <gtest/gtest.h>

#include "engine/frame/input/InputMessages.h"
#include "engine/graphics/font/Font.h"
#include "engine/gui/controls/StaticWindow.h"
#include "engine/gui/windows/WindowManager.h"
#include "engine/sim/browser/ServerBrowser.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/ControlMessages.h"
#include "engine/utils/native/System.h"
#include "game/app/client/Client.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/LobbyScreens.h"
#include "game/app/session/MPMasterScreen.h"
#include "game/app/skin/WindowAvatarFactory.h"
#include "game/career/Comms.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/career/ScoreTable.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/Files.h"
#include "tests/support/Graphics.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Scripts.h"

namespace {

constexpr std::string_view kScheme =
    "[Game.Quit]\nKeyboard, Q\n[Multiplayer.Score]\nKeyboard, S\n[SpaceFlight.PDA]\nKeyboard, Escape\n"
    "[SpaceFlight.Quit]\nKeyboard, F10\n";
/// The stack at the network page, as the main menu opens it.
constexpr std::string_view kAtTheNetworkPage = "icMainMenuScreen icMPMasterScreen icPDAOverlayManager(icNetworkScreen)";
const char* const kNotice = "mp_network_notice";

/// The network pages say which was built, and the rejection page its reason.
constexpr std::string_view kNetworkGUI =
    "export NetworkScreen() newstr \"network\" mark call Probe.Say 1 pop collect ret\n"
    "export RejectionScreen(reason) load reason call Probe.Say 1 pop ret\n"
    "export NetworkLANScreen() newstr \"lan\" mark call Probe.Say 1 pop collect ret\n";

/// The game as a player would enter multiplayer from its main menu, on the loopback network device.
class MultiplayerScreensTest : public GameAppTest {
protected:
    MultiplayerScreensTest() {
        WritePackage("ifrontendgui", "export MainMenuScreen() ret\n");
        WritePackage("inetworkgui", kNetworkGUI);
        Configure("network_device", FcString(LoopbackDevice::m_static_class_name));
    }
    ~MultiplayerScreensTest() override {
        FcClient::WasRejected();
        icClient::TakeLeavingReason();
        icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
    }

    void StartOnTheMenu() {
        Start(kScheme);
        RunFrames(2);
    }

    /// A client that the server turned away, as the engine leaves it.
    static void Reject(const char* reason) {
        FcClient client;
        client.OnRejected(reason, false);
    }

    /// At the network page, with a server to join in the loopback device's session.
    void OpenTheNetworkPage() {
        StartOnTheMenu();
        server.HostSession("Arena", 0, 8);
        Game().PushScreen("icMPMasterScreen");
        RunFrames(3);
        ASSERT_EQ(Stack(), kAtTheNetworkPage);
    }

    /// Joins from the network page, as its Join does; the server has yet to let the player in.
    void Join() {
        icSpaceFlightScreenOverlay::JoinNetworkGame(0);
        Game().PushScreen("icSpaceFlightScreen");
        RunFrames(3);
        ASSERT_NE(icClient::Instance(), nullptr);
        ASSERT_EQ(icClient::Instance()->State(), FcClient::eState::Connected);
    }

    /// The game that was joined ends in the handshake, as the server lets the client go, after its word that the
    /// game is over when `ended`.
    void LoseTheGame(bool ended) {
        if (ended)
            server.SendControl(icClient::Instance()->ClientUID(),
                               FMakePtr<FmMultiplayEndGame>(0, FtScoreTable(), FcString(), FcString(), FcString()));
        server.CloseSession();
        RunFrames(3);
        ASSERT_EQ(Stack(), kAtTheNetworkPage);
    }

    ScopedScripts scripts;
    LoopbackDevice server;
};

TEST_F(MultiplayerScreensTest, APageLineTooWideForTheDisplayTakesTheLargestLetteringThatFits) {
    // The page's three sizes, as cells 24, 12 and 8 wide, with ink 2 narrower.
    for (const auto& [file, advance] : {std::pair{"fonts/ocrb_18pt.zrf", 24}, std::pair{"fonts/ocrb_10pt.zrf", 12},
                                        std::pair{"fonts/ocrb_8pt.zrf", 8}}) {
        FcFontWriter font = TestFont();
        for (auto& [code, glyph] : font.glyphs) {
            glyph.cell.right = advance;
            glyph.black_box.right = advance - 1;
        }
        WriteFile(file, font.Bytes());
    }
    StartOnTheMenu();
    icWindowAvatarFactory factory;
    FcWindowManager manager(&factory, "");
    FcStaticWindow line(&manager);
    const auto cell = [&] {
        float width = 0;
        float height = 0;
        line.FontResource()->GetTextSize("M", width, height);
        return width + 2;
    };
    const int32_t room = FcGame::DisplayWidth() - 2 * icNetworkScreen::kLineMargin;
    // The last is too wide for any, and takes the smallest.
    for (const auto& [letters, expected] : {std::pair{room / 24, 24.0f}, std::pair{room / 24 + 1, 12.0f},
                                            std::pair{room / 12 + 1, 8.0f}, std::pair{room / 8 + 1, 8.0f}}) {
        icNetworkScreen::FitToDisplay(line.ID(), FcString(std::string(size_t(letters), 'M').c_str()));
        ASSERT_NE(line.FontResource(), nullptr);
        EXPECT_EQ(cell(), expected) << letters << " letters";
    }
}

TEST_F(MultiplayerScreensTest, MasterOpensTheNetworkPageAndMakesTheDeviceOnce) {
    StartOnTheMenu();
    Game().PushScreen("icMPMasterScreen");
    RunFrames(3);
    EXPECT_EQ(Stack(), "icMainMenuScreen icMPMasterScreen icPDAOverlayManager(icNetworkScreen)");
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"network"}));
    EXPECT_NE(icFactions::Instance(), nullptr);
    EXPECT_NE(icInventory::Instance(), nullptr);
    EXPECT_NE(icComms::Instance(), nullptr);
    EXPECT_NE(icScoreTable::Instance(), nullptr);
    EXPECT_NE(icLoadout::Instance(), nullptr);
    const FiNetworkDevice* device = FiNetworkDevice::Instance();
    ASSERT_NE(device, nullptr);

    Game().AddOverlayScreen("icNetworkScreen");
    RunFrames(3);
    EXPECT_EQ(FiNetworkDevice::Instance(), device);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"network", "network"}));

    Game().PopScreensTo("icMainMenuScreen");
    RunFrames(2);
    EXPECT_EQ(icFactions::Instance(), nullptr);
    EXPECT_EQ(icComms::Instance(), nullptr);
    EXPECT_EQ(icLoadout::Instance(), nullptr);
}

TEST_F(MultiplayerScreensTest, MasterKeepsASessionsSingletonsAndDeletesThemWhenItGoes) {
    StartOnTheMenu();
    icComms::Create();
    const icComms* comms = icComms::Instance();
    Game().PushScreen("icMPMasterScreen");
    RunFrames(2);
    EXPECT_EQ(icComms::Instance(), comms);
    Game().PopScreensTo("icMainMenuScreen");
    RunFrames(2);
    EXPECT_EQ(icComms::Instance(), nullptr);
}

TEST_F(MultiplayerScreensTest, AfterARejectionTheNetworkPageGivesTheReasonOnce) {
    FcLocalisedText::Instance().AddField("mp_reject_server_full", "The server is <full>");
    Reject("mp_reject_server_full");
    StartOnTheMenu();
    Game().PushScreen("icNetworkScreen");
    RunFrames(2);
    Game().PopScreen();
    RunFrames(2);
    Game().PushScreen("icNetworkScreen");
    RunFrames(2);
    ASSERT_EQ(scripts.texts.size(), 2u);
    EXPECT_NE(scripts.texts[0], "network");
    EXPECT_NE(scripts.texts[0].find("The server is"), std::string::npos) << scripts.texts[0];
    EXPECT_EQ(scripts.texts[1], "network");
}

TEST_F(MultiplayerScreensTest, LANPageOwnsTheServerBrowser) {
    StartOnTheMenu();
    Game().PushScreen("icMultiplayLANScreen");
    RunFrames(2);
    EXPECT_EQ(scripts.texts, (std::vector<std::string>{"lan"}));
    EXPECT_NE(FcServerBrowser::Instance(), nullptr);
    Game().PopScreen();
    RunFrames(2);
    EXPECT_EQ(FcServerBrowser::Instance(), nullptr);
}

TEST_F(MultiplayerScreensTest, ClientPagesNeedAClientAndLeaveWhenItIsRejected) {
    StartOnTheMenu();
    // Without a client the page builds nothing; it stays until it is closed.
    Game().PushScreen("icMultiplayTeamScreen");
    RunFrames(2);
    EXPECT_EQ(Stack(), "icMainMenuScreen icMultiplayTeamScreen");
    Game().PopScreen();

    for (const char* page : {"icMultiplayScreen", "icMultiplayScreenInGame", "icMultiplayTeamScreen"}) {
        SCOPED_TRACE(page);
        icClient::Create();
        icClient::Instance()->OnRejected("mp_reject_server_full", false);
        Game().PushScreen(page);
        RunFrames(3);
        EXPECT_EQ(Stack(), "icMainMenuScreen");
        delete icClient::Instance();
    }
}

TEST_F(MultiplayerScreensTest, MapCycleReturnsToTheLobbyOnlyAfterThePageHasBeenUpAWhile) {
    StartOnTheMenu();
    icClient::Create();
    icClient::Instance()->SetServerRequestCycling(true);
    Game().PushScreen("icMultiplayScreen");
    RunFrames(10 * 1000 / 20);
    EXPECT_EQ(Stack(), "icMainMenuScreen icMultiplayScreen");
    RunFrames(3 * 1000 / 20);
    EXPECT_EQ(Stack(), "icMainMenuScreen icPDAOverlayManager(icNetworkScreen)");
    delete icClient::Instance();
}

TEST_F(MultiplayerScreensTest, OverTheFlightAClientPageLeavesTheClientToTheFlight) {
    StartOnTheMenu();
    Game().PushScreen("icSpaceFlightScreen");
    RunFrames(3);
    ASSERT_NE(icClient::Instance(), nullptr);
    ASSERT_EQ(icClient::Instance()->State(), FcClient::eState::Playing);
    Game().AddOverlayScreen("icMultiplayScreenInGame");
    RunFrames(2);
    ASSERT_EQ(Stack(),
              "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen icMultiplayScreenInGame)");

    // The flight's overlay leaves for the client, taking the page with it; the page must not pop the menu beneath
    // as well. A flight outside a network game has no network page to go to.
    icClient::Instance()->OnRejected("mp_reject_server_full", false);
    RunFrames(3);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
}

TEST_F(MultiplayerScreensTest, OverTheFlightTheScoresLeaveTheMouseToTheFlight) {
    StartOnTheMenu();
    Game().PushScreen("icSpaceFlightScreen");
    RunFrames(3);
    ASSERT_NE(icClient::Instance(), nullptr);
    Game().AddOverlayScreen("icMultiplayScreenInGame");
    RunFrames(3);
    ASSERT_EQ(Stack(),
              "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen icMultiplayScreenInGame)");
    EXPECT_FALSE(Input().ShowsPointer());
}

TEST(ScoreTableLayoutTest, AFullTableStandsOnItsPanelClearOfTheHUDAtEverySize) {
    using Screen = iiMultiplayClientScreen;
    struct sSize {
        int32_t width;
        int32_t height;
        const char* font;
    };
    // The upper corner panels, the target display and the radar, 128 pixels wide, stand 6 pixels in from the sides,
    // the left one 8 more, and their frames reach 8 pixels beyond them; the reticle's ring reaches 84 pixels above
    // the centre.
    constexpr int32_t kCornerReach = 6 + 8 + 128 + 8;
    constexpr int32_t kRingAboveCentre = 84;
    for (const sSize size : {sSize{640, 480, "font:/fonts/ocrb_10pt"}, sSize{800, 600, "font:/fonts/ocrb_10pt"},
                             sSize{1024, 768, "font:/fonts/ocrb_18pt"}, sSize{1600, 1200, "font:/fonts/ocrb_18pt"}}) {
        const Screen::sTableLayout layout = Screen::TableLayout(size.width, size.height);
        const FcRect<int32_t>& panel = layout.panel;
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        EXPECT_STREQ(layout.font, size.font);
        EXPECT_GT(panel.left, kCornerReach);
        EXPECT_LT(panel.right, size.width - kCornerReach);
        EXPECT_GE(panel.top, Screen::kTopMargin);
        EXPECT_LT(panel.bottom, size.height / 2 - kRingAboveCentre);
        for (int32_t row = 0; row < Screen::kTableRows; ++row) {
            EXPECT_GE(layout.RowTop(row), panel.top) << row;
            EXPECT_LE(layout.RowTop(row) + layout.row_height, panel.bottom) << row;
            EXPECT_GE(layout.row_left, panel.left);
            EXPECT_LE(layout.row_left + layout.row_width, panel.right);
        }
    }
    // A table of three players reaches no further than its last row, which stands where a full table's does.
    const Screen::sTableLayout full = Screen::TableLayout(1024, 768);
    const Screen::sTableLayout short_table = Screen::TableLayout(1024, 768, 4);
    EXPECT_EQ(short_table.RowTop(3), full.RowTop(3));
    EXPECT_EQ(short_table.panel.bottom, full.RowTop(4) + Screen::kPanelPadding);
    EXPECT_LT(short_table.panel.bottom, full.panel.bottom);
}

TEST_F(MultiplayerScreensTest, AGameThatEndsWhileThePDAIsOpenClosesItAndOpensNoOtherOverTheEnd) {
    StartOnTheMenu();
    Game().PushScreen("icSpaceFlightScreen");
    RunFrames(3);
    const std::string flight = Stack();
    Game().PushScreen("icPDAOverlayManager");
    Game().AddOverlayScreen("icSPFlightPDAScreen");
    RunFrames(2);
    ASSERT_EQ(Stack(), flight + " icPDAOverlayManager(icSPFlightPDAScreen)");

    // The server's word that the game is over: the final table goes over the flight, where no PDA hides it.
    icClient::Instance()->OnMessage(
        FMakePtr<FmMultiplayEndGame>(0, FtScoreTable(), FcString(), FcString(), FcString()));
    RunFrames(2);
    EXPECT_EQ(Stack(), flight);

    // Nor does the PDA's key open one over the end of a network game.
    icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_NETWORK);
    const auto* manager = FCast<FcScreenOverlayManager>(Game().CurrentScreen());
    ASSERT_NE(manager, nullptr);
    FcRegistry::Instance().DispatchMessage(manager->Overlays().Head()->ID(),
                                           FMakePtr<FmInputButton>(icSpaceFlightScreenOverlay::CMD_PDA, 1u));
    RunFrames(2);
    EXPECT_EQ(Stack(), flight);
    icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
}

TEST_F(MultiplayerScreensTest, LeavingAFlightWithItsKeyGoesBackToThePageItWasJoinedFrom) {
    OpenTheNetworkPage();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Join();
        Tap(kKeyF10);
        RunFrames(2);
        EXPECT_EQ(Stack(), kAtTheNetworkPage);
    }
}

TEST_F(MultiplayerScreensTest, EscapeGivesUpAJoinWithNoWordOfFailureAndAFlightLeavesOnce) {
    OpenTheNetworkPage();
    Join();
    Input().Tap(kKeyEscape);
    RunFrames(3);
    EXPECT_EQ(Stack(), kAtTheNetworkPage);
    EXPECT_EQ(FcLocalisedText::String(kNotice), "");

    // The flight's key comes in the frame after the session ended, before the flight has left by itself: it leaves
    // once, and the page stays.
    Join();
    server.CloseSession();
    RunFrames(1);
    Input().Tap(kKeyF10);
    RunFrames(3);
    EXPECT_EQ(Stack(), kAtTheNetworkPage);
}

TEST_F(MultiplayerScreensTest, EitherKeyPressedWhileTheJoinedWorldIsBuiltLeavesForThePageOnceItStands) {
    // The server's game is a map of the far reach, with a package that does nothing.
    WriteFile("geog/multiplayer_clusters.ini", "[farreach]\nsystem[] = map:/geog/farreach/alpha\n");
    WriteFile("maps/duel.ini", "[General]\nmap = map:/geog/farreach/alpha\n");
    WritePackage("duel", "export ClientMain() ret\nexport ClientExit() ret\n");
    OpenTheNetworkPage();
    for (const FeKey key : {kKeyEscape, kKeyF10}) {
        SCOPED_TRACE(key);
        Join();
        // The key comes in one of the frames that the build runs, where leaving would pull the world down from
        // inside its own build.
        bool pressed = false;
        bool stood = false;
        FnSystem::SetEventPump([&] {
            if (!pressed && icClient::LoadProgress().m_pass == icClient::LOAD_BUILDING) {
                pressed = true;
                Input().Tap(key);
            }
            return FnSystem::eTickResult::Continue;
        });
        server.SendControl(
            icClient::Instance()->ClientUID(),
            FMakePtr<FmMultiplayWorldInfo>(0, icClient::kProtocolVersion, "ini:/maps/duel", "duel", FcString(), false));
        for (int frame = 0; frame < 6 && icClient::Instance(); ++frame) {
            RunFrames(1);
            stood = stood || (icClient::Instance() && icClient::Instance()->State() == FcClient::eState::Playing);
        }
        FnSystem::SetEventPump(nullptr);
        EXPECT_TRUE(pressed);
        EXPECT_TRUE(stood);
        EXPECT_EQ(Stack(), kAtTheNetworkPage);
        EXPECT_EQ(icClient::Instance(), nullptr);
    }
}

TEST_F(MultiplayerScreensTest, AFailureIsSaidUntilAServerAnswersThatCanBeJoinedAndTheEndOfAGameStays) {
    FcLocalisedText::Instance().AddField("mp_link_lost", "Lost");
    FcLocalisedText::Instance().AddField("mp_server_ended_game", "Ended");
    OpenTheNetworkPage();
    Join();
    LoseTheGame(false);
    EXPECT_EQ(FcLocalisedText::String(kNotice), "Lost");

    // A server that is full is no news to a failure either.
    LoopbackDevice full;
    full.HostSession("Arena", 0, 0);
    RunFrames(2);
    EXPECT_EQ(FcLocalisedText::String(kNotice), "Lost");
    full.CloseSession();
    server.HostSession("Arena", 0, 8);
    RunFrames(2);
    EXPECT_EQ(FcLocalisedText::String(kNotice), "");

    Join();
    LoseTheGame(true);
    server.HostSession("Arena", 0, 8);
    RunFrames(2);
    EXPECT_EQ(FcLocalisedText::String(kNotice), "Ended");
}

}  // namespace

TEST_F(MultiplayerScreensTest, EscapeOverTheScoresInFlightOpensNoPDA) {
    StartOnTheMenu();
    Game().PushScreen("icSpaceFlightScreen");
    RunFrames(3);
    ASSERT_NE(icClient::Instance(), nullptr);
    Game().AddOverlayScreen("icMultiplayScreenInGame");
    RunFrames(3);
    ASSERT_EQ(Stack(),
              "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen icMultiplayScreenInGame)");

    // The page closes itself on the key, by its package's script, which this game has not got; a PDA opened as
    // well was left with nothing on it.
    Input().Tap(kKeyEscape);
    RunFrames(3);
    EXPECT_EQ(Stack(),
              "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen icMultiplayScreenInGame)");
}
