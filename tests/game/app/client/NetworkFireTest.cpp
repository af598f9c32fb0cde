#include <gtest/gtest.h>

#include "game/app/client/NetworkFire.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// A fighter whose gun "cannon" another machine reports firing at a hulk with a bridge.
class NetworkFireTest : public WeaponFixture {
protected:
    NetworkFireTest() { bridge.SetName(FcString("bridge")); }

    FcSubsim& AddPart(icShip& ship) {
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString("ini:/systems/cpu"));
        FcSubsim& part = *subsim;
        ship.AddSubsim(subsim.release());
        return part;
    }

    icShip& shooter = SpawnShip();
    icCannon& gun = MountGun<icCannon>(shooter);
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 500});
    FcSubsim& bridge = AddPart(hulk);
};

TEST_F(NetworkFireTest, NamedSubsystemIsLookedUpOnTheTargetNotOnTheShooter) {
    // The shooter has a part of that name too, which must not become the target.
    AddPart(shooter).SetName(FcString("bridge"));
    struct sCase {
        const char* subsystem;
        uint32_t expected;
    };
    const sCase cases[] = {
        {"bridge", bridge.ID()},
        {"", hulk.ID()},
        {"engine", hulk.ID()},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.subsystem);
        EXPECT_EQ(icNetworkFire::ResolveTargetSubsystem(hulk.ID(), c.subsystem), c.expected);
    }
    // A sim that is no ship keeps its own identifier.
    EXPECT_EQ(icNetworkFire::ResolveTargetSubsystem(bridge.ID(), "bridge"), bridge.ID());
}

TEST_F(NetworkFireTest, ReadyWeaponOfThatNameIsToldToFireWithItsLink) {
    EXPECT_FALSE(icNetworkFire::Apply(shooter.ID(), "laser", hulk.ID(), ""));
    EXPECT_FALSE(icNetworkFire::Apply(hulk.ID(), "cannon", shooter.ID(), ""));
    EXPECT_FALSE(gun.ExplicitNetworkFiring());

    icCannon& second = MountGun<icCannon>(shooter);
    auto* link = new icWeaponLink;
    shooter.AddSubsim(link);
    link->AddWeapon(&gun);
    link->AddWeapon(&second);
    ASSERT_TRUE(icNetworkFire::Apply(shooter.ID(), "cannon", hulk.ID(), "bridge"));
    EXPECT_TRUE(gun.ExplicitNetworkFiring());
    EXPECT_TRUE(second.ExplicitNetworkFiring());
}

}  // namespace
