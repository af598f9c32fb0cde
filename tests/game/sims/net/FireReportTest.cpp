// What a client tells the server when the player's guns fire.

#include <gmock/gmock.h>

#include "engine/sim/body/Subsim.h"
#include "engine/sim/net/PeerSim.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/weapons/Weapon.h"
#include "tests/support/ScriptedPeers.h"

namespace {

constexpr uint32_t kAnnOnServer = 0x01000020;
constexpr uint32_t kBobOnServer = 0x01000021;

/// Ann plays on this machine in a fighter with a gun, "cannon"; Bob's fighter, with its part "bridge", is a replica
/// of the server's, straight ahead of her.
class FireReportTest : public testing::Test, public JoinedGame {
protected:
    FireReportTest() {
        WriteFile("bullet.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\n");
        WriteFile("cannon.ini",
                  "[Class]\nname = icCannon\n[Properties]\nname = cannon\nhit_points = 100\n"
                  "projectile_template = ini:/bullet\nhorizontal_fire_arc = 30\nvertical_fire_arc = 30\n");
        WriteFile("bridge.ini", "[Class]\nname = icCPU\n[Properties]\nname = bridge\nhit_points = 100\n");
        WriteFile("fightership.ini",
                  "[Class]\nname = icShip\n[Properties]\nhit_points = 100\ntype = T_Fighter\n"
                  "width = 10\nheight = 10\nlength = 10\n[Subsims]\ntemplate[0] = ini:/cannon\n"
                  "template[1] = ini:/bridge\n");
        FiSim::CreateCache();
        FcSubsim::CreateCache();
        Play();
        FromServer(AnnouncedShip(kBobOnServer, "Bob", {0, 0, 300}));
        bob = FCast<icShip>(FFind<FiSim>(client.ResolveProxyID(kBobOnServer)));
        ann = FCast<icShip>(&client.Spawn("ini:/fightership", "Ann"));
        pilot.DisableInput(false);
        ann->AttachPilot(&pilot);
    }
    ~FireReportTest() override {
        ann->DetachPilot();
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }

    /// What the server would say of a ship that it calls `id`.
    static FcPtr<FmBase> AnnouncedShip(uint32_t id, const FcString& name, const FcDoubleVector& position) {
        const std::unique_ptr<FiSim> model = FiSim::Create("ini:/fightership");
        model->SetName(name);
        model->SetPosition(position);
        FcPtr<FmBase> message = FAnnounceSim(*model, *model->CreateMemento(), false);
        message->SetSender(id);
        return message;
    }

    /// Ann's gun fires by itself at that, and the fire reports of the next updates are collected.
    std::vector<const FmMultiplayFire*> FireAt(uint32_t target) {
        auto* gun = FCast<iiWeapon>(ann->Subsim("cannon").Current());
        gun->SetMode(iiWeapon::M_Automatic);
        gun->SetTarget(target);
        m_sent.clear();
        for (int update = 0; update < 3; ++update)
            for (LoopbackDevice::sSent& sent : Update())
                m_sent.push_back(std::move(sent));
        gun->SetMode(iiWeapon::M_Player);
        return SentMessages{m_sent}.All<FmMultiplayFire>();
    }

    icPlayerPilot pilot;
    icShip* bob = nullptr;
    icShip* ann = nullptr;

private:
    std::vector<LoopbackDevice::sSent> m_sent;
};

TEST_F(FireReportTest, ShotsNameBothShipsAsTheServerKnowsThem) {
    ASSERT_NE(bob, nullptr);
    const uint32_t bridge = bob->Subsim("bridge").Current()->ID();

    // Until the server names Ann's ship, as just after she respawns, it goes by this machine's name for it.
    std::vector<const FmMultiplayFire*> shots = FireAt(bob->ID());
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0]->Sender(), ann->ID());
    EXPECT_EQ(shots[0]->TargetID(), kBobOnServer);
    EXPECT_EQ(shots[0]->TargetName(), "");

    FromServer(FMakePtr<FmMultiplayServerPlayerID>(kAnnOnServer, 0.f));
    ASSERT_EQ(ann->RemoteID(), kAnnOnServer);
    struct sCase {
        uint32_t target;
        const char* name;
    };
    for (const sCase& c : {sCase{bob->ID(), ""}, sCase{bridge, "bridge"}}) {
        SCOPED_TRACE(c.name);
        shots = FireAt(c.target);
        ASSERT_FALSE(shots.empty());
        EXPECT_EQ(shots[0]->Sender(), kAnnOnServer);
        EXPECT_EQ(shots[0]->TargetID(), kBobOnServer);
        EXPECT_EQ(shots[0]->TargetName(), c.name);
    }
}

}  // namespace
