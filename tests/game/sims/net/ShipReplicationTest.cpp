#include <cmath>
#include <filesystem>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/utils/archive/BitArchive.h"
#include "engine/utils/archive/MathsArchive.h"
#include "engine/utils/object/Value.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/sims/systems/CPU.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/PlayerFixture.h"
#include "tests/support/FakeSession.h"

namespace {

/// What a peer would make of these bits.
FcBitArchive Received(const FcBitArchive& sent) {
    FcBitArchive archive(FcArchive::eMode::Load);
    archive.SetBits(sent.Bytes(), sent.BitCount());
    return archive;
}

class ShipReplicationTest : public ShipFixture {
protected:
    /// The engine's and the game sim's fields of a create packet, for a sim at the origin with no faction.
    static void WriteSimPart(FcBitArchive& archive, const char* faction = "") {
        FcDoubleVector position;
        FcUnitQuaternion orientation;
        FcVector velocity;
        FcVector spin;
        FcString name("copy");
        FcString faction_name(faction);
        bool indestructible = true;
        bool visible = true;
        bool critical = false;
        archive << position << orientation << velocity << spin << name << faction_name << indestructible << visible
                << critical;
    }
};

TEST_F(ShipReplicationTest, ACreatePacketCarriesTheFactionThePilotAndTheRemoteProtocols) {
    icFactions::Create();
    auto* faction = new icFaction("Traders", 3);
    icShip& ship = SpawnShip();
    ship.SetFaction(faction);
    ship.SetIndestructible(true);
    ship.SetRemoteProtocols(true);
    auto* ai = new icAIPilot;
    ai->SetSkillLevel(0.75f);
    ship.AttachPilot(ai);

    FcBitArchive sent(FcArchive::eMode::Store);
    ship.WriteCreatePacket(sent);
    icShip& copy = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    FcBitArchive received = Received(sent);
    copy.ReadCreatePacket(received);
    EXPECT_FALSE(received.HasFailed());
    EXPECT_EQ(copy.Faction(), faction);
    EXPECT_TRUE(copy.IsIndestructible());
    EXPECT_TRUE(copy.HasRemoteProtocols());
    ASSERT_NE(copy.AIPilot(), nullptr);
    EXPECT_FLOAT_EQ(copy.AIPilot()->SkillLevel(), 0.75f);
    ship.DetachPilot();
    copy.DetachPilot();
    icFactions::Destroy();
}

TEST_F(ShipReplicationTest, TheServersCopyOfAClientsShipCanBeHurtAndTakenOverWhateverTheClientSays) {
    // The client's developer mode made its ship indestructible and every ship open to a remote link.
    icShip& ship = SpawnShip();
    ship.SetIndestructible(true);
    ship.SetRemoteProtocols(true);
    FcBitArchive sent(FcArchive::eMode::Store);
    {
        FakeSession client(FakeSession::kClient);
        client.Replicate(ship, FiSim::eNetRole::Owned);
        ship.WriteCreatePacket(sent);
    }

    FakeSession server(FakeSession::kServer);
    icShip& proxy = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    server.Replicate(proxy, FiSim::eNetRole::Proxy);
    FcBitArchive received = Received(sent);
    proxy.ReadCreatePacket(received);
    EXPECT_FALSE(received.HasFailed());
    EXPECT_FALSE(proxy.IsIndestructible());
    EXPECT_FALSE(proxy.HasRemoteProtocols());
    proxy.ApplyDamage(2 * proxy.MaxHitPoints(), iiSim::DS_Catastrophic, 0);
    EXPECT_TRUE(proxy.IsKilled());

    // What the server says of its own sims still holds on the clients.
    FcBitArchive again = Received(sent);
    icShip& replica = SpawnShip("ini:/ships/bare", {0, 0, 2000});
    FakeSession client(FakeSession::kClient);
    client.Replicate(replica, FiSim::eNetRole::Replica);
    replica.ReadCreatePacket(again);
    EXPECT_TRUE(replica.IsIndestructible());
    EXPECT_TRUE(replica.HasRemoteProtocols());
}

TEST_F(ShipReplicationTest, ACreatePacketSaysOfTheSkillWhateverThePilotBitSays) {
    // "No pilot, but an AI": the skill is there to be read, and nobody to give it to.
    struct Case {
        uint32_t count;
        bool cut_off;
    };
    for (const Case& c : {Case{0, false}, Case{0xFFFFFFFF, true}}) {
        FcBitArchive sent(FcArchive::eMode::Store);
        WriteSimPart(sent, "Nobody we know");
        sent.StoreBit(false);
        sent.StoreBit(true);
        float skill = 0.5f;
        uint32_t count = c.count;
        sent << skill << count;
        if (!c.cut_off) {
            bool remote = true;
            sent << remote;
        }
        icShip& copy = SpawnShip("ini:/ships/bare");
        const icFaction* faction = copy.Faction();
        FcBitArchive received = Received(sent);
        copy.ReadCreatePacket(received);
        EXPECT_EQ(received.HasFailed(), c.cut_off);
        EXPECT_EQ(copy.Pilot(), nullptr);
        EXPECT_EQ(copy.SubsimArray().Count(), 0u);
        EXPECT_EQ(copy.HasRemoteProtocols(), !c.cut_off);
        // A faction this machine has never heard of leaves the ship's own.
        EXPECT_EQ(copy.Faction(), faction);
    }
}

TEST_F(ShipReplicationTest, PowerUpWeaponsGoToTheGunsTheirFlagsNameAndOtherThingsAreDropped) {
    WriteFile("weapons/bullet.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\n");
    WriteFile("weapons/gun.ini",
              "[Class]\nname = icCannon\n[Properties]\nhit_points = 10\n"
              "projectile_template = ini:/weapons/bullet\n");
    // Subsims are made from the prototypes of their templates.
    FiSim::CreateCache();
    const auto guns = [&](icShip& ship, std::initializer_list<float> xs) {
        for (float x : xs) {
            std::unique_ptr<FcSubsim> gun = FcSubsim::Create("ini:/weapons/gun");
            gun->SetPosition({x, 0, 2});
            ship.AddSubsim(gun.release());
        }
    };
    // Two power-ups, for the first mount point and the second, and a sensor that is no weapon.
    FcBitArchive sent(FcArchive::eMode::Store);
    WriteSimPart(sent);
    sent.StoreBit(false);
    sent.StoreBit(false);
    uint32_t count = 3;
    sent << count;
    for (const auto& [name, first] : {std::pair{"ini:/weapons/gun", true}, std::pair{"ini:/systems/sensor", true},
                                      std::pair{"ini:/weapons/gun", false}}) {
        FcString request(name);
        sent << request;
        sent.StoreBit(first);
    }
    bool remote = false;
    sent << remote;

    struct Case {
        std::vector<float> xs;
        float first_at, second_at;  ///< Where the power-ups of the first and second mount points stand.
    };
    for (const Case& c : {Case{{-5, 5}, 5, -5}, Case{{5, -5}, 5, -5}, Case{{3, 3}, 3, 3}, Case{{7}, 0, 0}}) {
        icShip& copy = SpawnShip("ini:/ships/bare");
        for (float x : c.xs)
            guns(copy, {x});
        FcBitArchive received = Received(sent);
        copy.ReadCreatePacket(received);
        EXPECT_FALSE(received.HasFailed());
        ASSERT_EQ(copy.SubsimArray().Count(), c.xs.size() + 2);
        for (const FcSubsim* subsim : copy.SubsimArray()) {
            if (!subsim->IsProperty("mp_powerup"))
                continue;
            const bool first = subsim->Property("mp_powerup_mountpoint").Bool();
            EXPECT_EQ(subsim->Position().x, first ? c.first_at : c.second_at) << c.xs.size() << " " << first;
        }
        if (c.xs.size() == 2) {
            // The gun farther to starboard is the first mount point, and the first gun when they stand level.
            const FcSubsim* one = copy.SubsimArray()[0];
            const FcSubsim* two = copy.SubsimArray()[1];
            if (two->Position().x > one->Position().x)
                std::swap(one, two);
            EXPECT_TRUE(one->IsProperty("mp_is_mountpoint1"));
            EXPECT_TRUE(two->IsProperty("mp_is_mountpoint2"));
        }
    }
    FiSim::DestroyCache();
}

TEST_F(ShipReplicationTest, APeersPowerUpNamesReachNoFileOutsideTheContentAndNoClassButAWeapon) {
    // The gun outside the content, also by a path from the root of the disk.
    const std::string outside = std::filesystem::current_path().string() + "/gun";
    const std::vector<std::string> names = {
        "ini:/../gun", "ini:/..\\gun", "ini:/weapons/../../gun", "ini:" + outside, "ini:/" + outside, outside,
        // Inside, but a ship, a node of the scene that is no sim at all, and a model; then bare class names.
        "ini:/ships/hull", "ini:/sounds/shot", "lws:/weapons/good", "icCannon", "vidcore7.fcNothing",
        // The one good power-up, last, shows that the others were refused for their names alone.
        "ini:/weapons/good"};
    std::vector<icShip*> copies;
    for (size_t i = 0; i < names.size(); ++i)
        copies.push_back(&SpawnShip("ini:/ships/bare"));
    // From here the content is a folder of its own. A whole gun lies beside it, where only a request that climbs
    // out could find it, and the same gun inside; one template inside makes a ship, one a sound node, and a model
    // has the gun's name.
    const char* const gun =
        "[Class]\nname = icCannon\n[Properties]\nhit_points = 10\nprojectile_template = ini:/weapons/bullet\n";
    WriteFile("gun.ini", gun);
    WriteFile("content/weapons/good.ini", gun);
    WriteFile("content/weapons/good.lws", gun);
    WriteFile("content/weapons/bullet.ini", "[Class]\nname = icBullet\n[Properties]\nspeed = 1000\nlifetime = 2\n");
    WriteFile("content/ships/hull.ini", "[Class]\nname = icShip\n[Properties]\nhit_points = 10\n");
    WriteFile("content/sounds/shot.ini", "[Class]\nname = FcSoundNode\n[Properties]\nurl = sound:/shot\n");
    Resources().Terminate();
    FcResourceManager::m_search_paths = {FcString("content")};
    Resources().Initialise();
    // A gun finds its projectile among the prototypes.
    FiSim::CreateCache();

    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        FcBitArchive sent(FcArchive::eMode::Store);
        WriteSimPart(sent);
        sent.StoreBit(false);
        sent.StoreBit(false);
        uint32_t count = 1;
        FcString request(names[i].c_str());
        sent << count << request;
        sent.StoreBit(true);
        bool remote = false;
        sent << remote;

        icShip& copy = *copies[i];
        const uint32_t subsims = copy.SubsimArray().Count();
        FcBitArchive received = Received(sent);
        copy.ReadCreatePacket(received);
        EXPECT_FALSE(received.HasFailed());
        EXPECT_EQ(copy.SubsimArray().Count(), subsims + (i + 1 == names.size() ? 1 : 0));
    }
    FiSim::DestroyCache();
}

TEST_F(ShipReplicationTest, AClientsShipReportsItsYokeAndTheServerFliesOnIt) {
    icShip& ship = SpawnShip();
    TestPilot& pilot = Fly(ship);
    pilot.yoke.throttle = 0.5f;
    pilot.yoke.lateral = {0.25f, 0, 0};
    Tick();
    uint32_t bits = 0;
    FcBitArchive sent(FcArchive::eMode::Store);
    {
        FakeSession client(FakeSession::kClient);
        FiSimMemento& memento = client.Replicate(ship, FiSim::eNetRole::Owned);
        bool complete = false;
        bits = ship.WriteUpdatePacket(sent, memento, complete);
    }
    EXPECT_EQ(bits, sent.BitCount());

    icShip& proxy = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    FakeSession server(FakeSession::kServer);
    server.Replicate(proxy, FiSim::eNetRole::Proxy);
    FcBitArchive received = Received(sent);
    proxy.ReadUpdatePacket(received, 0);
    EXPECT_FALSE(received.HasFailed());
    EXPECT_FLOAT_EQ(proxy.Yoke().throttle, 0.5f);
    EXPECT_FLOAT_EQ(proxy.Yoke().lateral.x, 0.25f);
    EXPECT_EQ(proxy.Yoke().mode, iiPilot::sYoke::Throttle);
}

TEST_F(ShipReplicationTest, AnUnchangedYokeTakesThreeBitsAndNumbersThatAreNotAreDropped) {
    icShip& ship = SpawnShip();
    FakeSession server(FakeSession::kServer);
    FiSimMemento& memento = server.Replicate(ship, FiSim::eNetRole::ReportingReplica);
    bool complete = false;
    FcBitArchive first(FcArchive::eMode::Store);
    ship.WriteUpdatePacket(first, memento, complete);
    FcBitArchive second(FcArchive::eMode::Store);
    complete = false;
    ship.WriteUpdatePacket(second, memento, complete);
    // The role, the hit points, three absent yoke fields, no orders, then four absent parts of the body.
    EXPECT_EQ(second.BitCount(), 32u + 32 + 3 + 1 + 4);
    EXPECT_GT(first.BitCount(), second.BitCount());

    // A server bot packet with a throttle that is not a number.
    FcBitArchive bad(FcArchive::eMode::Store);
    uint32_t role = uint32_t(FiSim::eNetRole::ReportingReplica);
    float hit_points = 500;
    float throttle = std::numeric_limits<float>::quiet_NaN();
    bad << role << hit_points;
    bad.StoreBit(true);
    bad << throttle;
    bad.StoreBit(false);
    bad.StoreBit(false);
    bad.StoreBit(false);
    for (int group = 0; group < 4; ++group)
        bad.StoreBit(false);
    icShip& replica = SpawnShip("ini:/ships/bare", {0, 0, 1000});
    replica.SetNetRole(FiSim::eNetRole::ReportingReplica);
    {
        FakeSession client(FakeSession::kClient);
        FcBitArchive received = Received(bad);
        replica.ReadUpdatePacket(received, 0);
    }
    EXPECT_FLOAT_EQ(replica.HitPoints(), 500);
    EXPECT_EQ(replica.Yoke().throttle, 0);
}

TEST_F(ShipReplicationTest, ABotOrderForAnUnknownTargetStillLeavesTheBodyToBeRead) {
    FcBitArchive sent(FcArchive::eMode::Store);
    uint32_t role = uint32_t(FiSim::eNetRole::ReportingReplica);
    float hit_points = 400;
    sent << role << hit_points;
    for (int field = 0; field < 3; ++field)
        sent.StoreBit(false);
    // A formation order on an identifier the client has never seen, with its offset.
    sent.StoreBit(true);
    uint32_t agent = 1;
    uint32_t target = 0x7FFFFF;
    sent << agent;
    sent.StoreBit(false);
    sent << target;
    float offset = 10;
    sent << offset << offset << offset;
    // The body: only a position.
    sent.StoreBit(false);
    sent.StoreBit(false);
    sent.StoreBit(true);
    FcDoubleVector position(100, 200, 300);
    sent << position;
    sent.StoreBit(false);

    icShip& replica = SpawnShip("ini:/ships/bare");
    FakeSession client(FakeSession::kClient);
    client.Replicate(replica, FiSim::eNetRole::ReportingReplica);
    FcBitArchive received = Received(sent);
    replica.ReadUpdatePacket(received, 0);
    EXPECT_FALSE(received.HasFailed());
    EXPECT_FLOAT_EQ(replica.HitPoints(), 400);
    EXPECT_EQ(received.BitsLeft(), 0u);
    replica.DetachPilot();
}

TEST_F(ShipReplicationTest, RolesChangeAsTheOtherSideSaysWhoDrivesTheShip) {
    struct Case {
        FakeSession::eSide side;
        FiSim::eNetRole own, sender, after;
    };
    using R = FiSim::eNetRole;
    for (const Case& c : {Case{FakeSession::kServer, R::ReportingReplica, R::Owned, R::Proxy},
                          Case{FakeSession::kServer, R::Proxy, R::ReportingReplica, R::ReportingReplica},
                          Case{FakeSession::kClient, R::Replica, R::ReportingReplica, R::ReportingReplica},
                          Case{FakeSession::kClient, R::ReportingReplica, R::Proxy, R::Replica},
                          Case{FakeSession::kClient, R::Owned, R::Replica, R::Owned}}) {
        icShip& ship = SpawnShip("ini:/ships/bare");
        FakeSession session(c.side);
        ship.SetNetRole(c.own);
        FcBitArchive sent(FcArchive::eMode::Store);
        uint32_t role = uint32_t(c.sender);
        sent << role;
        FcBitArchive received = Received(sent);
        ship.ReadUpdatePacket(received, 0);
        EXPECT_EQ(ship.NetRole(), c.after) << int(c.own) << " from " << int(c.sender);
    }
}

/// The player's fighter on a client, with a leader in its contact list, and the server's proxy of it.
class PlayerReplicationTest : public PlayerFixture {
protected:
    PlayerReplicationTest() {
        Pass({Sensed(leader.ID(), 2000)});
        world->SetAsActiveWorld();
    }

    /// One update of the player's ship, from its client into the server's proxy.
    void SendToServer() {
        FcBitArchive sent(FcArchive::eMode::Store);
        {
            FakeSession client(FakeSession::kClient);
            client.proxies[leader.ID()] = leader.ID();
            FiSimMemento& memento = client.Replicate(own, FiSim::eNetRole::Owned);
            bool complete = false;
            own.WriteUpdatePacket(sent, memento, complete);
        }
        FakeSession server(FakeSession::kServer);
        server.Replicate(proxy, FiSim::eNetRole::Proxy);
        FcBitArchive received = Received(sent);
        proxy.ReadUpdatePacket(received, 0);
        EXPECT_FALSE(received.HasFailed());
        EXPECT_EQ(received.BitsLeft(), 0u);
    }

    icShip& leader = SpawnShip("ini:/ships/fighter", {0, 0, 2000});
    icShip& proxy = SpawnShip("ini:/ships/bare", {0, 0, -1000});
};

TEST_F(PlayerReplicationTest, ThePlayersAutopilotOrdersReachTheServerOnceEach) {
    ASSERT_NE(list->Target(), nullptr);
    pilot->SetAutopilot(icPlayerPilot::AP_Approach);
    ASSERT_TRUE(pilot->AutoPilotCommandInitiated());
    SendToServer();
    EXPECT_FALSE(pilot->AutoPilotCommandInitiated());
    ASSERT_NE(proxy.AIPilot(), nullptr);
    const icAIOrder* order = proxy.AIPilot()->CurrentOrder();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->Agent(), icAIOrder::Approach);
    EXPECT_EQ(order->Data().m_target_sim, leader.ID());

    // Told once: the next packet says nothing of it, and the order stands.
    SendToServer();
    EXPECT_NE(proxy.AIPilot()->CurrentOrder(), nullptr);

    // Switched off, the proxy lets go of the order.
    Press(icPlayerPilot::B_AutopilotOff);
    Tick();
    SendToServer();
    EXPECT_EQ(proxy.AIPilot()->CurrentOrder(), nullptr);
    EXPECT_FALSE(own.Yoke().autopilot_off);

    // Matching velocity keeps the player's own yoke, release notice and all; it is still told as itself.
    ASSERT_NE(own.CPU(), nullptr);
    own.CPU()->SetProperty("programs", int32_t(icCPU::P_Pursuit));
    pilot->SetAutopilot(icPlayerPilot::AP_MatchVelocity);
    ASSERT_EQ(pilot->Autopilot(), icPlayerPilot::AP_MatchVelocity);
    Tick();
    SendToServer();
    ASSERT_NE(proxy.AIPilot()->CurrentOrder(), nullptr);
    EXPECT_EQ(proxy.AIPilot()->CurrentOrder()->Name(), FcString("AutopilotMatchVelocity"));
    proxy.DetachPilot();
}

}  // namespace
