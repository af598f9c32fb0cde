/*
 * Checks how a starting place is picked around a centre point. Choose gets the centre, a player
 * number, the ships to keep away from and, after a death, the killer's position. The tests take
 * its result and measure distances to the centre, to ships or to the killer. They state their
 * bounds mainly in the class's own constants, so they follow a change of radius or spacing.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/server/SpawnPoints.h"

namespace {

double Distance(const FcDoubleVector& a, const FcDoubleVector& b) {
    return std::sqrt((a - b).MagnitudeSquared());
}

const FcDoubleVector kCentre{1000, 50, -2000};

TEST(SpawnPointsTest, PlayersWhoJoinTogetherBeginApartOnTheRing) {
    std::vector<FcDoubleVector> taken;
    // No call is told of the places already given out, so the spacing has to come from the player
    // number alone.
    for (uint32_t player = 2; player < 10; ++player) {
        const FcDoubleVector place = icSpawnPoints::Choose(kCentre, player, {}, std::nullopt);
        EXPECT_NEAR(Distance(place, kCentre), icSpawnPoints::kRingRadius, 1e-6) << player;
        EXPECT_EQ(place.y, kCentre.y);
        for (const FcDoubleVector& other : taken)
            EXPECT_GE(Distance(place, other), icSpawnPoints::kClearance) << player;
        taken.push_back(place);
    }
}

TEST(SpawnPointsTest, ALifeNeverBeginsNearAnotherShip) {
    // A ship sits on the player's own place, another just off the next one.
    const FcDoubleVector own = icSpawnPoints::Choose(kCentre, 2, {}, std::nullopt);
    const std::vector<FcDoubleVector> others{own, own + FcDoubleVector(150, 0, 0), kCentre};
    const FcDoubleVector place = icSpawnPoints::Choose(kCentre, 2, others, std::nullopt);
    for (const FcDoubleVector& other : others)
        EXPECT_GE(Distance(place, other), icSpawnPoints::kClearance);
}

TEST(SpawnPointsTest, ALifeAfterADeathBeginsAsFarFromTheKillerAsThePlacesAllow) {
    const FcDoubleVector killer = kCentre + FcDoubleVector(0, 0, icSpawnPoints::kRingRadius);
    const std::vector<FcDoubleVector> alone{killer};
    const FcDoubleVector place = icSpawnPoints::Choose(kCentre, 3, alone, killer);
    // The far side of the outermost ring.
    const double outermost = icSpawnPoints::kRingRadius + (icSpawnPoints::kRingCount - 1) * icSpawnPoints::kRingSpacing;
    EXPECT_NEAR(Distance(place, killer), icSpawnPoints::kRingRadius + outermost, 1e-6);

    // With that place taken, the next farthest that is clear.
    const std::vector<FcDoubleVector> with_another{killer, place};
    const FcDoubleVector second = icSpawnPoints::Choose(kCentre, 3, with_another, killer);
    EXPECT_GE(Distance(second, place), icSpawnPoints::kClearance);
    // The killer sits on the innermost ring, where no two points are more than two radii apart, so
    // a greater distance proves that the second choice is on an outer ring too.
    EXPECT_GT(Distance(second, killer), icSpawnPoints::kRingRadius * 2);
}

TEST(SpawnPointsTest, WhereEveryPlaceIsCrowdedTheRoomiestIsTaken) {
    std::vector<FcDoubleVector> crowd;
    for (uint32_t player = 0; player < icSpawnPoints::kPlacesPerRing; ++player) {
        for (uint32_t ring = 0; ring < icSpawnPoints::kRingCount; ++ring) {
            // With no ships about, Choose returns the player's place on the innermost ring.
            // Scaling that offset by (radius + ring * spacing) / radius gives the place in the
            // same direction on each further ring.
            const FcDoubleVector inner = icSpawnPoints::Choose(kCentre, player, {}, std::nullopt) - kCentre;
            const double scale = 1 + ring * icSpawnPoints::kRingSpacing / icSpawnPoints::kRingRadius;
            // Every place has a ship 50 m off it, but one, whose ship is 150 m off.
            const double offset = player == 4 && ring == 1 ? 150 : 50;
            crowd.push_back(kCentre + FcDoubleVector(inner.x * scale + offset, 0, inner.z * scale));
        }
    }
    // Player 0 asks, but the roomiest place lies in player 4's direction on ring 1, so the search
    // has to leave the player's own place.
    const FcDoubleVector place = icSpawnPoints::Choose(kCentre, 0, crowd, std::nullopt);
    double nearest = 1e9;
    for (const FcDoubleVector& ship : crowd)
        nearest = std::min(nearest, Distance(place, ship));
    EXPECT_NEAR(nearest, 150, 1e-6);
}

}  // namespace
