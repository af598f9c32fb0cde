#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/sim/world/World.h"
#include "engine/utils/native/System.h"
#include "game/app/client/Client.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/SaveGame.h"
#include "tests/game/support/StarSystems.h"
#include "tests/support/SteppedClock.h"

/// The cluster "farreach" of two systems, "alpha" and "beta", and a session that starts in alpha.
class FarReachTest : public StarSystemTest {
protected:
    FarReachTest() {
        WriteSystem("geog/farreach/alpha");
        WriteSystem("geog/farreach/beta");
        WriteClusters(
            "[farreach]\n"
            "system[] = map:/geog/farreach/alpha\nmap_coords[] = (1, 0, 0)\n"
            "system[] = map:/geog/farreach/beta\nmap_coords[] = (2, 0, 0)\n");
        icSPMasterScreen::m_start_system = "alpha";
    }
    ~FarReachTest() override {
        icSPMasterScreen::m_start_system = FcString();
        FcWorld::m_p_active_world = nullptr;
        FcScriptEngine::Instance().Resume();
    }

    SteppedClock clock;
    icSaveGame save;
};

/// Builds worlds of the far reach with no application round them. Each frame that a build runs from inside itself
/// is recorded with the step's caption, and may be given a function to run.
class WorldBuildingTest : public FarReachTest {
protected:
    WorldBuildingTest() {
        FnSystem::SetGameTick([this] {
            frames.push_back(icClient::LoadCaption().CString());
            if (during_frame)
                during_frame();
            return answer_quit ? FnSystem::eTickResult::Quit : FnSystem::eTickResult::Continue;
        });
    }
    ~WorldBuildingTest() override { FnSystem::SetGameTick(nullptr); }

    /// Initialises and starts a single-player client, and ticks it until it has built its world.
    static void BuildSinglePlayer(icClient& client) {
        client.InitialiseSinglePlayer();
        client.Start();
        client.Tick();
    }

    std::vector<std::string> frames;
    std::function<void()> during_frame;
    bool answer_quit = false;  ///< The frames report that the player asked to quit.
};
