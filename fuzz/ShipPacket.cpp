// Has a ship read the bytes as its create packet and a run of update packets, on the side and in the role that
// the first byte picks, and then ticks its world.

#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "game/sims/ship/Ship.h"
#include "tests/support/FakeSession.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};

bool HasFiniteState(const icShip& ship) {
    const iiPilot::sYoke& yoke = ship.Yoke();
    return FFinite(ship.Position()) && FFinite(ship.Orientation()) && FFinite(ship.Velocity()) &&
           FFinite(ship.AngularVelocity()) && std::isfinite(ship.HitPoints()) && std::isfinite(yoke.throttle) &&
           FFinite(yoke.lateral) && std::isfinite(ship.Brightness());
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
    auto* neighbour = new TestSim(100, 5);
    world.AddSim(ship);
    world.AddSim(neighbour);
    session.Replicate(*ship, kRoles[choices >> 1 & 3]);
    session.proxies[0] = neighbour->ID();

    FcBitArchive packets(FcArchive::eMode::Load);
    packets.SetBits(data + 1, (size - 1) * 8);
    if (choices & 8)
        ship->ReadCreatePacket(packets);
    for (int time = 0; !packets.HasFailed(); ++time)
        ship->ReadUpdatePacket(packets, static_cast<float>(time));
    if (!HasFiniteState(*ship))
        std::abort();

    clock.RunFrames(1, kFrame);
    world.Tick();
    return 0;
}
