/*
 * Checks which hits a point defence of the player's ship stops, and how two of them divide the
 * hostiles. Each test mounts LDAs from templates written on the spot, puts hostiles on the
 * player's contact list and runs some frames, because an LDA must first pick its hostile and
 * charge. Stopping has an element of chance, so the tests ask for most of the hits from the right
 * side and for none from the wrong one.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/utils/maths/Random.h"
#include "game/pilots/player/PlayerLDA.h"
#include "tests/game/support/PlayerFixture.h"

namespace {

class PlayerLDATest : public PlayerFixture {
protected:
    // The split of power is static and outlasts a test, so it is put back to equal thirds.
    ~PlayerLDATest() override { iiShipSystem::SetTRIPosition(1.0f / 3, 1.0f / 3, 1.0f / 3); }

    /// A point defence facing forward, as the ship's templates would make it.
    icPlayerLDA& MountLDA(const std::string& properties = {}) {
        // The number gives each LDA a template of its own, so two in one test can differ in their
        // properties.
        const std::string name = "lda" + std::to_string(m_ldas++);
        // The extra properties come last and override the defaults: with capacity = 10 followed by
        // capacity = 0, the LDA has no store.
        WriteFile(name + ".ini",
                  "[Class]\nname = icPlayerLDA\n[Properties]\npower = 100\ncoverage = 90\n"
                  "field_coverage = 20\ncapacity = 10\nshield_energy_cost = 1\nupdate_time = 0\n" +
                      properties);
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* lda = FCast<icPlayerLDA>(subsim.get());
        EXPECT_NE(lda, nullptr);
        // The ship takes ownership here, so the returned reference is good for as long as the ship
        // keeps the subsim.
        own.AddSubsim(subsim.release());
        return *lda;
    }

    /// A ship the player's list shows as hostile.
    icShip& Hostile(const FcDoubleVector& position) {
        icShip& ship = SpawnShip("ini:/ships/bare", position);
        list->SetSimAsHostile(ship.ID());
        return ship;
    }

    /// Frames of sensing and charging.
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            list->Update(kFrameSeconds);
            Tick();
        }
    }

    // Counts the hits stopped out of that many. The direction is the one the fire travels in, so
    // fire from a hostile ahead has a negative z. The frame after each hit lets the LDA recharge;
    // without it, a store of 10 at a cost of 1 could not pay for the 15 stops that the first test
    // expects.
    int Stops(icPlayerLDA& lda, const FcVector& direction, int hits) {
        int stopped = 0;
        for (int hit = 0; hit < hits; ++hit) {
            if (lda.AttemptIntercept(own.Position(), 0, direction))
                ++stopped;
            Run(1);
        }
        return stopped;
    }

    int m_ldas = 0;
};

TEST_F(PlayerLDATest, StopsHitsFromTheHostileItWatchesOnly) {
    iiShipSystem::SetTRIPosition(0, 0, 1);
    FnRandom::SetSeed(3);
    icPlayerLDA& lda = MountLDA();
    icShip& enemy = Hostile({0, 0, 2000});
    Run(20);
    ASSERT_EQ(lda.TrackedSim(), enemy.ID());
    ASSERT_FLOAT_EQ(lda.Energy(), lda.Capacity());
    // Fire from the hostile, coming back along -z, is stopped nearly always.
    EXPECT_GE(Stops(lda, {0, 0, -1}, 20), 15);
    // From behind, or from well off the hostile's bearing, never.
    EXPECT_EQ(Stops(lda, {0, 0, 1}, 10), 0);
    // This fire comes in 45 degrees off the bearing of the hostile, which is straight ahead.
    EXPECT_EQ(Stops(lda, FcVector(-1, 0, -1).Normalised(), 10), 0);
}

TEST_F(PlayerLDATest, TheShipTakesNoDamageFromAStoppedShot) {
    iiShipSystem::SetTRIPosition(0, 0, 1);
    FnRandom::SetSeed(5);
    // No frames run between the shots below, so nothing recharges; at no cost the store cannot run
    // down either.
    MountLDA("shield_energy_cost = 0\n");
    icShip& enemy = Hostile({0, 0, 2000});
    Run(20);
    iiSim* shot = new iiSim;
    world->PlaceSim(shot, {0, 0, 100});
    const float hit_points = own.HitPoints();
    int stopped = 0;
    for (const float speed : {-500.0f, 500.0f}) {
        // The velocity of the shot is all that differs between the two passes. The damage call is
        // the same in both, down to its direction and the hostile's ID.
        shot->SetVelocity({0, 0, speed});
        for (int hit = 0; hit < 10; ++hit) {
            const float before = own.HitPoints();
            own.ApplyWeaponDamage(1, 100, own.Position(), {0, 0, 1}, *shot, enemy.ID(), iiSim::DS_Weapon);
            stopped += own.HitPoints() == before ? 1 : 0;
        }
        // Shots from the hostile ahead are stopped; those from behind all land.
        if (speed < 0)
            EXPECT_GE(stopped, 8);
        else
            EXPECT_LT(own.HitPoints(), hit_points - 9);
    }
}

TEST_F(PlayerLDATest, WithoutAStoreOnlyTheCostOfAStopDecides) {
    iiShipSystem::SetTRIPosition(0, 0, 1);
    // Capacity 0 never charges: a stop that costs nothing is still made, one that costs energy never.
    icPlayerLDA& free = MountLDA("capacity = 0\nshield_energy_cost = 0\n");
    icPlayerLDA& costly = MountLDA("capacity = 0\nshield_energy_cost = 1\n");
    Hostile({0, 0, 2000});
    Run(5);
    EXPECT_EQ(free.Energy(), 0);
    EXPECT_GE(Stops(free, {0, 0, -1}, 10), 7);
    EXPECT_EQ(Stops(costly, {0, 0, -1}, 10), 0);
}

TEST_F(PlayerLDATest, TwoLDAsShareTwoHostilesAndBothWatchOne) {
    icPlayerLDA& first = MountLDA();
    icPlayerLDA& second = MountLDA();
    icShip& near = Hostile({0, 100, 1000});
    Run(3);
    EXPECT_EQ(first.TrackedSim(), near.ID());
    EXPECT_EQ(second.TrackedSim(), near.ID());
    Hostile({0, -100, 1500});
    Run(3);
    EXPECT_NE(first.TrackedSim(), 0u);
    EXPECT_NE(second.TrackedSim(), 0u);
    // Which of the two changes over to the new hostile is left open; they only have to differ.
    EXPECT_NE(first.TrackedSim(), second.TrackedSim());
}

}  // namespace
