/*
 * Checks a star system from loading to leaving: the bodies, links and text table it builds from
 * files, the save game flags it applies, and what happens to its sims, scripts and nebula. The
 * load tests write a file first and then load it by its map name. A body's position in that file,
 * counted from zero, is the index by which links, parents and saved flags refer to it. A save game
 * reaches Load without being passed to it, so it must exist and hold its flags beforehand.
 */
#include <gtest/gtest.h>

#include "engine/graphics/nodes/LightNode.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/object/Registry.h"
#include "game/career/SaveGame.h"
#include "game/world/system/AsteroidBelt.h"
#include "game/world/system/LagrangePoint.h"
#include "game/world/system/PlayerShip.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/StarSystems.h"
#include "tests/support/Scripts.h"
#include "tests/support/TestSim.h"

namespace {

class SolarSystemTest : public StarSystemTest {
protected:
    // Runs before the system member is destroyed, so the global player pointer is already cleared
    // by then.
    ~SolarSystemTest() override { icPlayerShip::Set(nullptr); }

    /// A sim of the system that is not geography.
    TestSim& Add(FcFlags flags = 0) {
        auto* sim = new TestSim(1, 1);
        sim->SetSimFlag(flags);
        system.AddSim(sim);
        return *sim;
    }
    // Looks a sim up by number, because a pointer to one that may have been deleted must not be
    // followed. Tests take the ID while the sim is still alive.
    static bool Exists(uint32_t id) { return FcRegistry::Instance().FindInstance(id) != nullptr; }

    icSolarSystem system;
};

TEST_F(SolarSystemTest, LoadNamesTheSystemAndAddsItsTextTable) {
    WriteSystem("geog/far/home");
    // The folder "far" plays no part in the table's name; only the last part of the system's name
    // does.
    WriteFile("text/geog/home.csv", "home_star,The Home Star\n");
    {
        // The inner scope destroys the system, so that the lookup after it can show the text is
        // gone.
        icSolarSystem loaded;
        ASSERT_TRUE(loaded.Load("map:/geog/far/home"));
        EXPECT_EQ(loaded.Name(), "map:/geog/far/home");
        EXPECT_FALSE(loaded.IsLoading());
        EXPECT_EQ(FcLocalisedText::Instance().Field("home_star", 0), "The Home Star");
    }
    // The system takes its table with it.
    EXPECT_NE(FcLocalisedText::Instance().Field("home_star", 0), "The Home Star");
}

TEST_F(SolarSystemTest, LoadBuildsTheBodiesOfTheFileWithTheirLinksAndSavedState) {
    FcSystemWriter file;
    file.bodies.push_back({.kind = 2, .name = "Centre", .parent = 0});
    file.bodies.push_back({.kind = 2, .name = "Gate", .position = {1e6, 0, 0}, .u32 = {{308, 7}}});
    file.bodies.push_back({.kind = 6, .name = "Gunstar"});
    file.bodies.push_back({.kind = 2, .name = "Far Gate", .parent = 2});
    // Destinations are split at semicolons, empty ones are dropped and the rest are put in lower
    // case, so the first link gives two. A link of "0" stands for no destination.
    file.links = {{1, "Voroviriz;;Ossian"}, {3, "0"}};
    WriteSystem("geog/far/home", file);
    icSaveGame save;
    // Only body 3 is marked unknown. The gate at index 1 has no entry and must come out known.
    save.SetKnown("map:/geog/far/home", 3, false);
    ASSERT_TRUE(system.Load("map:/geog/far/home"));

    EXPECT_EQ(system.SimCount(), 3u);  // the gunstar keeps its number and stays out
    EXPECT_EQ(system.LagrangePointSet().Count(), 3u);
    ASSERT_NE(system.SystemCentre(), nullptr);
    EXPECT_EQ(system.SystemCentre()->Name(), "Centre");
    EXPECT_FALSE(system.SystemCentre()->VisibleToSensor());
    auto* gate = FCast<icLagrangePointWaypoint>(system.GeographyAtIndex(1));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Position().x, 1e6);
    EXPECT_EQ(gate->SecondBodyIndex(), 7);
    ASSERT_EQ(gate->DestinationCount(), 2u);
    EXPECT_EQ(gate->Destination(0u), "voroviriz");
    EXPECT_EQ(gate->Destination(1u), "ossian");
    EXPECT_TRUE(gate->IsKnown());
    EXPECT_TRUE(gate->IsVisibleOnMap());
    // The gunstar's slot stays empty instead of closing up, so index 3 still finds the Far Gate.
    EXPECT_EQ(system.GeographyAtIndex(2), nullptr);
    auto* far = FCast<icLagrangePointWaypoint>(system.GeographyAtIndex(3));
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->DestinationCount(), 0u);
    EXPECT_FALSE(far->IsKnown());
}

TEST_F(SolarSystemTest, BodyHiddenOnTheMapStaysHiddenOnItAfterALoad) {
    FcSystemWriter file;
    file.bodies.push_back({.kind = 2, .name = "Centre"});
    file.bodies.push_back({.kind = 2, .name = "Secret Gate"});
    file.bodies.push_back({.kind = 2, .name = "Open Gate"});
    WriteSystem("geog/far/home", file);
    icSaveGame save;
    save.SetMapHidden("map:/geog/far/home", 1, true);
    ASSERT_TRUE(system.Load("map:/geog/far/home"));
    EXPECT_FALSE(system.GeographyAtIndex(1)->IsVisibleOnMap());
    // The load must only read the flag. If setting up the body wrote its own state back, the save
    // would forget that the gate was hidden.
    EXPECT_TRUE(save.IsHiddenOnMap("map:/geog/far/home", 1));
    EXPECT_TRUE(system.GeographyAtIndex(2)->IsVisibleOnMap());
}

TEST_F(SolarSystemTest, BodiesOfEveryKindTakeTheirPlacesAndParents) {
    FcSystemWriter file;
    file.bodies.push_back({.kind = 5, .name = "Sun", .u8 = {{308, 3}}, .f32 = {{312, 5e8f}}});
    file.bodies.push_back({.kind = 0, .name = "Rock", .position = {1e9, 0, 0}, .u8 = {{308, 3}}, .f32 = {{312, 1e6f}}});
    file.bodies.push_back({.kind = 0, .name = "Gas", .position = {2e9, 0, 0}, .u8 = {{308, 0}}, .f32 = {{312, 1e7f}}});
    file.bodies.push_back({.kind = 4, .name = "Belt", .parent = 1, .f32 = {{308, 1e8f}, {312, 1e7f}}});
    file.bodies.push_back({.kind = 6, .name = "Gunstar"});
    file.bodies.push_back({.kind = 7, .name = "Veil", .position = {0, 3e9, 0}, .parent = 4, .f32 = {{308, 5e7f}}});
    WriteSystem("geog/far/home", file);
    ASSERT_TRUE(system.Load("map:/geog/far/home"));

    // Every sun shines as far as the light record says, and blocks travel, as a solid planet does.
    EXPECT_EQ(system.SystemCentre()->Radius(), icSolarSystem::kSunRadius);
    ASSERT_EQ(system.SunLights().Count(), 1u);
    EXPECT_EQ(system.SunLights()[0].radius, icSolarSystem::kSunRadius);
    // The two obstacles are the sun and Rock. Gas, with body type 0, does not block travel.
    ASSERT_EQ(system.LDSObstacles().Count(), 2u);
    EXPECT_EQ(system.LDSObstacles()[1]->Name(), "Rock");
    EXPECT_EQ(system.BodySet().Count(), 2u);
    auto* belt = FCast<icAsteroidBelt>(system.GeographyAtIndex(3));
    ASSERT_NE(belt, nullptr);
    // The file gives the belt no position of its own. Its parent index of 1 is Rock, and the belt
    // is centred there.
    EXPECT_EQ(belt->Centre(), FcDoubleVector(1e9, 0, 0));
    EXPECT_EQ(belt->GeographyParentIndex(), 1u);
    // The nebula belongs to the gunstar, which never entered the world.
    ASSERT_NE(system.GeographyAtIndex(5), nullptr);
    EXPECT_EQ(system.GeographyAtIndex(5)->GeogParent(), nullptr);
    EXPECT_EQ(system.GeographyAtIndex(5)->StrongChildCount(), 1u);  // its field sphere
}

TEST_F(SolarSystemTest, MissingOrDamagedFileIsRefused) {
    WriteFile("geog/far/broken.map", "\x00\x00\x00\x05 not a system");
    EXPECT_FALSE(system.Load("map:/geog/far/missing"));
    EXPECT_FALSE(system.Load("map:/geog/far/broken"));
    // A refused file must leave neither a name nor a raised loading flag behind, and a first
    // failure must not upset the second attempt.
    EXPECT_TRUE(system.Name().IsEmpty());
    EXPECT_FALSE(system.IsLoading());
}

TEST_F(SolarSystemTest, SaveGameKnowsTheSystemByItsName) {
    WriteSystem("geog/far/home");
    ASSERT_TRUE(system.Load("map:/geog/far/home"));
    icSaveGame save;
    save.SetHidden("map:/geog/far/home", 3, true);
    save.SetKnown("map:/geog/far/home", 4, false);
    // Hidden and unknown are separate flags: body 3 is hidden but known, body 4 is unknown but not
    // hidden. The system overloads must find the same entries as the name used to set them.
    EXPECT_TRUE(save.IsHidden(system, 3));
    EXPECT_FALSE(save.IsHidden(system, 4));
    EXPECT_FALSE(save.IsKnown(system, 4));
    EXPECT_TRUE(save.IsKnown(system, 3));
    EXPECT_EQ(save.Flags(system, 4), icSaveGame::GF_Unknown);
}

TEST_F(SolarSystemTest, TextTableIsNamedFromTheLastSlash) {
    // The middle folder is dropped, so systems in different folders that share a last part also
    // share a table name. A name whose only slash is at the start, or that has none, gives no
    // table.
    EXPECT_EQ(icSolarSystem::TextTable("map:/geog/far/home"), "csv:/text/geog/home");
    EXPECT_EQ(icSolarSystem::TextTable("/home"), "");
    EXPECT_EQ(icSolarSystem::TextTable("home"), "");
}

TEST_F(SolarSystemTest, BecomingInactiveDeletesPassingTrafficButKeepsThePlayer) {
    const uint32_t traffic = Add().ID();
    const uint32_t kept = Add(FiSim::kKeepWhenUninteresting).ID();
    TestSim& root = Add(FiSim::kKeepWhenUninteresting);
    // The rider carries no keep flag itself. It stays because the sim it is attached to has one.
    auto* rider = new TestSim(1, 1);
    root.AttachChild(rider, {}, {});
    TestSim& player = Add();
    // The player also lacks the keep flag, so being the player is all that saves it.
    icPlayerShip::Set(&player);

    system.OnBecomeInactive();
    EXPECT_FALSE(Exists(traffic));
    EXPECT_TRUE(Exists(kept));
    EXPECT_TRUE(system.ContainsSim(rider));
    EXPECT_EQ(player.World(), nullptr);
    // The system has let go of the player without deleting it, so the test has to.
    delete &player;
}

TEST_F(SolarSystemTest, EnteringAndLeavingRunTheirScriptHooksInOrder) {
    ScopedScripts scripts;
    // Each script records its own number, so the recorded values show both which hooks ran and in
    // what order. The enter hooks must run in the order the file lists them.
    WritePackage("story",
                 "export Arrive() pushi8 1 call Probe.Record 1 pop ret\n"
                 "export Greet() pushi8 2 call Probe.Record 1 pop ret\n"
                 "export Depart() pushi8 3 call Probe.Record 1 pop ret");
    WriteFile("scripts.ini", "[System]\nenter[] = Story.Arrive\nenter[] = Story.Greet\nexit[] = Story.Depart\n");
    system.OnBecomeActive();
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2}));
    system.OnBecomeInactive();
    EXPECT_EQ(scripts.values, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(SolarSystemTest, NebulaOpacityStaysBetweenNoneAndFull) {
    system.EnterNebula(5000, "images/sfx/cloud", {0.5f, 0.5f, 1});
    // Entering sets the clip distance at once but starts with no opacity; that is set separately.
    EXPECT_EQ(system.NebulaOpacity(), 0);
    EXPECT_EQ(system.NebulaClipDistance(), 5000);
    system.SetNebulaOpacity(-0.5f);
    EXPECT_EQ(system.NebulaOpacity(), 0);
    system.SetNebulaOpacity(2);
    EXPECT_EQ(system.NebulaOpacity(), 1);
    // Opacity stands at 1 here, so the zero that follows comes from leaving and not from the
    // clamp.
    system.LeaveNebula();
    EXPECT_EQ(system.NebulaOpacity(), 0);
}

TEST_F(SolarSystemTest, ListsKeepDuplicatesAndLoseTheFirstOnRemoval) {
    FcLightNode first_node, second_node;
    FiSceneNode* first = &first_node;
    FiSceneNode* second = &second_node;
    system.AddParticleField(first);
    system.AddParticleField(second);
    system.AddParticleField(first);
    system.RemoveParticleField(first);
    ASSERT_EQ(system.ParticleFields().Count(), 2u);
    // The list held first, second, first. Filling the freed front slot with the last entry gives
    // first, second, whereas closing the gap would give second, first. Callers cannot rely on the
    // order surviving a removal.
    EXPECT_EQ(system.ParticleFields()[0], first);
    EXPECT_EQ(system.ParticleFields()[1], second);
    // Removing null, which is not in the list, must leave both entries in place.
    system.RemoveParticleField(nullptr);
    EXPECT_EQ(system.ParticleFields().Count(), 2u);
}

}  // namespace
