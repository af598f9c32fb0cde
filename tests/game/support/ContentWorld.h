#pragma once

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

#include "engine/sim/body/Subsim.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "game/career/SaveGame.h"
#include "game/sims/base/Sim.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/Graphics.h"
#include "tests/support/SteppedClock.h"

/// The game's baked content, with the factions and the saved game that its sims ask for, and an empty world that is
/// the active one. The sims made from the content are cached as the game caches them, until the test ends.
class BakedContentTest : public testing::Test {
protected:
    BakedContentTest() {
        FiSim::CreateCache();
        world->SetAsActiveWorld();
    }
    ~BakedContentTest() override {
        world.reset();
        FcWorld::m_p_active_world = nullptr;
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
        FcWorld::DeleteWorldlessSims();
    }

    ScopedContent m_content;
    ScopedGraphics m_graphics;
    SteppedClock clock;
    icFactions factions;
    icSaveGame save;
    std::unique_ptr<FcWorld> world = std::make_unique<FcWorld>();
};

/// That world running on a fixed step of 20 ms, as the game runs it with nobody round it. The pilots draw from the
/// engine's shared sequence: each test starts it where a process does, so that it plays the same whatever ran
/// before it.
class ContentWorldTest : public BakedContentTest {
protected:
    static constexpr std::chrono::milliseconds kFrame{20};
    static constexpr int kFramesPerSecond = 50;

    ContentWorldTest() {
        FnRandom::SetSeed(1);
        clock.StartTimers(kFrame);
        world->SetInterestingRange(1e6f);
        world->Start();
    }

    /// A sim of the content, placed in the world, which owns it.
    iiSim* Place(const char* request, const FcDoubleVector& at) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        auto* placed = FCast<iiSim>(sim.get());
        EXPECT_NE(placed, nullptr) << request;
        world->PlaceSim(sim.release(), at);
        return placed;
    }

    void Tick() {
        clock.RunFrames(1, kFrame);
        world->Tick();
    }
};
