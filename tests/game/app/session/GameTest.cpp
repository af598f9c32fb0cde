/*
 * Drives the application object through its start-up, commands, saving and screen changes, and
 * checks the state left behind. Most tests call Start with a small key scheme, push a screen, then
 * alternate key taps with a counted number of frames, because screens and the client advance frame
 * by frame. Much of the state is static or held in singletons, so tests that set it also put it
 * back, and those that start the application twice tear the first one down before creating the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/frame/input/InputMessages.h"
#include "engine/sim/body/Sim.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/app/client/Client.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/app/session/Game.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/Comms.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/career/Objectives.h"
#include "game/career/ScoreTable.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/LoopbackDevice.h"

/// A loopback device that notes the calls of the game's start-up, and can say that a lobby started the program.
class StartUpNetworkDevice : public LoopbackDevice {
    ZELK_CLASS(StartUpNetworkDevice, LoopbackDevice)

public:
    // The answer is copied when the device is made, so m_lobby has to be set before the
    // application starts.
    StartUpNetworkDevice() { lobby = m_lobby; }
    bool Initialise() override {
        m_calls.push_back("Initialise");
        return true;
    }
    void SetServerApplication(const FcString& name) override {
        m_calls.push_back("Server " + std::string(name.View()));
    }
    bool IsLobbySession() const override {
        m_calls.push_back("IsLobbySession");
        return lobby;
    }
    void Terminate() override {
        m_calls.push_back("Terminate");
        LoopbackDevice::Terminate();
    }

    // Both are static because the application makes the device itself from a configured name. The
    // test can then choose the answer beforehand and read the calls after the device is gone.
    static inline bool m_lobby = false;
    static inline std::vector<std::string> m_calls;
};

// The configuration refers to this class only by its name as a string, so it has to be registered
// under it.
ZELK_REGISTER(StartUpNetworkDevice);

namespace {

constexpr std::string_view kScheme =
    "[Game.Quit]\nKeyboard, Q\n"
    "[Game.ToggleDeveloperMode]\nKeyboard, D\n"
    "[SpaceFlight.Quit]\nKeyboard, Escape\n"
    "[SpaceFlight.Pause]\nKeyboard, P\n";

using icGameTest = GameAppTest;

TEST_F(icGameTest, GameQuitAndTheDeveloperModeAreCommandsOfTheApplication) {
    // A player whose settings do not allow developer mode cannot enter it from the keyboard.
    FcDeveloperMode::Enable(false);
    Start(kScheme);
    Game().PushScreen("icSpaceFlightScreen");
    Tap(kKeyD);
    EXPECT_FALSE(FcDeveloperMode::IsEnabled());
    // The first application and its input mapper go before the second is created, and the setting
    // is changed in between, so that the second start reads it.
    Game().Terminate();
    FcApp::Destroy();
    FcInputMapper::Destroy();

    FcConfig::Instance().SetValue("Debug", "developer_mode", true);
    FcApp::Create("icGame");
    Start(kScheme);
    Game().PushScreen("icSpaceFlightScreen");
    Tap(kKeyD);
    EXPECT_TRUE(FcDeveloperMode::IsEnabled());
    Tap(kKeyD);
    EXPECT_FALSE(FcDeveloperMode::IsEnabled());
    EXPECT_FALSE(Game().QuitRequested());
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

TEST_F(icGameTest, NetworkDeviceOutlivesStartUpOnlyWhenALobbyStartedTheProgram) {
    Start(kScheme);
    // With no device configured, start-up leaves none behind.
    EXPECT_EQ(FiNetworkDevice::Instance(), nullptr);
    Game().Terminate();
    FcApp::Destroy();

    for (const bool lobby : {false, true}) {
        SCOPED_TRACE(lobby);
        StartUpNetworkDevice::m_lobby = lobby;
        StartUpNetworkDevice::m_calls.clear();
        Configure("network_device", FcString("StartUpNetworkDevice"));
        FcInputMapper::Destroy();
        FcApp::Create("icGame");
        Start(kScheme);
        std::vector<std::string> expected = {"Initialise", "Server kavri.icServerApp", "IsLobbySession"};
        // Without a lobby the device is ended as the last step of start-up. With one it stays, and
        // the list stops at IsLobbySession.
        if (!lobby)
            expected.push_back("Terminate");
        EXPECT_EQ(StartUpNetworkDevice::m_calls, expected);
        EXPECT_EQ(FiNetworkDevice::Instance() != nullptr, lobby);
        Game().Terminate();
        FcApp::Destroy();
        // Only the lobby run gets here with a device. It outlives the application, so the test has
        // to end and destroy it itself.
        if (FiNetworkDevice::Instance()) {
            FiNetworkDevice::Instance()->Terminate();
            FiNetworkDevice::Destroy();
        }
    }
    StartUpNetworkDevice::m_lobby = false;
}

TEST_F(icGameTest, ShipInformationModesStepThroughTheirCycleBothWays) {
    const auto press = [](icGame::eCommand command) {
        // The command is sent straight to the game as a message, so this test needs neither Start
        // nor a key scheme.
        Game().OnMessage(FMakePtr<FmInputButton>(static_cast<uint32_t>(command), 1u));
        return static_cast<int>(Game().DebugMode());
    };
    std::vector<int> forward;
    for (int i = 0; i < 8; ++i)
        forward.push_back(press(icGame::CMD_NEXT_SHIP_INFORMATION));
    // The cycle is 0, 1, 2, 3, 4, 7, 6 and back to 0, so it has seven steps and the eighth press
    // gives 1 again. The backward run starts from that 1, which is why its first result is 0.
    EXPECT_EQ(forward, (std::vector<int>{1, 2, 3, 4, 7, 6, 0, 1}));
    std::vector<int> backward;
    for (int i = 0; i < 8; ++i)
        backward.push_back(press(icGame::CMD_PREVIOUS_SHIP_INFORMATION));
    EXPECT_EQ(backward, (std::vector<int>{0, 6, 7, 4, 3, 2, 1, 0}));
    // Mode 5 is not part of the cycle, and stepping from it leaves it as it is.
    Game().SetDebugMode(static_cast<icGame::eDebugMode>(5));
    EXPECT_EQ(press(icGame::CMD_NEXT_SHIP_INFORMATION), 5);
}

TEST_F(icGameTest, EarnedMoviesAreKeptByNameAndOthersAreNever) {
    icGame::SetEarnedMovie(icGame::MOVIE_JAIL_BREAK, true);
    // The value 9 names no movie that is kept: setting it is ignored and asking for it gives
    // false.
    icGame::SetEarnedMovie(static_cast<icGame::eEarnableMovie>(9), true);
    EXPECT_TRUE(icGame::GotEarnedMovie(icGame::MOVIE_JAIL_BREAK));
    EXPECT_TRUE(icGame::m_jail_break);
    EXPECT_FALSE(icGame::GotEarnedMovie(icGame::MOVIE_OUTRO));
    EXPECT_FALSE(icGame::GotEarnedMovie(static_cast<icGame::eEarnableMovie>(9)));
    // The flag is static and would otherwise still be set for later tests.
    icGame::SetEarnedMovie(icGame::MOVIE_JAIL_BREAK, false);
}

TEST_F(icGameTest, SessionIsSavedStartFirstAndNothingIsSavedOutsideOne) {
    FcBitArchive nothing(FcArchive::eMode::Store);
    Game().Serialise(nothing);
    EXPECT_TRUE(nothing.HasFailed());

    // These singletons stand for a running session. Before they exist, Serialise marks the archive
    // as failed, as checked above.
    icObjectives::Create();
    icInventory::Create();
    icLoadout::Create();
    icEmailStore::Create();
    icScoreTable::Create();
    icSPMasterScreen::SetStartSystem("beta");
    icSPMasterScreen::SetStartWaypoint("gate");
    icSPMasterScreen::SetActPackage("act2");
    icObjectives::Instance()->AddToLog("a1_m01");
    FcBitArchive out(FcArchive::eMode::Store);
    Game().Serialise(out);
    ASSERT_FALSE(out.HasFailed());

    // Reading the first three strings by hand fixes their order in the record: start system,
    // waypoint, act package. A change to that order breaks this even if Serialise can still read
    // its own output.
    FcBitArchive start(FcArchive::eMode::Load);
    start.SetBits(out.Bytes(), out.BitCount());
    FcString system, waypoint, act;
    start << system << waypoint << act;
    EXPECT_EQ(system, "beta");
    EXPECT_EQ(waypoint, "gate");
    EXPECT_EQ(act, "act2");

    // The start system is cleared and the objectives are made anew, so "beta" and the one log
    // entry can only come from the archive.
    icSPMasterScreen::SetStartSystem({});
    icObjectives::Destroy();
    icObjectives::Create();
    FcBitArchive in(FcArchive::eMode::Load);
    in.SetBits(out.Bytes(), out.BitCount());
    Game().Serialise(in);
    EXPECT_FALSE(in.HasFailed());
    EXPECT_EQ(icSPMasterScreen::StartSystem(), "beta");
    EXPECT_EQ(icObjectives::Instance()->Count(), 1u);

    icObjectives::Destroy();
    icInventory::Destroy();
    icLoadout::Destroy();
    icEmailStore::Destroy();
    icScoreTable::Destroy();
    icSPMasterScreen::SetStartSystem({});
    icSPMasterScreen::SetStartWaypoint({});
    icSPMasterScreen::SetActPackage({});
}

TEST_F(icGameTest, SolarSystemRecordEndsWithAnEmptyNameThatItsReaderStopsAt) {
    icCluster cluster;
    ASSERT_TRUE(cluster.Load("farreach"));
    FcBitArchive out(FcArchive::eMode::Store);
    Game().SerialiseSolarSystems(out);
    // The number written after the record shows where reading stops. If the reader took too little
    // or too much, the 7 would not come back in its place.
    int32_t trailer = 7;
    out << trailer;

    FcBitArchive in(FcArchive::eMode::Load);
    in.SetBits(out.Bytes(), out.BitCount());
    Game().SerialiseSolarSystems(in);
    int32_t after = 0;
    in << after;
    EXPECT_FALSE(in.HasFailed());
    EXPECT_EQ(after, 7);
}

TEST_F(icGameTest, FlightBuildsItsWorldInAFramePausesAndLeaves) {
    Start(kScheme);
    Game().PushScreen("icSpaceFlightScreen");
    // One frame brings the client to Ready and the next to Playing, which is why the later flight
    // runs two frames before it is used.
    RunFrames(1);
    EXPECT_EQ(Stack(), "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen)");
    ASSERT_NE(icClient::Instance(), nullptr);
    EXPECT_EQ(icClient::Instance()->State(), FcClient::eState::Ready);
    EXPECT_EQ(Game().FrameRateLimit(), 0);

    // A quit that comes before play has begun waits for it: the world is started whole, and then the flight leaves.
    Input().Tap(kKeyEscape);
    RunFrames(1);
    ASSERT_NE(icClient::Instance(), nullptr);
    EXPECT_EQ(icClient::Instance()->State(), FcClient::eState::Playing);
    RunFrames(1);
    EXPECT_EQ(Stack(), "icMainMenuScreen icSPPlayerBaseScreen()");
    EXPECT_EQ(icClient::Instance(), nullptr);

    // SetScreen replaces the top screen, so the base screen is gone from the stack checked below,
    // whereas PushScreen would have kept it.
    Game().SetScreen("icSpaceFlightScreen");
    RunFrames(2);
    ASSERT_EQ(Stack(), "icMainMenuScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen)");
    // The overlay is the first in its manager's list, matching the order in the stack text. The
    // pointer is not owned and must not be used once the flight has left.
    const auto* overlay = FCast<icSpaceFlightScreenOverlay>(
        FCast<FcScreenOverlayManager>(Game().CurrentScreen())->Overlays().Head().get());
    Tap(kKeyP);
    EXPECT_TRUE(overlay->IsPaused());
    Tap(kKeyP);
    EXPECT_FALSE(overlay->IsPaused());

    Tap(kKeyEscape);
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_EQ(icCluster::Instance(), nullptr);
}

TEST_F(icGameTest, NewSinglePlayerSessionFliesAndQuittingToThePDAEndsIt) {
    Start(kScheme);
    // A network game is asked for first, so the single-player type checked below must have been
    // set by the session.
    icSpaceFlightScreenOverlay::JoinNetworkGame(0);
    Game().PushScreen("icSPMasterScreen");
    RunFrames(3);
    EXPECT_EQ(Stack(),
              "icMainMenuScreen icSPMasterScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay icDebugScreen)");
    EXPECT_EQ(icSpaceFlightScreenOverlay::GameType(), icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
    EXPECT_NE(icFactions::Instance(), nullptr);
    EXPECT_NE(icScoreTable::Instance(), nullptr);
    ASSERT_NE(icClient::Instance(), nullptr);
    EXPECT_EQ(icClient::Instance()->State(), FcClient::eState::Playing);

    // Quitting takes both the flight and the session's master screen off the stack, and the
    // session's singletons go with them.
    icSpaceFlightScreenOverlay::QuitToPDA();
    RunFrames(1);
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_EQ(icFactions::Instance(), nullptr);
    EXPECT_EQ(icScoreTable::Instance(), nullptr);
    // Nothing that the session's scripts or world made outlives it.
    EXPECT_TRUE(FiSim::StaticClass()->InstanceIterator().IsDone());
}

TEST_F(icGameTest, SavedGameThatDoesNotLoadEndsTheSessionBeforeItBegins) {
    Start(kScheme);
    icSPMasterScreen::SetSavedGame("nowhere");
    Game().PushScreen("icSPMasterScreen");
    RunFrames(3);
    // The name is static, so it is cleared before the checks and the next session does not try to
    // load it.
    icSPMasterScreen::SetSavedGame({});
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    EXPECT_EQ(icFactions::Instance(), nullptr);
}

// Unlike the network master, which deletes every session singleton at its end, the single-player one deletes only
// those it made.
TEST_F(icGameTest, SinglePlayerSessionLeavesTheSingletonsThatItDidNotMake) {
    Start(kScheme);
    // Constructing this local makes it the comms instance. It lives on the stack, so a session
    // that deleted it would be deleting memory it does not own.
    const icComms comms;
    icSPMasterScreen::SetSavedGame("nowhere");
    Game().PushScreen("icSPMasterScreen");
    RunFrames(3);
    icSPMasterScreen::SetSavedGame({});
    EXPECT_EQ(Stack(), "icMainMenuScreen");
    // The test made no inventory, so its absence shows that the session still clears up its own
    // singletons while leaving the comms in place.
    EXPECT_EQ(icInventory::Instance(), nullptr);
    EXPECT_EQ(icComms::Instance(), &comms);
}

}  // namespace
