/*
 * Checks what bodies placed in a system have in common: indices, parent links, hiding, saved
 * state, copying and collision. A body's geography index is the key to both its parent link and
 * its record in the save game, and a parent is looked up among the bodies of the same system.
 * Hiding a body changes its sim flags, its sensor visibility and its record together. A body
 * outside a system has no record to change.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "engine/utils/object/Registry.h"
#include "game/world/system/Planet.h"
#include "game/world/system/Sun.h"
#include "tests/game/support/Bodies.h"
#include "tests/support/TestSim.h"

namespace {

using GeographyTest = BodiesTest;

// Puts the IDs in ascending order so that the set's own order does not matter. Expected lists must
// ascend too, which holds when bodies are listed in the order of their creation.
std::vector<uint32_t> Sorted(const FcSet<uint32_t>& set) {
    std::vector<uint32_t> ids(set.begin(), set.end());
    std::ranges::sort(ids);
    return ids;
}

TEST_F(GeographyTest, HidingIsRecordedOnceAndTakesTheBodyOutOfSight) {
    icPlanet& planet = AddBody<icPlanet>(3);
    planet.SetSensorVisibility(true);
    planet.SetHidden(true, false);
    EXPECT_TRUE(planet.IsHidden());
    EXPECT_TRUE(save_game.IsHidden(system.Name(), 3));
    EXPECT_TRUE(planet.IsSimFlagSet(FcFlags(FiSim::kHidden) | FiSim::kNoCollision));
    EXPECT_FALSE(planet.VisibleToSensor());

    // Already hidden: nothing changes, not even the sensors.
    planet.SetSensorVisibility(true);
    planet.SetHidden(true, false);
    EXPECT_TRUE(planet.VisibleToSensor());

    planet.SetHidden(false, true);
    EXPECT_FALSE(planet.IsHidden());
    EXPECT_FALSE(planet.IsAnySimFlagSet(FcFlags(FiSim::kHidden) | FiSim::kNoCollision));
    // Showing the body again leaves no flag behind in its saved record.
    EXPECT_EQ(save_game.Flags(system.Name(), 3), 0u);
}

TEST_F(GeographyTest, DestroyOnlyHidesAndTakesOffTheMap) {
    icPlanet& planet = AddBody<icPlanet>(2);
    planet.SetSensorVisibility(true);
    planet.SetMapVisibility(true);
    ASSERT_TRUE(planet.IsVisibleOnMap());
    planet.Destroy();
    // The planet stays in its system after Destroy. Unlike SetHidden, Destroy leaves sensor
    // visibility as it was, and the body does not count as destroyed.
    EXPECT_EQ(planet.World(), &system);
    EXPECT_TRUE(planet.IsHidden());
    EXPECT_TRUE(planet.VisibleToSensor());
    EXPECT_FALSE(planet.IsVisibleOnMap());
    EXPECT_FALSE(planet.IsDestroyed());
}

TEST_F(GeographyTest, ABodyInNoWorldCountsAsHiddenAndRecordsNothing) {
    icPlanet planet;
    planet.SetGeographyIndex(4);
    EXPECT_TRUE(planet.IsHidden());
    EXPECT_FALSE(planet.IsVisibleOnMap());
    // Without a world there is no system name to file a record under, so the call has no effect
    // and the save game stays empty.
    planet.SetDestroyed(true);
    EXPECT_FALSE(planet.IsDestroyed());
    EXPECT_EQ(save_game.GeographyRecordCount(), 0u);
    // Showing still clears the flags, but builds nothing outside an active system.
    planet.SetSimFlag(FiSim::kHidden);
    planet.SetHidden(false, false);
    EXPECT_FALSE(planet.IsSimFlagSet(FiSim::kHidden));
    EXPECT_EQ(planet.Avatar(), nullptr);
}

TEST_F(GeographyTest, IndicesAreSixteenBitsSignExtended) {
    icPlanet& planet = AddBody<icPlanet>(1);
    // Only the low sixteen bits are kept: 0x1ffff becomes 0xffff, which is -1 as a signed value
    // and widens to 0xffffffff. A small index such as 7 passes unchanged.
    planet.SetGeographyParentIndex(0x1ffff);
    EXPECT_EQ(planet.GeographyParentIndex(), 0xffffffffu);
    planet.SetGeographyIndex(7);
    EXPECT_EQ(planet.GeographyIndex(), 7u);
    EXPECT_TRUE(planet.IsVisibleOnMap());
}

TEST_F(GeographyTest, ParentsAndChildrenAreFoundByIndex) {
    // The second number is the parent's index: the planet at 2 circles the sun at 1 and has a moon
    // at 3 and a second sun at 4. The body at 5 names parent 9, which does not exist, so it is
    // nobody's child here.
    icSun& sun = AddBody<icSun>(1);
    icPlanet& world = AddBody<icPlanet>(2, 1);
    icPlanet& moon = AddBody<icPlanet>(3, 2);
    icSun& companion = AddBody<icSun>(4, 2);
    AddBody<icPlanet>(5, 9);
    EXPECT_EQ(world.GeogParent(), &sun);
    EXPECT_EQ(moon.GeogParent(), &world);
    EXPECT_EQ(sun.GeogParent(), nullptr);

    FcSet<uint32_t> children;
    world.GeogChildren(0, children);
    EXPECT_EQ(Sorted(children), (std::vector<uint32_t>{moon.ID(), companion.ID()}));
    // The filter leaves its own class out.
    world.GeogChildren(icSun::StaticClassID(), children);
    EXPECT_EQ(Sorted(children), std::vector<uint32_t>{moon.ID()});
    EXPECT_EQ(Sorted(world.OrbitingPlanets()), std::vector<uint32_t>{companion.ID()});
}

TEST_F(GeographyTest, CopiesKeepTheirClassAndLoseTheirIndices) {
    icPlanet& planet = AddBody<icPlanet>(2, 1);
    planet.SetBodyType(3);
    icSun& sun = AddBody<icSun>(1);
    sun.SetClass(icSun::eClass{9});

    const std::unique_ptr<FcObject> planet_copy = planet.Clone();
    const std::unique_ptr<FcObject> sun_copy = sun.Clone();
    auto* p = FCast<icPlanet>(planet_copy.get());
    auto* s = FCast<icSun>(sun_copy.get());
    ASSERT_NE(p, nullptr);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(p->BodyType(), 3u);
    EXPECT_EQ(s->Class(), 9u);
    // Two bodies with one index would share a saved record and confuse parent lookups, so a copy
    // starts with -1 for both indices.
    EXPECT_EQ(int32_t(p->GeographyIndex()), -1);
    EXPECT_EQ(int32_t(p->GeographyParentIndex()), -1);
    EXPECT_EQ(s->SunAvatar(), nullptr);
}

TEST_F(GeographyTest, SavedStateIsRestoredWithoutBuildingAnything) {
    // The record is written before the body exists, as when a saved game is loaded ahead of its
    // system.
    save_game.SetHidden(system.Name(), 6, true);
    icPlanet& planet = AddBody<icPlanet>(6);
    planet.SetBodyType(3);
    planet.SetRadius(1000);
    // Visibility is set first so that its loss below can only come from restoring the record.
    planet.SetSensorVisibility(true);
    Activate();
    planet.RestoreSavedState();
    EXPECT_TRUE(planet.IsSimFlagSet(FcFlags(FiSim::kHidden) | FiSim::kNoCollision));
    EXPECT_FALSE(planet.VisibleToSensor());
    // A hidden body never gets an avatar.
    planet.CreateAvatar();
    EXPECT_EQ(planet.Avatar(), nullptr);
}

TEST_F(GeographyTest, FixedBodiesDoNotCollideWithEachOther) {
    icPlanet& planet = AddBody<icPlanet>(1);
    icSun& sun = AddBody<icSun>(2);
    // A sim that is not a geography body stands in for a ship, since the exemption covers fixed
    // bodies only among themselves.
    TestSim ship(1, 1);
    EXPECT_FALSE(planet.CanCollideWithBody(sun));
    EXPECT_TRUE(planet.CanCollideWithBody(ship));
}

}  // namespace
