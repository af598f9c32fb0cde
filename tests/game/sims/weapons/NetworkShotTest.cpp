// A shot fired on the server, and its copy fired on a client that hears of it.

#include <gmock/gmock.h>

#include "game/app/client/NetworkFire.h"
#include "game/sims/ordnance/Projectile.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Gun.h"
#include "tests/support/ScriptedPeers.h"

namespace {

/// A client that fires the shots it hears of, as the game's does.
class FiringClient : public TestClient {
public:
    void OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) override {
        icNetworkFire::Apply(ResolveProxyID(firer_id), weapon, ResolveProxyID(target_id), target_name);
    }
};

/// The server flies a gunboat with a cannon, "cannon", that charges without power, and a bare hulk 50 m across;
/// Ann plays on a client in a fighter far off.
class NetworkShotTest : public testing::Test {
protected:
    static constexpr float kLifetime = 2;

    NetworkShotTest() {
        WriteFile("bullet.ini",
                  "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\ndamage = 1\n"
                  "length = 5\n");
        WriteFile("cannon.ini",
                  "[Class]\nname = icCannon\n[Properties]\nname = cannon\nhit_points = 100\n"
                  "projectile_template = ini:/bullet\nhorizontal_fire_arc = 90\nvertical_fire_arc = 90\n"
                  "shot_energy_cost = 1\ncapacity = 1\n");
        WriteFile("gunboat.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\n"
                  "width = 10\nheight = 10\nlength = 10\n[Subsims]\ntemplate[0] = ini:/cannon\n");
        WriteFile("hulk.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 1000\ntype = T_Freighter\n"
                  "width = 100\nheight = 100\nlength = 100\n");
        WriteFile("fightership.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\n"
                  "width = 10\nheight = 10\nlength = 10\n");
        FiSim::CreateCache();
        FcSubsim::CreateCache();
        Ann();
        ann.InitialiseMultiPlayer(0);
        ann.Start();
        Run(5);
        Server();
        gunboat = FCast<icShip>(&game.server.Spawn("ini:/gunboat", "Gunboat", {0, 0, 0}));
        hulk = FCast<icShip>(&game.server.Spawn("ini:/hulk", "Hulk", {20, 10, 350}));
        Ann();
        ann.Spawn("ini:/fightership", "Ann", {0, 5000, 0});
        Run(5);
    }
    ~NetworkShotTest() override {
        Ann();
        ann.Terminate();
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }

    void Server() { BecomeMachine(game.device, nullptr, game.server.World()); }
    void Ann() { BecomeMachine(m_device, &ann, ann.World()); }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            game.Advance();
            Server();
            game.server.Tick();
            Ann();
            ann.Tick();
        }
    }

    /// The live bullets of the machine that is this one now.
    static std::vector<const icBullet*> Bullets(FcWorld* world) {
        std::vector<const icBullet*> bullets;
        for (FiSim* sim : world->Sims())
            if (const auto* bullet = FCast<icBullet>(sim); bullet && !sim->IsSimFlagSet(FiSim::kDestroyed))
                bullets.push_back(bullet);
        return bullets;
    }

    HostedGame game;
    icShip* gunboat = nullptr;
    icShip* hulk = nullptr;

private:
    LoopbackDevice m_device;

protected:
    FiringClient ann;
};

TEST_F(NetworkShotTest, TheClientsCopyOfAShotFliesAsTheServersDoes) {
    ASSERT_NE(gunboat, nullptr);
    ASSERT_NE(hulk, nullptr);
    Server();
    auto* gun = FCast<icCannon>(gunboat->Subsim("cannon").Current());
    ASSERT_NE(gun, nullptr);
    gun->SetMode(iiWeapon::M_Automatic);
    gun->SetTarget(hulk->ID());
    Run(1);
    Server();
    gun->SetMode(iiWeapon::M_Inactive);
    const std::vector<const icBullet*> fired = Bullets(game.server.World());
    ASSERT_EQ(fired.size(), 1u);
    // The hulk is nearer than the shortest flight time at muzzle speed, so the shot is slowed and lives longer.
    const float lifetime = fired[0]->Lifetime();
    const FcVector velocity = fired[0]->Velocity();
    EXPECT_GT(lifetime, kLifetime * 1.05f);

    Run(2);
    Ann();
    const std::vector<const icBullet*> copies = Bullets(ann.World());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_FLOAT_EQ(copies[0]->Lifetime(), lifetime);
    EXPECT_NEAR(copies[0]->Velocity().x, velocity.x, 1e-2f);
    EXPECT_NEAR(copies[0]->Velocity().y, velocity.y, 1e-2f);
    EXPECT_NEAR(copies[0]->Velocity().z, velocity.z, 1e-2f);
}

}  // namespace
