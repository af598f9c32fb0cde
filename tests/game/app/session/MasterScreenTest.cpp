/*
 * Checks that a body of a loaded solar system shows on the star map while a session's singletons
 * exist. The fixture writes a small system file, the test creates the singletons, loads that file
 * and asks the planet, then destroys the singletons and looks for leftovers.
 */
#include <gtest/gtest.h>

#include "game/app/session/MasterScreen.h"
#include "game/career/SaveGame.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/Planet.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/StarSystems.h"

namespace {

/// The session's making and unmaking, without a screen round them.
class Session : public iiMasterScreen {
public:
    static void Begin() { CreateSessionSingletons(); }
    static void End() { DestroySessionSingletons(eRelease::Own); }
};

class MasterScreenTest : public StarSystemTest {
protected:
    MasterScreenTest() {
        FcSystemWriter file;
        file.bodies = {
            {.kind = 5, .name = "Sun", .u8 = {{308, 9}}, .f32 = {{312, 7e8f}}},
            {.kind = 0, .name = "World", .position = {1e10, 0, 0}, .u8 = {{308, 3}, {357, 0}}, .f32 = {{312, 6e6f}}},
        };
        WriteSystem("geog/test/home", file);
    }
};

TEST_F(MasterScreenTest, ASessionRemembersItsSystemsSoThatTheirBodiesShowOnTheStarMap) {
    // Null here proves that the instance found after Begin was made by it and not left over from
    // an earlier test.
    ASSERT_EQ(icSaveGame::Instance(), nullptr);
    Session::Begin();
    ASSERT_NE(icSaveGame::Instance(), nullptr);
    {
        // The inner scope destroys the system before End, so its bodies go while the session's
        // singletons still stand.
        icSolarSystem system;
        ASSERT_TRUE(system.Load("map:/geog/test/home"));
        const icPlanet* world = nullptr;
        for (FiSim* sim : system.Sims())
            if (sim->Name() == "World")
                world = FCast<icPlanet>(sim);
        ASSERT_NE(world, nullptr);
        EXPECT_TRUE(world->IsVisibleOnMap());
    }
    Session::End();
    EXPECT_EQ(icSaveGame::Instance(), nullptr);
    EXPECT_EQ(icFactions::Instance(), nullptr);
}

}  // namespace
