#include <benchmark/benchmark.h>

#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
constexpr int kShips = 50;
constexpr float kShipRadius = 20;
constexpr float kBulletSpeed = 1000;
constexpr float kBulletLifetime = 2;
/// Shots start this far from the ship they are aimed at, so most hit and the rest fly on until they expire.
constexpr float kFiringRange = 500;

/// A large, unkillable target ship.
icShip* MakeShip() {
    auto* ship = new icShip;
    ship->SetHitPoints(1e9f);
    ship->SetMaxHitPoints(1e9f);
    ship->SetMass(1000);
    ship->SetRadius(kShipRadius);
    ship->AttachCollider(std::make_unique<FcSphereCollider>(kShipRadius));
    return ship;
}

/// The prototype every shot is cloned from, as a gun does.
std::unique_ptr<icBullet> MakeBullet() {
    auto bullet = std::make_unique<icBullet>();
    bullet->SetProperty("speed", kBulletSpeed);
    bullet->SetProperty("lifetime", kBulletLifetime);
    bullet->SetProperty("damage", 1.0f);
    bullet->SetProperty("length", 5.0f);
    bullet->AttachCollider(std::make_unique<FcLineCollider>(-0.5f));
    return bullet;
}

/// One 16 ms tick of a battle holding this many live bullets: shots are fired at 50 ships, collide, expire and
/// are deleted, and each tick fires as many new ones as went.
void Bullets(benchmark::State& state) {
    SteppedClock clock;
    clock.StartTimers(kFrame);
    FcWorld world;
    world.SetAsActiveWorld();
    world.Start();
    FcRandom random(1);
    std::vector<icShip*> ships;
    for (int i = 0; i < kShips; ++i) {
        ships.push_back(MakeShip());
        world.PlaceSim(ships.back(),
                       {random.Float(-20'000, 20'000), random.Float(-20'000, 20'000), random.Float(-20'000, 20'000)});
    }
    const std::unique_ptr<icBullet> prototype = MakeBullet();
    const int64_t wanted = state.range(0);
    int64_t live = 0;
    const auto fire = [&] {
        for (; live < wanted; ++live) {
            const icShip* target = ships[size_t(random.Int(0, kShips - 1))];
            const FcVector direction = random.UnitVector();
            std::unique_ptr<icBullet> shot = FClone(*prototype);
            shot->SetOrientation(FRotationBetween(FcVector(0, 0, 1), -direction));
            shot->SetPosition(target->Position() + FcDoubleVector(direction * kFiringRange));
            shot->SetVelocity(-direction * kBulletSpeed);
            world.AddSim(shot.release());
        }
    };
    const auto tick = [&] {
        fire();
        clock.RunFrames(1, kFrame);
        world.Tick();
        live = 0;
        for (FiSim* sim : world.Sims())
            live += FCast<icBullet>(sim) && !sim->IsSimFlagSet(FiSim::kDestroyed) ? 1 : 0;
    };
    tick();
    for (auto _ : state)
        tick();
    state.SetItemsProcessed(state.iterations() * wanted);
}

BENCHMARK(Bullets)->Name("weapons/bullets")->Arg(200)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
