#include <cmath>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/collision/SphereCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Random.h"
#include "engine/utils/object/Value.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Turret.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/support/Files.h"
#include "tests/support/Resources.h"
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

/// Ships fight in skirmishes of ten, five a side, laid on a lattice further apart than a turret looks, so that
/// every turret and missile has as many others around it at every size.
constexpr int kSkirmish = 10;
constexpr double kSkirmishSpacing = 30000;
constexpr float kSkirmishRadius = 1000;
/// Long enough for a missile's search to come round on every call.
constexpr float kSearchStep = icMissile::kRetargetInterval + 0.01f;

/// A turret that chooses a target on every tick, and a mine that searches as far as a sensor sees.
void WriteTargeting() {
    WriteFile("weapons/turret.ini",
              "[Class]\nname = icTurret\n[Properties]\nhit_points = 100\nprojectile_template = ini:/ordnance/bolt\n"
              "reacquire_time = 0\nmin_heading = -180\nmax_heading = 180\nmin_elevation = -90\n"
              "max_elevation = 90\nmax_heading_velocity = 90\nmax_elevation_velocity = 90\n");
    WriteFile("ordnance/bolt.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1500\nlifetime = 2\n");
    WriteFile("ordnance/seeker.ini",
              "[Class]\nname = icMine\n[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\nlength = 3\n"
              "lifetime = -1\nsensor_radius = 20000\nexplode_radius = 10\n");
}

/// Every turret and every missile of this many ships chooses its target once: the turrets among the hostile
/// craft in reach, the missiles, of a faction that hates nobody, among everything in their sensor range.
void Targeting(benchmark::State& state) {
    ScratchFolder folder;
    ScopedResources resources;
    FiSim::CreateCache();
    FcSubsim::CreateCache();
    WriteTargeting();
    SteppedClock clock;
    clock.StartTimers(kFrame);
    icFactions factions;
    icFaction* blue = factions.CreateFaction("blue", 1);
    icFaction* red = factions.CreateFaction("red", 2);
    icFaction* grey = factions.CreateFaction("grey", 3);
    blue->SetFeeling(red->ID(), -1);
    red->SetFeeling(blue->ID(), -1);
    {
        FcWorld world;
        world.SetAsActiveWorld();
        world.Start();
        FcRandom random(1);
        const auto skirmishes = int(state.range(0) / kSkirmish);
        const auto lattice = int(std::ceil(std::cbrt(double(skirmishes))));
        std::vector<icTurret*> turrets;
        std::vector<icMissile*> missiles;
        for (int skirmish = 0; skirmish < skirmishes; ++skirmish) {
            const FcDoubleVector centre =
                FcDoubleVector(skirmish % lattice, skirmish / lattice % lattice, skirmish / (lattice * lattice)) *
                kSkirmishSpacing;
            for (int i = 0; i < kSkirmish; ++i) {
                icShip* ship = MakeShip();
                ship->SetFaction(i % 2 ? red : blue);
                ship->SetType(iiSim::T_Fighter);
                std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/weapons/turret"));
                auto* turret = FCast<icTurret>(subsim.get());
                std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/ordnance/seeker"));
                auto* missile = FCast<icMissile>(sim.get());
                if (!turret || !missile) {
                    state.SkipWithError("the turret or the missile did not load");
                    return;
                }
                ship->AddSubsim(subsim.release());
                const FcDoubleVector at =
                    centre + FcDoubleVector(random.UnitVector() * random.Float(0, kSkirmishRadius));
                world.PlaceSim(ship, at);
                missile->SetFaction(grey);
                world.PlaceSim(sim.release(), at + FcDoubleVector(0, 0, 50));
                turrets.push_back(turret);
                missiles.push_back(missile);
            }
        }
        const auto pick = [&] {
            for (icTurret* turret : turrets)
                turret->Simulate(0.016f);
            for (icMissile* missile : missiles)
                missile->Simulate(kSearchStep);
        };
        pick();  // the missiles arm and start searching
        for (auto _ : state)
            pick();
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    FcSubsim::DestroyCache();
    FiSim::DestroyCache();
}

BENCHMARK(Targeting)->Name("weapons/targeting")->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
