#include <gtest/gtest.h>

#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "engine/utils/object/Registry.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/world/cluster/Cluster.h"
#include "tests/game/support/WorldBuilding.h"

namespace {

/// Counts the messages it hears.
class Listener : public FcObject {
public:
    void OnMessage(FcPtr<FmBase> /*message*/) override { ++heard; }
    int heard = 0;
};

/// The in-flight overlay of a single-player game, without the screens of the application round it.
class SpaceFlightTest : public WorldBuildingTest {
protected:
    ~SpaceFlightTest() override {
        icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_SINGLE_PLAYER);
    }

    /// The first tick builds the world, the second starts play.
    void Fly(int ticks = 2) {
        for (int i = 0; i < ticks; ++i)
            overlay->Tick();
    }
    void Press(icSpaceFlightScreenOverlay::eCommand command) {
        FcRegistry::Instance().DispatchMessage(overlay->ID(), FMakePtr<FmInputButton>(command, 1u));
    }
    static FcClient::eState State() { return icClient::Instance()->State(); }

    std::unique_ptr<icSpaceFlightScreenOverlay> overlay = std::make_unique<icSpaceFlightScreenOverlay>();
};

TEST_F(SpaceFlightTest, FirstTicksBuildTheWorldAndStartPlayAndTheOverlayTakesItAllDown) {
    ASSERT_NE(icClient::Instance(), nullptr);
    Fly(1);
    EXPECT_EQ(State(), FcClient::eState::Ready);
    Fly(1);
    EXPECT_EQ(State(), FcClient::eState::Playing);
    EXPECT_NE(icCluster::Instance(), nullptr);
    overlay.reset();
    EXPECT_EQ(icClient::Instance(), nullptr);
    EXPECT_EQ(icCluster::Instance(), nullptr);
    EXPECT_EQ(icPlayerPilot::Instance(), nullptr);
}

TEST_F(SpaceFlightTest, PauseOnlyInPlayAndThePauseScreenHoldsBackOtherMessages) {
    Listener other;
    overlay->Pause(true);
    EXPECT_FALSE(overlay->IsPaused());
    Fly();

    overlay->Pause(false);
    EXPECT_TRUE(overlay->IsPaused());
    EXPECT_FALSE(overlay->IsPauseScreenShown());
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    EXPECT_EQ(other.heard, 1);
    overlay->Unpause();

    Press(icSpaceFlightScreenOverlay::CMD_PAUSE);
    EXPECT_TRUE(overlay->IsPauseScreenShown());
    EXPECT_FALSE(icCluster::Instance()->IsRunning());
    EXPECT_TRUE(FcScriptableBindings::Instance().Suspended());
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    EXPECT_EQ(other.heard, 1);

    // The filter hands the overlay its own commands, so the same key unpauses.
    Press(icSpaceFlightScreenOverlay::CMD_PAUSE);
    EXPECT_FALSE(overlay->IsPaused());
    EXPECT_TRUE(icCluster::Instance()->IsRunning());
    EXPECT_FALSE(FcScriptableBindings::Instance().Suspended());
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    EXPECT_EQ(other.heard, 2);
}

TEST_F(SpaceFlightTest, NetworkGameCannotBePaused) {
    Fly();
    icSpaceFlightScreenOverlay::SetGameType(icSpaceFlightScreenOverlay::GAME_NETWORK);
    Press(icSpaceFlightScreenOverlay::CMD_PAUSE);
    EXPECT_FALSE(overlay->IsPaused());
    // Nor does the PDA stop its world: the player's ship flies on, and can be shot down, under it.
    overlay->Pause(false);
    EXPECT_TRUE(icCluster::Instance()->IsRunning());
}

TEST_F(SpaceFlightTest, OverlayDeletedWhilePausedGivesBackInputAndBindings) {
    Listener other;
    Fly();
    overlay->Pause(true);
    ASSERT_TRUE(overlay->IsPauseScreenShown());
    overlay.reset();
    EXPECT_FALSE(FcScriptableBindings::Instance().Suspended());
    FcRegistry::Instance().DispatchMessage(other.ID(), FMakePtr<FmInputButton>(0u, 1u));
    EXPECT_EQ(other.heard, 1);
}

TEST_F(SpaceFlightTest, JoiningANetworkGameForgetsAnEarlierLobby) {
    const uint32_t lobby_joins = FcClient::InitialisedFromLobbyCount();
    icSpaceFlightScreenOverlay::JoinNetworkGameFromLobby();
    icSpaceFlightScreenOverlay::JoinNetworkGame(2);
    EXPECT_EQ(icSpaceFlightScreenOverlay::GameType(), icSpaceFlightScreenOverlay::GAME_NETWORK);
    // Without a network device the session cannot be joined, and the flight ends on its first tick.
    Fly(1);
    EXPECT_FALSE(icClient::Instance()->IsInitialised());
    EXPECT_EQ(FcClient::InitialisedFromLobbyCount(), lobby_joins);

    icSpaceFlightScreenOverlay::JoinNetworkGameFromLobby();
    Fly(1);
    EXPECT_EQ(FcClient::InitialisedFromLobbyCount(), lobby_joins + 1);
}

}  // namespace
