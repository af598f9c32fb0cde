/*
 * Checks explosions and shockwaves: their size, lifetime, damage and push. Waves come from ini
 * templates and grow as the world ticks, 0.1 s at a time. Finer cases skip the world's own
 * collision pass: they set a radius or position by hand and call `OnCollision` directly, so each
 * effect can be read on its own.
 */
#include "engine/sim/collision/Collider.h"
#include "game/sims/ordnance/Blast.h"
#include "game/world/effects/VisualEffects.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class BlastTest : public WeaponFixture {
protected:
    BlastTest() {
        WriteFile("blasts/wave.ini",
                  "[Class]\nname = icShockwave\n[Properties]\ninitial_damage_rate = 100\nfront_depth = 0.2\n"
                  "final_radius = 1000\nlifetime = 10\n");
        WriteFile("blasts/flash.ini", "[Class]\nname = icShockwave\n[Properties]\nfinal_radius = 1000\n");
    }

    icShockwave& SpawnWave(const char* request = "ini:/blasts/wave") {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString(request));
        auto* wave = FCast<icShockwave>(sim.get());
        EXPECT_NE(wave, nullptr);
        world->PlaceSim(sim.release(), {});
        return *wave;
    }
};

TEST_F(BlastTest, AnExplosionOfNoKindTakesItsSizeAndGoesAfterTenSeconds) {
    struct sCase {
        float radius;
        uint32_t kind;
        uint32_t effect;
    };
    // With no kind given, the radius picks the effect, and 150 is already large. A given kind wins
    // whatever the radius.
    for (const sCase c :
         {sCase{149, 0, icVisualEffects::SmallExplosion}, sCase{150, 0, icVisualEffects::LargeExplosion},
          sCase{10, icVisualEffects::PlasmaFire, icVisualEffects::PlasmaFire}})
        EXPECT_EQ(icExplosion(c.radius, c.kind).EffectKind(), c.effect) << c.radius;

    auto* explosion = new icExplosion(50, 0);
    explosion->SetVelocity({0, 0, 10});
    EXPECT_TRUE(explosion->IsKilled());
    world->PlaceSim(explosion, {});
    const uint32_t id = explosion->ID();
    Tick();
    EXPECT_TRUE(explosion->IsStarted());
    EXPECT_NEAR(explosion->Position().z, 1, 1e-6);
    // These make 101 ticks, or 10.1 s, and the explosion can still be found; two more see it
    // deleted.
    Tick(100);
    EXPECT_NE(FFind<icExplosion>(id), nullptr);
    Tick(2);
    EXPECT_EQ(FFind<icExplosion>(id), nullptr);
}

TEST_F(BlastTest, AShockwaveGrowsOverItsLifetimeAndHurtsLessWithAge) {
    icShockwave& wave = SpawnWave();
    Tick(10);
    // One second of a ten-second life gives a tenth of the final radius: 1000 x 1 / 10 = 100.
    EXPECT_NEAR(wave.Radius(), 100, 1e-3);
    EXPECT_NEAR(wave.Collider()->Radius(), 100, 1e-3);
    // 100 x (1 - 1 / 10) x 0.1 s = 9.
    EXPECT_NEAR(wave.FrameDamage(0.1f), 9, 1e-4);  // 100 a second, less a tenth for its age
    // Simulating the wave directly keeps the world from deleting it once it is flagged. The loop
    // stops near an age of 9.9, one step short of the lifetime.
    for (int tick = 0; tick < 200 && wave.Age() < 9.85f; ++tick)
        wave.Simulate(0.1f);
    EXPECT_GT(wave.FrameDamage(0.1f), 0);
    wave.Simulate(0.1f);
    EXPECT_TRUE(wave.IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
    EXPECT_FLOAT_EQ(wave.FrameDamage(0.1f), 0);  // past its lifetime it heals nobody
}

TEST_F(BlastTest, AShockwaveWithoutALifetimeGoesAtOnceAndDealsNothing) {
    icShockwave& flash = SpawnWave("ini:/blasts/flash");
    const uint32_t id = flash.ID();
    EXPECT_FLOAT_EQ(flash.FrameDamage(0.1f), 0);
    Tick();
    EXPECT_TRUE(flash.IsSimFlagSet(FcFlags{FiSim::kDestroyed}));
    // The first tick flags the wave and the second deletes it, so `flash` must not be used after
    // this.
    Tick();
    EXPECT_EQ(FFind<icShockwave>(id), nullptr);
}

TEST_F(BlastTest, TheFrontHurtsAndPushesButWhatLiesBehindItIsSpared) {
    icShockwave& wave = SpawnWave();
    // All three ships start kilometres away, so the ticks that grow the wave cannot touch them.
    // They are moved into place afterwards, with no tick in between.
    icShip& caught = SpawnShip("ini:/ships/hulk", {0, 0, 5000});
    icShip& behind = SpawnShip("ini:/ships/bare", {0, 0, 6000});
    icShip& alien = SpawnShip("ini:/ships/hulk", {0, 0, -5000});
    // The alien shares the hulk template with `caught`, so the type alone explains why it is not
    // hurt.
    alien.SetType(iiSim::T_Alien);
    Tick(10);  // the wave reaches 100 m; its front is 200 m deep
    caught.SetPosition({0, 0, 100});
    alien.SetPosition({0, 0, -100});
    behind.SetPosition({0, 0, -5});
    // The front now spans 100 to 300 m from the centre, and the bare ship sits at 5 m.
    wave.SetRadius(300);  // now the bare ship is more than 200 m inside
    // Set by hand as a collision would leave it; the wave must clear it for a sim it spares.
    behind.SetSimFlag(FcFlags{FiSim::kCollided});
    wave.OnCollision(behind, {}, {});
    EXPECT_FALSE(behind.IsSimFlagSet(FcFlags{FiSim::kCollided}));
    EXPECT_FLOAT_EQ(behind.HitPoints(), 1000);

    // Back at 100 m, the front reaches both hulks, one on each side, so their pushes have opposite
    // signs.
    wave.SetRadius(100);
    const float hit_points = caught.HitPoints();
    wave.OnCollision(caught, {}, {});
    EXPECT_LT(caught.HitPoints(), hit_points);
    EXPECT_EQ(caught.LastAggressor(false), wave.ID());
    EXPECT_GT(caught.Velocity().z, 0);

    wave.OnCollision(alien, {}, {});
    EXPECT_FLOAT_EQ(alien.HitPoints(), 300);  // pushed, but not hurt by a plain wave
    EXPECT_LT(alien.Velocity().z, 0);

    // The push neither adds to nor slows a sim that already moves outward faster.
    caught.SetVelocity({0, 0, 100});  // already outrunning the push
    wave.OnCollision(caught, {}, {});
    EXPECT_FLOAT_EQ(caught.Velocity().z, 100);
}

}  // namespace
