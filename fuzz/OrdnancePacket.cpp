// Has a piece of ordnance, a power-up or a cargo pod, of the kind that the first byte picks, read the bytes as its
// create packet and a run of update packets, on the side and in the role that the first byte picks, and then ticks its
// world with a ship in it to hit.

#include "engine/sim/collision/LineCollider.h"
#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/object/Value.h"
#include "game/sims/objects/CargoPod.h"
#include "game/sims/objects/PowerUp.h"
#include "game/sims/objects/PowerUpBomb.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ordnance/CounterMeasure.h"
#include "game/sims/ordnance/LDSIMissile.h"
#include "game/sims/ordnance/Missile.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ordnance/RemoteMissile.h"
#include "game/sims/ordnance/Rocket.h"
#include "game/sims/ship/Ship.h"
#include "tests/support/FakeSession.h"
#include "tests/support/SteppedClock.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};
/// The kinds that the high half of the first byte picks from; the kinds from 12 on pick again from the start.
constexpr uint8_t kKinds = 12;

iiSim* MakeOrdnance(uint8_t kind) {
    switch (kind % kKinds) {
        case 0: {
            auto* bullet = new icBullet;
            bullet->SetProperty("speed", 1000.0f);
            bullet->SetProperty("lifetime", 2.0f);
            bullet->SetProperty("damage", 10.0f);
            bullet->SetProperty("length", 5.0f);
            bullet->AttachCollider(std::make_unique<FcLineCollider>(-0.5f));
            return bullet;
        }
        case 1: return new icRocket;
        case 2: return new icMissile;
        case 3: return new icPowerUp;
        case 4: return new icCargoPod;
        case 6: return new icLDSIMissile;
        case 7: return new icMine;
        case 8: return new icSimTrackingMissile;
        case 9: return new icCounterMeasure;
        case 10: return new icPowerUpBomb;
        case 11: return new icRemoteMissile;
        default: {
            auto* wave = new icShockwave;
            wave->SetProperty("final_radius", 100.0f);
            wave->SetProperty("lifetime", 1.0f);
            return wave;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eNetRole = FiSim::eNetRole;
    if (size == 0)
        return 0;
    const uint8_t choices = data[0];
    constexpr eNetRole kRoles[] = {eNetRole::Owned, eNetRole::Replica, eNetRole::ReportingReplica, eNetRole::Proxy};

    SteppedClock clock;
    clock.StartTimers(kFrame);
    FakeSession session(choices & 1 ? FakeSession::kServer : FakeSession::kClient);
    FcWorld world;
    world.SetAsActiveWorld();
    world.Start();
    auto* ship = new icShip;
    ship->SetHitPoints(100);
    ship->SetMaxHitPoints(100);
    world.AddSim(ship);
    iiSim* ordnance = MakeOrdnance(uint8_t(choices >> 4));
    world.AddSim(ordnance);
    session.Replicate(*ordnance, kRoles[choices >> 1 & 3]);

    FcBitArchive packets(FcArchive::eMode::Load);
    packets.SetBits(data + 1, (size - 1) * 8);
    if (choices & 8)
        ordnance->ReadCreatePacket(packets);
    for (int time = 0; !packets.HasFailed(); ++time)
        ordnance->ReadUpdatePacket(packets, static_cast<float>(time));
    if (!FFinite(ordnance->Position()) || !FFinite(ordnance->Velocity()) || !std::isfinite(ship->HitPoints()))
        std::abort();

    for (int frame = 0; frame < 3; ++frame) {
        clock.RunFrames(1, kFrame);
        world.Tick();
    }
    if (!std::isfinite(ship->HitPoints()))
        std::abort();
    return 0;
}
