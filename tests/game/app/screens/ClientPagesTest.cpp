#include <gtest/gtest.h>

#include "engine/sim/client/Client.h"
#include "engine/sim/world/World.h"
#include "game/app/client/Client.h"
#include "tests/game/support/GameApp.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Scripts.h"
#include "tests/support/TestSim.h"

namespace {

constexpr std::string_view kScheme = "[Game.Quit]\nKeyboard, Q\n";

/// A flight with a sim in its world that adds up the seconds it is given to think.
class ClientPagesTest : public GameAppTest {
protected:
    ClientPagesTest() {
        WritePackage("ifrontendgui", "export MainMenuScreen() ret\n");
        Configure("network_device", FcString(LoopbackDevice::m_static_class_name));
    }
    ~ClientPagesTest() override { FcClient::WasRejected(); }

    void Fly() {
        Start(kScheme);
        RunFrames(2);
        Game().PushScreen("icSpaceFlightScreen");
        RunFrames(3);
        ASSERT_NE(icClient::Instance(), nullptr);
        ASSERT_EQ(icClient::Instance()->State(), FcClient::eState::Playing);
        FcWorld* world = icClient::Instance()->World();
        ASSERT_NE(world, nullptr);
        auto* sim = new TestSim();
        sim->Hooks().think = [this](float seconds) { m_thought += seconds; };
        world->AddSim(sim);
    }
    /// The world's seconds over these frames.
    float SecondsOver(int frames) {
        m_thought = 0;
        RunFrames(frames);
        return m_thought;
    }

    ScopedScripts scripts;
    float m_thought = 0;
};

TEST_F(ClientPagesTest, OverTheFlightAClientPageLeavesTheWorldItsOwnPace) {
    // Ten frames of the flight alone are ten frames of the world, give or take part of one. The loading frames
    // before them come ten a second, and the engine's time is the mean of the last eight frames: those go first.
    constexpr int kSmoothedFrames = 8;
    Fly();
    RunFrames(kSmoothedFrames);
    const float ten_frames = 10 * std::chrono::duration<float>(kFrameTime).count();
    const float slack = ten_frames / 10 * 0.75f;
    ASSERT_NEAR(SecondsOver(10), ten_frames, slack);
    for (const char* page : {"icMultiplayScreen", "icMultiplayScreenInGame", "icMultiplayTeamScreen"}) {
        SCOPED_TRACE(page);
        Game().AddOverlayScreen(page);
        RunFrames(2);
        ASSERT_NE(Stack().find(page), std::string::npos) << Stack();
        EXPECT_NEAR(SecondsOver(10), ten_frames, slack);
        Game().RemoveLastOverlay();
        RunFrames(2);
    }
}

}  // namespace
