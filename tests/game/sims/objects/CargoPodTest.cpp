/*
 * Checks when a cargo pod collides or moves, and what it adds to a ship's create packet. The pod
 * is built from an ini template and placed in the world, then driven by direct calls. Its packet
 * is measured against a plain ship's and read back into an empty pod.
 */
#include "engine/utils/archive/BitArchive.h"
#include "game/sims/objects/CargoPod.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

class CargoPodTest : public WeaponFixture {
protected:
    CargoPodTest() {
        WriteFile("pods/pod.ini",
                  "[Class]\nname = icCargoPod\n[Properties]\nhit_points = 50\nwidth = 2\nheight = 2\n"
                  "length = 2\ncargo = 7\n");
    }

    // The typed pointer is taken before `release()` hands the sim to the world, so the returned
    // reference lasts only as long as the world keeps the pod.
    icCargoPod& SpawnPod(const FcDoubleVector& position = {0, 0, 100}) {
        std::unique_ptr<FiSim> sim = FiSim::Create(FcString("ini:/pods/pod"));
        auto* pod = FCast<icCargoPod>(sim.get());
        EXPECT_NE(pod, nullptr);
        world->PlaceSim(sim.release(), position);
        return *pod;
    }
};

TEST_F(CargoPodTest, APodOnASpewerNeverCollidesAndOneOnAParentIsFrozen) {
    icCargoPod& pod = SpawnPod();
    EXPECT_EQ(pod.CargoType(), 7);
    EXPECT_EQ(pod.Type(), iiSim::T_CargoPod);
    EXPECT_TRUE(pod.CanCollide());
    pod.SetOnSpewer(true);
    EXPECT_FALSE(pod.CanCollide());
    // Being on a spewer belongs to the one pod, so a clone starts without it.
    const std::unique_ptr<icCargoPod> copy = FClone(pod);
    EXPECT_FALSE(copy->OnSpewer());

    icShip& tug = SpawnShip("ini:/ships/bare");
    world->RemoveSim(&pod);
    tug.AttachChild(&pod, {0, 0, -20}, {});
    // A free pod would drift 10 m in the one second simulated below.
    pod.SetVelocity({0, 0, 10});
    const FcDoubleVector before = pod.Position();
    pod.Simulate(1);
    EXPECT_EQ(pod.Position(), before);
}

TEST_F(CargoPodTest, AnUndockedPodsCreatePacketEndsWithOneClearBit) {
    icCargoPod& pod = SpawnPod();
    icShip& ship = SpawnShip("ini:/ships/bare", {0, 0, 500});
    FcBitArchive as_pod(FcArchive::eMode::Store);
    pod.WriteCreatePacket(as_pod);
    FcBitArchive as_ship(FcArchive::eMode::Store);
    // The qualified call skips virtual dispatch and writes just the ship's part of the packet.
    ship.icShip::WriteCreatePacket(as_ship);
    EXPECT_EQ(as_pod.BitCount(), as_ship.BitCount() + 1);

    icCargoPod received;
    FcBitArchive in(FcArchive::eMode::Load);
    in.SetBits(as_pod.Bytes(), as_pod.BitCount());
    received.ReadCreatePacket(in);
    EXPECT_FALSE(in.HasFailed());
    EXPECT_FALSE(received.IsDocked());
}

}  // namespace
