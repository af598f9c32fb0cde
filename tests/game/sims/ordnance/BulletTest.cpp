#include <cmath>
#include <memory>
#include <vector>

#include "engine/sim/collision/LineCollider.h"
#include "engine/utils/maths/Approximate.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/sims/ordnance/Projectile.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// Bullets from the fixture's template, stepped by hand. Most steps of a grown streak only count themselves, so
/// these check that what a caller sees is what steps taken one by one would give.
class BulletTest : public WeaponFixture {
protected:
    icBullet& Launch(float lifetime, const FcDoubleVector& position = {}) {
        std::unique_ptr<FiSim> sim = FiSim::Create("ini:/ordnance/bullet");
        auto* bullet = FCast<icBullet>(sim.get());
        EXPECT_NE(bullet, nullptr);
        world->PlaceSim(sim.release(), position);
        bullet->SetLifetime(lifetime);
        bullet->SetVelocity({0, 0, kBulletSpeed});
        return *bullet;
    }

    static float SegmentLength(const icBullet& bullet) {
        const auto* line = FCast<FcLineCollider>(bullet.Collider());
        return line ? -line->Length() : -1;
    }
};

TEST_F(BulletTest, ABulletAgesStepByStepAndDiesOnTheFirstStepPastItsLifetime) {
    struct sCase {
        float seconds;
        float lifetime;
    };
    // Steps that do not add up exactly, a lifetime that a step lands on, and one of more steps than a run takes.
    for (const sCase c : {sCase{0.016f, 2}, sCase{0.1f, 0.3f}, sCase{0.25f, 1}, sCase{0.001f, 3}}) {
        SCOPED_TRACE(c.seconds);
        icBullet& bullet = Launch(c.lifetime);
        bullet.Simulate(c.seconds);  // the first tick
        float age = 0;
        int steps = 0;
        while (!bullet.IsSimFlagSet(FiSim::kDestroyed) && steps < 10000) {
            bullet.Simulate(c.seconds);
            age += c.seconds;
            ++steps;
            ASSERT_EQ(bullet.Age(), age) << steps;
            ASSERT_EQ(bullet.IsSimFlagSet(FiSim::kDestroyed), age > c.lifetime) << steps;
        }
        EXPECT_TRUE(bullet.IsSimFlagSet(FiSim::kDestroyed));
        EXPECT_NEAR(bullet.Position().z, kBulletSpeed * c.seconds * steps, 1e-2 * steps);
    }
}

TEST_F(BulletTest, ASteadyBulletAnswersAChangeOfLifetimeSpeedOrStepAtOnce) {
    constexpr float kSeconds = 0.016f;
    icBullet& bullet = Launch(2);
    for (int i = 0; i < 10; ++i)
        bullet.Simulate(kSeconds);
    EXPECT_FLOAT_EQ(SegmentLength(bullet), kBulletSpeed * kSeconds);
    const float aged = bullet.Age();
    EXPECT_NEAR(bullet.CurrentDamage(), kBulletDamage, 1e-4);

    // A faster shot spans a longer segment from its next step on.
    bullet.SetProperty("speed", FcValue(2 * kBulletSpeed));
    bullet.Simulate(kSeconds);
    EXPECT_FLOAT_EQ(SegmentLength(bullet), 2 * kBulletSpeed * kSeconds);
    EXPECT_FLOAT_EQ(bullet.Radius(), 2 * kBulletSpeed * kSeconds);
    EXPECT_EQ(bullet.Age(), aged + kSeconds);

    // So does a longer step, and the run that follows keeps the new segment.
    for (int i = 0; i < 3; ++i)
        bullet.Simulate(2 * kSeconds);
    EXPECT_FLOAT_EQ(SegmentLength(bullet), 4 * kBulletSpeed * kSeconds);

    // Its damage follows the age reached, and a lifetime cut short ends it on its next step.
    while (bullet.Age() < 1)
        bullet.Simulate(kSeconds);
    EXPECT_NEAR(bullet.CurrentDamage(), kBulletDamage * std::exp2(1 - bullet.Age() / 0.5f), 1e-4);
    bullet.SetLifetime(bullet.Age() + kSeconds);
    bullet.Simulate(kSeconds);
    EXPECT_FALSE(bullet.IsSimFlagSet(FiSim::kDestroyed));
    bullet.Simulate(kSeconds);
    EXPECT_TRUE(bullet.IsSimFlagSet(FiSim::kDestroyed));
}

TEST_F(BulletTest, ACountedStepLeavesTheBoltAsAFullStepWould) {
    // Steady stretches broken by frames of other lengths, as a real frame rate gives.
    std::vector<float> steps(40, 0.016f);
    for (const float odd : {0.017f, 0.016f, 0.017f, 0.001f, 0.1f})
        steps.push_back(odd);
    steps.insert(steps.end(), 200, 0.016f);

    // A short streak, whose segment is the step's flight, and a long one, whose growth lengthens the segment.
    for (const float length : {20.0f, 60.0f}) {
        SCOPED_TRACE(length);
        // Two bolts with the same streak; the second's run is ended before each step, so it takes full steps only.
        const auto launch = [&] {
            FnRandom::SetSeed(7);
            icBullet& bullet = Launch(1.5f);
            bullet.SetProperty("length", FcValue(length));
            return &bullet;
        };
        icBullet& counted = *launch();
        icBullet& full = *launch();
        ASSERT_EQ(counted.LengthFactor(), full.LengthFactor());
        for (size_t i = 0; i < steps.size() && !full.IsSimFlagSet(FiSim::kDestroyed); ++i) {
            SCOPED_TRACE(i);
            full.SetLifetime(full.Lifetime());
            counted.Simulate(steps[i]);
            full.Simulate(steps[i]);
            ASSERT_EQ(counted.Age(), full.Age());
            ASSERT_EQ(counted.CurrentDamage(), full.CurrentDamage());
            ASSERT_EQ(counted.Position(), full.Position());
            ASSERT_EQ(counted.Radius(), full.Radius());
            ASSERT_EQ(SegmentLength(counted), SegmentLength(full));
            ASSERT_EQ(counted.LengthFactor(), full.LengthFactor());
            ASSERT_EQ(counted.IsSimFlagSet(FiSim::kDestroyed), full.IsSimFlagSet(FiSim::kDestroyed));
        }
        EXPECT_TRUE(full.IsSimFlagSet(FiSim::kDestroyed));
    }
}

TEST_F(BulletTest, AHitKnocksAShipAsHardWhateverElseIsHitInTheSameTick) {
    // Each volley strikes its hulks in one tick: one hulk alone, then two far apart, then three. A bolt strikes
    // with the mass it lightens to, the root of its damage at the default mass scale of 0.01, and head on, so
    // that the blow is the bounce of one and a half times its speed through the two inverse masses alone.
    const float bolt_mass = FApproxSqrt(kBulletDamage) * 0.01f;
    std::vector<float> knocks;
    for (const int hulks : {1, 2, 3}) {
        SCOPED_TRACE(hulks);
        std::vector<icShip*> targets;
        std::vector<icBullet*> bolts;
        for (int i = 0; i < hulks; ++i) {
            const FcDoubleVector lane(100000.0 * (int(knocks.size()) * 4 + i), 0, 0);
            targets.push_back(&SpawnShip("ini:/ships/hulk", lane + FcDoubleVector(0, 0, 300)));
            bolts.push_back(&Launch(2, lane));
        }
        const float hit_points = targets[0]->HitPoints();
        for (int ticks = 0; targets[0]->HitPoints() == hit_points && ticks < 60; ++ticks)
            Tick();
        // The struck bolts stay in the world until the next tick's housekeeping.
        for (size_t i = 0; i < targets.size(); ++i) {
            ASSERT_LT(targets[i]->HitPoints(), hit_points) << i;
            const float blow = 1.5f * kBulletSpeed / (1 / bolt_mass + 1 / targets[i]->Mass());
            EXPECT_NEAR(targets[i]->Velocity().z, blow / targets[i]->Mass(), 1e-3f * blow / targets[i]->Mass()) << i;
            // The bolt bounces back off the hulk rather than being thrown on into it.
            EXPECT_NEAR(bolts[i]->Velocity().z, kBulletSpeed - blow / bolt_mass, 1e-3f * kBulletSpeed) << i;
        }
        knocks.push_back(targets[0]->Velocity().z);
        for (icShip* target : targets)
            target->SetVelocity({});
    }
    EXPECT_FLOAT_EQ(knocks[1], knocks[0]);
    EXPECT_FLOAT_EQ(knocks[2], knocks[0]);
}

TEST_F(BulletTest, ANewBoltTakesTheAlignedBlockOfTheOneFreedLast) {
    std::unique_ptr<FiSim> first = FiSim::Create("ini:/ordnance/bullet");
    ASSERT_NE(first, nullptr);
    const void* block = first.get();
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignof(icBullet), 0u);
    first.reset();
    const std::unique_ptr<FiSim> second = FiSim::Create("ini:/ordnance/bullet");
    EXPECT_EQ(second.get(), block);
}

}  // namespace
