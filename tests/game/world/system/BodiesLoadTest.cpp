/*
 * Checks that loading a system file turns its records into suns, planets, stations, belts and
 * nebulae, with parents, saved state and models in place. The fixture writes a station table and a
 * system file, and each test loads that file or one of its own into a fresh system. What a player
 * has hidden or destroyed passes from one system to the next through the shared save game.
 * Stations come from templates chosen by scene number, and their models arrive only once the
 * system is active and the station is near the player's focus.
 */
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sim/body/Subsim.h"
#include "engine/utils/object/Registry.h"
#include "game/career/SaveGame.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/FieldSphere.h"
#include "game/world/system/Nebula.h"
#include "game/world/system/Planet.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"
#include "game/world/system/Sun.h"
#include "tests/game/support/StarSystems.h"
#include "tests/support/SteppedClock.h"

namespace {

/// A system file of one body of each kind, with a station table whose scene 7 is a station and scene 8 nothing.
class BodiesLoadTest : public StarSystemTest {
protected:
    // The numbers paired with values are places in a body's record, and their meaning depends on
    // the kind. Place 308 holds the class of a sun, the body type of a planet, the scene of a
    // station and the radius of a nebula. A parent is given as a position in this list counted
    // from zero, so parent 1 is World.
    BodiesLoadTest() {
        WriteFile("stations/hub.ini", "[Class]\nname = icStation\n[Properties]\nhit_points = 1000\n");
        WriteFile("station_creation.ini", "[Stations]\nScene[7] = ini:/stations/hub\n");
        FcSystemWriter file;
        file.bodies = {
            {.kind = 5, .name = "Sun", .u8 = {{308, 9}}, .f32 = {{312, 7e8f}}},
            {.kind = 0, .name = "World", .position = {1e10, 0, 0}, .u8 = {{308, 3}, {357, 0}}, .f32 = {{312, 6e6f}}},
            {.kind = 1, .name = "Hub", .position = {1e10, 1e7, 0}, .parent = 1, .u8 = {{308, 7}, {311, 2}}},
            {.kind = 1, .name = "Nothing", .parent = 1, .u8 = {{308, 8}}},
            {.kind = 4, .name = "Belt", .f32 = {{308, 2e10f}, {312, 1e9f}}},
            {.kind = 7, .name = "Veil", .position = {-3e10, 0, 0}, .f32 = {{308, 5e9f}}},
        };
        WriteSystem("geog/test/home", file);
    }

    // Finds the first body of that name, then casts it. Null therefore means either that no body
    // has the name or that the one found is of another class.
    template <typename T>
    T* Body(icSolarSystem& system, const char* name) {
        for (FiSim* sim : system.Sims()) {
            if (sim->Name() == name)
                return FCast<T>(sim);
        }
        return nullptr;
    }

    // The factions and the save game belong to the fixture, so they outlive the systems that the
    // tests create and drop.
    icFactions factions;
    icSaveGame save_game;
};

TEST_F(BodiesLoadTest, EachKindReadsItsOwnRecord) {
    icSolarSystem system;
    ASSERT_TRUE(system.Load("map:/geog/test/home"));
    auto* sun = Body<icSun>(system, "Sun");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->Class(), 9u);
    auto* world = Body<icPlanet>(system, "World");
    ASSERT_NE(world, nullptr);
    EXPECT_EQ(world->BodyType(), 3u);
    EXPECT_FLOAT_EQ(world->Radius(), 6e6f);
    // Parent index 0 is the system centre, which itself has no parent.
    EXPECT_EQ(system.SystemCentre(), sun);
    EXPECT_EQ(world->GeogParent(), sun);
    EXPECT_EQ(sun->GeogParent(), nullptr);
    auto* hub = Body<icStation>(system, "Hub");
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(hub->SceneIndex(), 7u);
    // The record stores 2 at place 311, which the station reads as a population of 400.
    EXPECT_EQ(hub->Population(), 400u);
    EXPECT_EQ(hub->GeogParent(), world);
    // A scene with no template makes nothing, and the record keeps its number.
    EXPECT_EQ(Body<icStation>(system, "Nothing"), nullptr);
    auto* belt = Body<icAsteroidBelt>(system, "Belt");
    ASSERT_NE(belt, nullptr);
    EXPECT_FLOAT_EQ(belt->Width(), 1e9f);
    // Belt is fifth in the file, so its index is 4 even though the record before it made no body.
    // Saved state is kept by index, so skipped records must still be counted.
    EXPECT_EQ(belt->GeographyIndex(), 4u);
    auto* veil = Body<icNebula>(system, "Veil");
    ASSERT_NE(veil, nullptr);
    ASSERT_EQ(veil->ChildCount(), 1u);
    auto* sphere = FCast<icFieldSphere>(veil->Children()[0]);
    // The nebula's extent is carried by a single child sphere, which takes its radius from the
    // record.
    ASSERT_NE(sphere, nullptr);
    EXPECT_TRUE(sphere->ContainsAsteroids());
    EXPECT_FLOAT_EQ(sphere->Radius(), 5e9f);
}

TEST_F(BodiesLoadTest, HiddenPlanetsAndDestroyedStationsStayGone) {
    {
        icSolarSystem system;
        ASSERT_TRUE(system.Load("map:/geog/test/home"));
        auto* world = Body<icPlanet>(system, "World");
        auto* hub = Body<icStation>(system, "Hub");
        ASSERT_NE(world, nullptr);
        ASSERT_NE(hub, nullptr);
        world->SetHidden(true, false);
        // The inner scope ends here and takes the first system with it, so only the save game can
        // carry these two changes over to the second.
        hub->Destroy();
    }
    icSolarSystem system;
    ASSERT_TRUE(system.Load("map:/geog/test/home"));
    // Activation is when bodies may build avatars, so this shows that the hidden planet is passed
    // over even then.
    system.SetAsActiveWorld();
    system.OnBecomeActive();
    auto* world = Body<icPlanet>(system, "World");
    auto* hub = Body<icStation>(system, "Hub");
    ASSERT_NE(world, nullptr);
    ASSERT_NE(hub, nullptr);
    EXPECT_TRUE(world->IsSimFlagSet(FiSim::kHidden));
    EXPECT_EQ(world->Avatar(), nullptr);
    EXPECT_TRUE(hub->IsKilled());
    EXPECT_TRUE(hub->IsSimFlagSet(FiSim::kHidden));
    EXPECT_EQ(hub->State(), icStation::kDestroyedState);
    system.OnBecomeInactive();
}

TEST_F(BodiesLoadTest, AStationTemplateThatMakesNoStationLeavesAvatarLoadingOnForTheBodiesAfterIt) {
    // Scene 8 names a rock, which is no station; the bodies after it in the file still load their models.
    WriteFile("stations/rock.ini", "[Class]\nname = icInertSim\n[Properties]\nhit_points = 10\n");
    WriteFile("station_creation.ini", "[Stations]\nScene[7] = ini:/stations/hub\nScene[8] = ini:/stations/rock\n");
    icSolarSystem system;
    ASSERT_TRUE(system.Load("map:/geog/test/home"));
    EXPECT_NE(Body<icStation>(system, "Hub"), nullptr);
    // Asking for a plain FiSim rules out a body of any class under this name, so the rock was not
    // added to the system.
    EXPECT_EQ(Body<FiSim>(system, "Nothing"), nullptr);
    // The switch is shared by every sim. Stations load without their models, so it must be on
    // again after the load, even when the template turns out not to be a station.
    EXPECT_TRUE(FiSim::LoadAvatars());
}

TEST_F(BodiesLoadTest, AStationAndItsSpewersPortsAreLoadedBareAndTakeOneModelEachAsTheyComeIntoView) {
    WriteFile("scenes/part.lws", "LWSC\n1\n\nAddNullObject <node class=FcSceneNode>\n");
    const auto port = [](int flags) {
        return "[Class]\nname = icDockPort\n[Properties]\nhit_points = 100\ntype_flags = " + std::to_string(flags) +
               "\n[Avatar]\nname = lws:/scenes/part\n";
    };
    // The flag on this port is what gives the station its spewer, and the spewer in turn adds the
    // refuel and cargo ports to the one port that the template lists.
    WriteFile("subsims/dockports/base_port.ini", port(icStation::kSpewerBaseFlag));
    WriteFile("subsims/dockports/refuel_port.ini", port(1));
    WriteFile("subsims/dockports/spewer_cargo_port_only.ini", port(2));
    WriteFile("stations/hub.ini",
              "[Class]\nname = icStation\n[Properties]\nhit_points = 1000\nradius = 45\n"
              "[Avatar]\nname = lws:/scenes/part\n[Subsims]\ntemplate[0] = ini:/subsims/dockports/base_port\n");
    // As in play, where the models come from the prototypes.
    FiSim::CreateCache();
    FcSubsim::CreateCache();
    {
        SteppedClock clock;
        clock.StartTimers(std::chrono::milliseconds(100));
        icSolarSystem system;
        ASSERT_TRUE(system.Load("map:/geog/test/home"));
        EXPECT_TRUE(FiSim::LoadAvatars());
        auto* hub = Body<icStation>(system, "Hub");
        ASSERT_NE(hub, nullptr);
        ASSERT_TRUE(hub->HasSpewer());
        ASSERT_EQ(hub->SubsimArray().Count(), 1 + 1 + icStation::cPodSpewer::kHandlerCount);  // base, refuel, cargo
        EXPECT_EQ(hub->Avatar(), nullptr);
        for (const FcSubsim* subsim : hub->Subsims())
            EXPECT_EQ(subsim->Avatar(), nullptr) << subsim->TemplateName();

        // Each part takes its model from its prototype as the station becomes interesting in the active system.
        system.SetAsActiveWorld();
        system.OnBecomeActive();
        system.Start();
        // With the focus on the hub itself, its distance is zero and the next tick finds it
        // interesting. The clock is advanced first so that the tick has time to work with.
        system.SetPlayerFocus(hub->Position());
        clock.RunFrames(1, std::chrono::milliseconds(100));
        system.Tick();
        EXPECT_NE(hub->Avatar(), nullptr);
        for (const FcSubsim* subsim : hub->Subsims())
            EXPECT_NE(subsim->Avatar(), nullptr) << subsim->TemplateName();
        system.OnBecomeInactive();
        // The system goes out of scope on the next line, so the static pointer must be cleared.
        FcWorld::m_p_active_world = nullptr;
    }
    // The caches go only after the system and its bodies, which took their models from the
    // prototypes, are gone.
    FcSubsim::DestroyCache();
    FiSim::DestroyCache();
}

TEST_F(BodiesLoadTest, SunsSolidPlanetsAndTheGreatStationBarTheWay) {
    // Both scenes use the same template, so only the scene number can explain why one station is
    // an obstacle and the other is not.
    WriteFile("station_creation.ini", "[Stations]\nScene[7] = ini:/stations/hub\nScene[28] = ini:/stations/hub\n");
    FcSystemWriter file;
    file.bodies = {
        {.kind = 5, .name = "Sun", .u8 = {{308, 2}}, .f32 = {{312, 7e8f}}},
        {.kind = 0, .name = "Type 0", .u8 = {{308, 0}}, .f32 = {{312, 1e6f}}},
        {.kind = 0, .name = "Type 1", .u8 = {{308, 1}}, .f32 = {{312, 1e6f}}},
        {.kind = 0, .name = "Type 6", .u8 = {{308, 6}}, .f32 = {{312, 1e6f}}},
        {.kind = 0, .name = "Type 7", .u8 = {{308, 7}}, .f32 = {{312, 1e6f}}},
        {.kind = 1, .name = "Scene 7", .u8 = {{308, 7}}},
        {.kind = 1, .name = "Scene 28", .u8 = {{308, 28}}},
    };
    WriteSystem("geog/test/barred", file);
    icSolarSystem system;
    ASSERT_TRUE(system.Load("map:/geog/test/barred"));
    std::vector<FcString> obstacles;
    for (const icGeography* body : system.LDSObstacles())
        obstacles.push_back(body->Name());
    // Planet types 0 and 7 and scene 7 are left out, and the obstacles keep the order of the file.
    EXPECT_EQ(obstacles, (std::vector<FcString>{"Sun", "Type 1", "Type 6", "Scene 28"}));
}

}  // namespace
