/*
 * Checks stations inside a solar system: how a scene number finds its template, what a map record
 * sets, how destruction is remembered from one load to the next, and what copies and assignments
 * carry over. The fixture writes one template file, and Load makes a station from it, sets the
 * scene and index, feeds it a hand-filled record and then adds it to the fixture's system. The
 * destruction test goes further and builds a second system with the same name, where a new station
 * has to pick up the remembered state.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/utils/object/Registry.h"
#include "game/world/system/Region.h"
#include "game/world/system/Station.h"
#include "tests/game/support/Bodies.h"

namespace {

class StationTest : public BodiesTest {
protected:
    StationTest() { WriteFile("stations/hub.ini", "[Class]\nname = icStation\n[Properties]\nhit_points = 1000\n"); }

    /// A station of the hub template, as the loader makes it from a record.
    icStation& Load(int16_t index, uint8_t scene, uint8_t state, uint8_t population) {
        std::unique_ptr<FiSim> sim = FiSim::Create("ini:/stations/hub");
        auto* station = FCast<icStation>(sim.get());
        EXPECT_NE(station, nullptr);
        // From here no smart pointer frees the station. It goes on as a plain pointer to AddSim
        // below.
        sim.release();
        cRecord record;
        record.Byte(308, scene);
        record.Byte(309, state);
        record.Byte(311, population);
        station->SetScene(scene);
        station->SetGeographyIndexDirect(static_cast<uint16_t>(index));
        station->Load(record, nullptr);
        system.AddSim(station);
        return *station;
    }
};

TEST_F(StationTest, TheSceneTableIsReadOnceForEachStartOfTheResources) {
    WriteFile("station_creation.ini", "[Stations]\nScene[3] = ini:/stations/hub\n");
    EXPECT_EQ(icStation::Scene(3), "ini:/stations/hub");
    EXPECT_EQ(icStation::Scene(4), "");
    // Read on first use and kept: the file changing under it goes unseen...
    WriteFile("station_creation.ini", "[Stations]\nScene[4] = ini:/stations/hub\n");
    // If the file were read again on a miss, scene 4 would now give the hub.
    EXPECT_EQ(icStation::Scene(4), "");

    // ...until the resources start again, which may bring another table or none.
    Resources().Terminate();
    Resources().Initialise();
    EXPECT_EQ(icStation::Scene(3), "");
    EXPECT_EQ(icStation::Scene(4), "ini:/stations/hub");
    std::filesystem::remove("station_creation.ini");
    // Adding a search path makes the table be read afresh as well. A table still kept from before
    // would go on giving the hub for scene 4, though its file is gone.
    Resources().AddSearchPath("elsewhere");
    EXPECT_EQ(icStation::Scene(4), "");
}

TEST_F(StationTest, TheRecordGivesStatePopulationAndNoCollisions) {
    icStation& station = Load(2, 30, 5, 3);
    EXPECT_EQ(station.State(), 5u);
    // The record's byte of 3 comes out as 600 here and a byte of 4 as 800 in the copy test, so one
    // step is worth 200.
    EXPECT_EQ(station.Population(), 600u);
    EXPECT_FLOAT_EQ(station.RadiusOfInfluence(), 30000);
    EXPECT_TRUE(station.IsAsteroidBase());
    EXPECT_FALSE(station.IsAsteroid());
    EXPECT_TRUE(station.IsSimFlagSet(FiSim::kNoCollision));
    EXPECT_FALSE(station.HasSpewer()) << "no cargo base port";
    EXPECT_FALSE(station.Spew(nullptr));
    // The kind follows the scene number at once: 30 is an asteroid base and 26 an asteroid, and
    // here one excludes the other.
    station.SetScene(26);
    EXPECT_TRUE(station.IsAsteroid());
    EXPECT_FALSE(station.IsAsteroidBase());
}

TEST_F(StationTest, DestructionIsRememberedAndRepeatedOnTheNextLoad) {
    icStation& station = Load(4, 1, 7, 0);
    station.SetPosition({1000, 0, 0});
    // The station sits at {1000, 0, 0}, so the two regions are 4 and 5 units off. The first still
    // counts as centred on it and the second no longer does.
    icLDSIRegion own({1000, 4, 0}, 5000);
    icLDSIRegion other({1000, 5, 0}, 5000);
    system.AddRegion(own);
    system.AddRegion(other);
    station.Destroy();
    // Only the region centred on the station goes with it.
    ASSERT_EQ(system.Regions().Count(), 1u);
    EXPECT_EQ(system.Regions()[0], &other);
    // The system holds a pointer to this local and outlives the test body, so the region is taken
    // out before it goes out of scope.
    system.RemoveRegion(other);
    EXPECT_TRUE(station.IsDestroyed());
    EXPECT_TRUE(station.IsHidden());
    EXPECT_TRUE(station.IsKilled());
    EXPECT_EQ(station.State(), icStation::kDestroyedState);
    // Destroy overwrites the live state but keeps the record's 7 apart from it.
    EXPECT_EQ(station.SavedState(), 7u);
    EXPECT_EQ(station.World(), &system);

    // The next visit loads it again, destroyed from the start, with no avatar.
    icSolarSystem again;
    // The name of the system and the index 4 are repeated on purpose, since the new station shares
    // nothing else with the old one but its template.
    again.SetName(system.Name());
    std::unique_ptr<FiSim> sim = FiSim::Create("ini:/stations/hub");
    auto* reloaded = FCast<icStation>(sim.release());
    ASSERT_NE(reloaded, nullptr);
    reloaded->SetGeographyIndexDirect(4);
    again.AddSim(reloaded);
    again.SetAsActiveWorld();
    reloaded->RestoreSavedState();
    EXPECT_TRUE(reloaded->IsKilled());
    EXPECT_TRUE(reloaded->IsSimFlagSet(FcFlags(FiSim::kHidden) | FiSim::kNoCollision));
    // The system is active by now, so a missing avatar comes from the destruction and not from an
    // inactive world.
    reloaded->CreateAvatar();
    EXPECT_EQ(reloaded->Avatar(), nullptr);
}

TEST_F(StationTest, CopiesKeepTheirDataButNoSpewer) {
    icStation& station = Load(5, 7, 2, 4);
    const std::unique_ptr<FcObject> copy = station.Clone();
    auto* cloned = FCast<icStation>(copy.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->SceneIndex(), 7u);
    EXPECT_EQ(cloned->State(), 2u);
    EXPECT_EQ(cloned->Population(), 800u);
    // The source has index 5, but a clone has no place on the map yet and reads as -1.
    EXPECT_EQ(int32_t(cloned->GeographyIndex()), -1);
    EXPECT_EQ(cloned->FieldSphere(), nullptr);
}

TEST_F(StationTest, AssignmentTakesTheDataAndKeepsItsOwnSimAndSpewer) {
    icStation& source = Load(5, 7, 2, 4);
    // Scene, state and population all differ from the source's, so the checks below can tell a
    // copied value from one that was there before.
    icStation& target = Load(6, 1, 0, 1);
    const uint32_t id = target.ID();
    target = source;
    EXPECT_EQ(target.SceneIndex(), 7u);
    EXPECT_EQ(target.State(), 2u);
    EXPECT_EQ(target.Population(), 800u);
    // The sim's own part is not copied over: it is still the same body in the same place of the world.
    EXPECT_EQ(target.ID(), id);
    EXPECT_EQ(target.GeographyIndex(), 6u);
    EXPECT_EQ(target.World(), &system);
    EXPECT_FALSE(target.HasSpewer());
}

}  // namespace
