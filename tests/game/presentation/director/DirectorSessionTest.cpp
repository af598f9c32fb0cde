#include <memory>
#include <string>

#include "engine/frame/input/InputMessages.h"
#include "engine/utils/object/Registry.h"
#include "game/app/screens/SpaceFlightScreen.h"
#include "game/presentation/director/Director.h"
#include "tests/game/support/GameApp.h"

namespace {

using D = icDirector;
using Overlay = icSpaceFlightScreenOverlay;

constexpr std::string_view kScheme = "[SpaceFlight.Quit]\nKeyboard, Escape\n[Game.Quit]\nKeyboard, Q\n";
/// The director's command that skips the end of play.
constexpr uint32_t kSkip = 17;

/// A single-player flight over the master screen, whose director is put in end mode and skipped out of as if the
/// session were of the type; answers the screens that are left. m_below holds those that stood under the master.
class DirectorSessionTest : public GameAppTest {
protected:
    ~DirectorSessionTest() override { Overlay::SetGameType(Overlay::GAME_SINGLE_PLAYER); }

    /// Flies, and hands the view to the end of play; says what went wrong, or nothing.
    std::string EnterTheEnd(Overlay::eGameType type) {
        Start(kScheme);
        Overlay::JoinNetworkGame(0);
        Game().PushScreen("icSPMasterScreen");
        RunFrames(3);
        const std::string flying = Stack();
        const size_t master = flying.find("icSPMasterScreen icSpaceFlightScreen(icSpaceFlightScreenOverlay");
        if (master == std::string::npos)
            return "not flying: " + flying;
        m_below = flying.substr(0, master == 0 ? 0 : master - 1);
        Overlay::SetGameType(type);
        // Where the world does not make a director, the test brings its own.
        if (!D::Instance())
            m_own_director = std::make_unique<D>();
        D* director = D::Instance();
        if (!director || !director->ChangeMode(D::MODE_END, true))
            return "no director";
        return {};
    }

    std::string SkipTheEnd(Overlay::eGameType type) {
        if (std::string failure = EnterTheEnd(type); !failure.empty())
            return failure;
        D* director = D::Instance();
        // The first skip shows the score sheet, the second leaves.
        for (int skip = 0; skip < 2; ++skip)
            FcRegistry::Instance().DispatchMessage(director->ID(), FMakePtr<FmInputButton>(kSkip, 1u));
        RunFrames(1);
        return Stack();
    }

    std::unique_ptr<D> m_own_director;
    std::string m_below;
};

TEST_F(DirectorSessionTest, SkippingTheEndOfASinglePlayerGameEndsTheSession) {
    const std::string stack = SkipTheEnd(Overlay::GAME_SINGLE_PLAYER);
    EXPECT_EQ(stack, m_below);
}

TEST_F(DirectorSessionTest, SkippingTheEndOfANetworkGameLeavesTheFlightButNotTheGame) {
    // Popping to a master screen, which a network game does not have, would empty the stack and quit.
    const std::string stack = SkipTheEnd(Overlay::GAME_NETWORK);
    EXPECT_EQ(stack.find("icSpaceFlightScreen"), std::string::npos) << stack;
    EXPECT_EQ(stack.rfind(m_below + (m_below.empty() ? "" : " ") + "icSPMasterScreen", 0), 0u) << stack;
    EXPECT_FALSE(Game().QuitRequested());
}

TEST_F(DirectorSessionTest, TheEndOfPlayHoldsTheFlightsKeysButNotTheQuitKey) {
    ASSERT_EQ(EnterTheEnd(Overlay::GAME_SINGLE_PLAYER), "");
    const std::string ended = Stack();
    Tap(kKeyEscape);
    EXPECT_EQ(Stack(), ended);
    EXPECT_FALSE(Game().QuitRequested());
    Tap(kKeyQ);
    EXPECT_TRUE(Game().QuitRequested());
}

}  // namespace
