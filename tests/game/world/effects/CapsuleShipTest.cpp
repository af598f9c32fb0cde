/*
 * Checks that a blank built straight from a ship copies the ship's width and height.
 */
#include "game/world/effects/CapsuleEntryBlankAvatar.h"
#include "tests/game/support/ShipFixture.h"

namespace {

using CapsuleShipTest = ShipFixture;

TEST_F(CapsuleShipTest, AShipsBlankTakesItsProportions) {
    icShip& ship = SpawnShip();
    ship.AttachAvatar(std::make_unique<FcSceneNode>());
    const icCapsuleEntryBlankAvatar blank(&ship);
    EXPECT_EQ(blank.Width(), ship.Width());
    EXPECT_EQ(blank.Height(), ship.Height());
    // A ship 50 long with a bounding radius of 30 would get a length of 60.
    EXPECT_EQ(blank.Length(), std::max(ship.Length(), 2 * ship.BoundsRadius()));
}

}  // namespace
