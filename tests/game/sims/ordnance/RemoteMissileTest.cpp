/*
 * Fires a remote missile from the player's ship and follows it through its boost, the handover to
 * the player's controls and its blast. The fixture mounts a rack and attaches a player pilot, Fire
 * launches and finds the missile in the world, and Trigger feeds the pilot a fire button message.
 * Tick counts matter here: the boost ends between 14 and 16 ticks after launch, so 10 ticks fall
 * inside it and 20 beyond it.
 */
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ordnance/Blast.h"
#include "game/sims/ordnance/RemoteMissile.h"
#include "game/sims/weapons/MissileMagazine.h"
#include "tests/game/support/WeaponFixture.h"

namespace {

/// The player in a bare ship with a rack of remote missiles, "ini:/ordnance/remote": a 100 m blast of 200 damage
/// that flies for 5 s after its boost.
class RemoteMissileTest : public WeaponFixture {
protected:
    RemoteMissileTest() {
        WriteFile("ordnance/remote.ini",
                  "[Class]\nname = icRemoteMissile\n[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\n"
                  "length = 3\nacceleration = (50, 50, 200)\nspeed = (100, 100, 400)\nyaw_rate = 90\n"
                  "pitch_rate = 90\nroll_rate = 90\nyaw_accel = 180\npitch_accel = 180\nroll_accel = 180\n"
                  "damage = 200\nblast_radius = 100\nlifetime = 5\n");
        // The projectile template must be written before the rack that names it is used.
        rack = &MountRack("ini:/ordnance/remote");
        pilot->DisableInput(false);
        own.AttachPilot(pilot.get());
    }
    // Takes the player apart while the base fixture still stands. The link is cut first so that
    // the pilot is back in the own ship before being detached, and the pilot is reset by hand so
    // that it is gone before the input mapper is.
    ~RemoteMissileTest() override {
        if (pilot->IsRemotePiloting())
            pilot->SeverRemoteLink();
        own.DetachPilot();
        pilot.reset();
        iiSim::SetPlayerPilot(nullptr);
        FcInputMapper::Destroy();
    }

    // Numbers the template files, rack_0 then rack_1, so a second rack gets a file of its own and
    // the first keeps its settings.
    icMissileMagazine& MountRack(const std::string& projectile) {
        const std::string name = "rack_" + std::to_string(m_racks++);
        WriteFile(name + ".ini",
                  "[Class]\nname = icMissileMagazine\n[Properties]\nhit_points = 100\n"
                  "projectile_template = " +
                      projectile + "\nmax_ammo_count = 2\nammo_count = 2\nlaunch_speed = 50\n");
        std::unique_ptr<FcSubsim> subsim = FcSubsim::Create(FcString(("ini:/" + name).c_str()));
        auto* magazine = FCast<icMissileMagazine>(subsim.get());
        // A function that returns a reference cannot use the ASSERT macros, so a failure is
        // recorded and the run ends here.
        if (!magazine) {
            ADD_FAILURE() << name;
            std::abort();
        }
        own.AddSubsim(subsim.release());
        return *magazine;
    }

    icRemoteMissile& Fire(uint32_t target = 0) {
        rack->SetMode(iiWeapon::M_Player);
        rack->Fire({0, 0, 1}, target);
        // Returns the first remote missile found, so a test should have just one in the world at a
        // time.
        for (FiSim* sim : world->Sims())
            if (auto* missile = FCast<icRemoteMissile>(sim))
                return *missile;
        ADD_FAILURE() << "no remote missile was launched";
        std::abort();
    }

    /// Destroyed, or already deleted.
    static bool Gone(uint32_t id) {
        const FiSim* sim = FFind<FiSim>(id);
        return !sim || sim->IsSimFlagSet(FiSim::kDestroyed);
    }

    // Hands the button message straight to the pilot, without going through the mapper.
    void Trigger(uint32_t state) {
        pilot->OnMessage(FcPtr<FmBase>(new FmInputButton(icPlayerPilot::B_CurrentWeaponFire, state)));
    }

    icShip& own = SpawnShip("ini:/ships/bare");
    icMissileMagazine* rack = nullptr;
    int m_racks = 0;
    std::unique_ptr<icPlayerPilot> pilot = std::make_unique<icPlayerPilot>();
};

TEST_F(RemoteMissileTest, AfterItsBoostThePlayerFliesTheMissileFlatOutAndTheTriggerSetsItOff) {
    icShip& hulk = SpawnShip("ini:/ships/hulk", {0, 0, 2000});
    icRemoteMissile& missile = Fire(hulk.ID());
    EXPECT_EQ(missile.Aggressor(), own.ID());
    EXPECT_EQ(missile.Target(), hulk.ID());
    const uint32_t id = missile.ID();
    Tick(10);
    EXPECT_TRUE(missile.IsBoosting());
    EXPECT_FALSE(pilot->IsRemotePiloting());
    Tick(10);
    ASSERT_TRUE(pilot->IsRemotePiloting());
    EXPECT_EQ(missile.Pilot(), pilot.get());
    EXPECT_EQ(missile.Yoke().throttle, 1);
    // Speed is measured along the missile's own nose, so a turn under way does not spoil the
    // comparison.
    const float speed = missile.DirectionToLocal(missile.Velocity()).z;
    Tick(10);
    EXPECT_GT(missile.DirectionToLocal(missile.Velocity()).z, speed);

    Trigger(FcInputMapper::PRESSED);
    Tick(1);
    EXPECT_TRUE(Gone(id));
    EXPECT_FALSE(pilot->IsRemotePiloting());  // the player is back in the own ship
    EXPECT_EQ(pilot->Ship(), &own);
}

TEST_F(RemoteMissileTest, TheBlastFadesWithTheDistanceHitsItsLauncherSparesAliensAndNeverHeals) {
    icRemoteMissile& missile = Fire();
    Tick(20);
    ASSERT_FALSE(missile.IsBoosting());
    const FcDoubleVector at = missile.Position();
    // No tick follows, so the missile is still at this spot when it goes off.
    missile.SetVelocity({});
    own.SetPosition(at + FcDoubleVector(0, 0, 60));
    icShip& near = SpawnShip("ini:/ships/bare", at + FcDoubleVector(0, 30, 0));
    // Nearest of all at 10 m, so full hit points can only mean that aliens are spared.
    icShip& alien = SpawnShip("ini:/ships/bare", at + FcDoubleVector(0, 10, 0));
    alien.SetType(iiSim::T_Alien);
    // Just inside the sphere, on the slant where the estimate of the distance runs furthest past the true one.
    icShip& edge = SpawnShip("ini:/ships/bare", at);
    // The blast reaches a hull, not just a centre. With a bounds radius of 10 m the reach would be
    // 110 m, and the ship would stand 106.7 m away. Dividing by the slant's length makes 0.97 a
    // true distance.
    const double reach = edge.BoundsRadius() + 100;
    const FcDoubleVector slant(0.25, 0.34375, 1);
    edge.SetPosition(at + slant * (0.97 * reach / std::sqrt(FDotProduct(slant, slant))));
    // A distance estimated beyond the reach could turn the damage negative, so a known number is
    // set and must come out unchanged, neither lower nor higher.
    edge.SetHitPoints(500);

    const uint32_t id = missile.ID();
    missile.Kill();
    EXPECT_TRUE(Gone(id));
    EXPECT_LT(near.HitPoints(), own.HitPoints());
    EXPECT_LT(own.HitPoints(), own.MaxHitPoints());
    EXPECT_EQ(alien.HitPoints(), alien.MaxHitPoints());
    EXPECT_EQ(edge.HitPoints(), 500);
    int explosions = 0;
    for (FiSim* sim : world->Sims())
        explosions += FCast<icExplosion>(sim) ? 1 : 0;
    EXPECT_EQ(explosions, 1);
}

TEST_F(RemoteMissileTest, WithNoTimeBeyondItsBoostItGoesOffAsTheBoostEnds) {
    WriteFile("ordnance/brief.ini",
              "[Class]\nname = icRemoteMissile\n[Properties]\nhit_points = 10\nwidth = 1\nheight = 1\nlength = 3\n");
    rack = &MountRack("ini:/ordnance/brief");
    const uint32_t id = Fire().ID();
    Tick(14);
    ASSERT_FALSE(Gone(id));
    Tick(2);
    EXPECT_TRUE(Gone(id));
}

}  // namespace
