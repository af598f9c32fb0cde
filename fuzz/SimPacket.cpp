// Has a sim read the bytes as a run of packets, and then ticks its world. The first byte picks its role and the
// packets.

#include "engine/sim/world/World.h"
#include "engine/utils/archive/BitArchive.h"
#include "tests/support/FakeSession.h"
#include "tests/support/SteppedClock.h"
#include "tests/support/TestSim.h"

namespace {

constexpr std::chrono::milliseconds kFrame{16};

bool HasFiniteState(const FiSim& sim) {
    return FFinite(sim.Position()) && FFinite(sim.Orientation()) && FFinite(sim.Velocity()) &&
           FFinite(sim.AngularVelocity());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using eNetRole = FiSim::eNetRole;
    if (size == 0)
        return 0;
    // Bit 0 picks the side, bits 1 and 2 the role, bit 3 a create packet and bit 4 a collision
    // packet. For example, 0x1D gives a server, Replica (14 & 3 = 2) and both packets.
    const uint8_t choices = data[0];
    constexpr eNetRole kRoles[] = {eNetRole::Local, eNetRole::Owned, eNetRole::Replica, eNetRole::Proxy};

    SteppedClock clock;
    clock.StartTimers(kFrame);
    FakeSession session(choices & 1 ? FakeSession::kServer : FakeSession::kClient);
    FcWorld world;
    world.SetAsActiveWorld();
    world.Start();
    auto* sim = new TestSim(100, 5);
    auto* neighbour = new TestSim(100, 5);
    world.AddSim(sim);
    world.AddSim(neighbour);
    session.Replicate(*sim, kRoles[choices >> 1 & 3]);
    // Proxy 0 then stands for a sim that is really in the world.
    session.proxies[0] = neighbour->ID();

    FcBitArchive packets(FcArchive::eMode::Load);
    packets.SetBits(data + 1, (size - 1) * 8);
    if (choices & 8)
        sim->ReadCreatePacket(packets);
    if (choices & 16)
        sim->ReadCollisionPacket(packets);
    // Updates are read until the archive fails, so the last one may be cut short; the state must
    // be finite even then.
    for (int time = 0; !packets.HasFailed(); ++time)
        sim->ReadUpdatePacket(packets, static_cast<float>(time));
    // Checked before the tick, so that a failure points at the packets and not at the movement.
    if (!HasFiniteState(*sim))
        std::abort();

    clock.RunFrames(1, kFrame);
    world.Tick();
    return 0;
}
