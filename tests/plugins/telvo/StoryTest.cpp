/*
 * Plays the act's scripts against a small simulated world and checks what they leave in it: ships,
 * orders, objectives and running script tasks. Each test calls the act's Main, plays two frames
 * and then reads the ships by age, the player's first and the two raiders after it. From there a
 * test removes ships either by Kill, which is damage from a shooter, or by Destroy, which is not,
 * and plays on to see whether the story moves. The script engine is a single shared instance, so
 * the fixture's scoped members have to be alive before Main is called.
 */
#include <optional>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/object/Value.h"
#include "game/career/KillWatch.h"
#include "game/career/Objectives.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"
#include "tests/game/support/ShipFixture.h"
#include "tests/plugins/ContentPackages.h"

namespace {

/// The single-player act of the content, played out in a world with its station and ship templates.
class StoryTest : public ShipFixture {
protected:
    StoryTest() {
        // Three template names get the same contents, the fighter's, so all the craft made from
        // them fly and take damage alike.
        for (const char* name : {"kestrel", "raider", "corvette"})
            WriteFile(std::string("ships/") + name + ".ini", ReadFile("ships/fighter.ini"));
        WriteContentPackage("iFarReachAct");
        // The name matters twice: Ships() leaves the station out by it, and a test below looks the
        // station up by it to destroy it.
        SpawnShip("ini:/ships/bare", {4e10, 2e5, 1e10}).SetName("Redod Anchorage");
    }

    /// The ships but the station, oldest first.
    std::vector<icShip*> Ships() const {
        // Tests index into this list, so its order is part of the contract: index 0 is the
        // player's ship as long as that ship is there. A list goes stale once a ship has gone, so
        // it is fetched again after each new wave.
        std::vector<icShip*> ships;
        for (FiSim* sim : world->Sims()) {
            auto* ship = FCast<icShip>(sim);
            // The cast gives null for a sim that is no ship. The flag drops a ship that is already
            // destroyed but still listed by the world.
            if (ship && ship->Name() != "Redod Anchorage" && !ship->IsSimFlagSet(FiSim::kDestroyed))
                ships.push_back(ship);
        }
        return ships;
    }

    /// The ship is shot down by the player, as the guns would do it.
    static void Kill(icShip& ship, const icShip& player) {
        // Twice the full hit points kill in one blow. A failed ASSERT returns from this helper
        // only; the calling test carries on.
        ship.ApplyDamage(2 * ship.MaxHitPoints(), iiSim::DS_Weapon, player.ID());
        ASSERT_TRUE(ship.IsKilled());
    }

    /// Frames of the world and turns of the scripts.
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            // The scripts take their turn before the world, so what they create or order in a
            // frame is there when the world ticks.
            FcScriptEngine::Instance().Tick();
            Tick();
        }
    }

    /// The state of the objective, or none when it was never given.
    std::optional<icObjectives::eState> Objective(const char* name) const {
        for (uint32_t i = 0; i < objectives.Count(); ++i) {
            FcString listed;
            icObjectives::eState state = icObjectives::Current;
            // An objective that is listed as Current and one that was never given are different
            // answers, which is why the result is optional rather than Current by default.
            if (objectives.GetObjective(i, listed, state) && listed == name)
                return state;
        }
        return std::nullopt;
    }

    ScopedScripts scripts;
    icFactions factions;
    // Never passed to the act, which has to find it for itself; the tests read it directly to see
    // what the act has given and settled.
    icObjectives objectives;
    icKillWatch kills;
};

TEST_F(StoryTest, RaidersWhoHateThePlayerAttackAndASecondWaveFollowsTheFirstAndTheSystemIsClearAfterIt) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("ifarreachact.Main"));
    Play(2);
    std::vector<icShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 3u);
    icShip& player = *ships[0];
    EXPECT_EQ(player.Property("death_script").String(), "iFarReachAct.PlayerDied");
    EXPECT_LT((player.Position() - FcDoubleVector(4e10, 2e5, 1e10)).Length(), 5000);

    const icFaction* rangers = player.Faction();
    ASSERT_NE(rangers, nullptr);
    for (icShip* raider : {ships[1], ships[2]}) {
        ASSERT_NE(raider->Faction(), nullptr);
        // A feeling of -1 is as low as feelings go, so the two factions are open enemies.
        EXPECT_EQ(rangers->Feeling(raider->Faction()->FactionID()), -1.0f);
        ASSERT_NE(raider->AIPilot(), nullptr);
        ASSERT_NE(raider->AIPilot()->CurrentOrder(), nullptr);
        EXPECT_EQ(raider->AIPilot()->CurrentOrder()->Agent(), icAIOrder::Attack);
    }

    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Current);
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), std::nullopt);

    Kill(*ships[1], player);
    Play(10);
    EXPECT_EQ(Ships().size(), 2u) << "one raider is left, so no new wave";
    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Current);
    Kill(*ships[2], player);
    Play(10);
    // Fetched anew, because the pointers to the first wave no longer name living ships. The
    // player's ship was never replaced, so the reference to it still holds.
    ships = Ships();
    ASSERT_EQ(ships.size(), 4u) << "the player and the second wave";
    EXPECT_EQ(ships[0], &player);
    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Succeeded);
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), icObjectives::Current);

    for (icShip* raider : {ships[1], ships[2], ships[3]})
        Kill(*raider, player);
    // The victory's message has a few seconds to itself before the score sheet.
    constexpr int kFramesOfVictory = 50;
    Play(kFramesOfVictory);
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), icObjectives::Succeeded);
    EXPECT_EQ(Objective("a0_m00_system_clear"), icObjectives::Succeeded);
    EXPECT_EQ(FcScriptEngine::Instance().TaskCount(), 1u) << "the waves are over; only the berth is watched";
    // Destroyed and not killed: the last task has to end because the ship is gone, with no death
    // by gunfire to tell it so.
    player.Destroy();
    Play(10);
    EXPECT_EQ(FcScriptEngine::Instance().TaskCount(), 0u) << "the story ends with the player";
}

TEST_F(StoryTest, OnlyRaidersShotDownEndAWaveNotThoseLeftFarBehindOrDeleted) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("ifarreachact.Main"));
    Play(2);
    std::vector<icShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 3u);
    icShip& player = *ships[0];

    // The player's drive has carried the ship far out of the world's reach of interest, where other craft are culled.
    constexpr float kInterestingRange = 400000;
    world->SetInterestingRange(kInterestingRange);
    // The jump of 1e9 is 2500 times the range of 4e5. The focus is set after it, from the new
    // position, so the raiders that stayed behind are the ones out of range.
    player.SetPosition(player.Position() + FcDoubleVector(0, 0, 1e9));
    world->SetPlayerFocus(player.Position());
    Play(10);
    ASSERT_EQ(Ships().size(), 3u) << "the raiders stay, to come after the player";
    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Current);

    // One raider is shot down, the other goes without being killed: the wave is not destroyed.
    Kill(*ships[1], player);
    // Destroy does no damage and names no shooter, so this raider counts as gone but not as
    // killed.
    ships[2]->Destroy();
    Play(10);
    EXPECT_EQ(Ships().size(), 1u) << "no second wave";
    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Current);
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), std::nullopt);
}

TEST_F(StoryTest, WithTheStationDestroyedTheSecondWaveComesWhereThePlayerIs) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("ifarreachact.Main"));
    Play(2);
    std::vector<icShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 3u);
    icShip& player = *ships[0];
    auto* station = FCast<FiSim>(FcRegistry::Instance().FindInstance("Redod Anchorage", FiSim::StaticClassID(), true));
    ASSERT_NE(station, nullptr);
    // The station goes before the raiders do, so that it is no longer there when the second wave
    // is placed.
    station->Destroy();
    Kill(*ships[1], player);
    Kill(*ships[2], player);
    Play(10);
    ships = Ships();
    ASSERT_EQ(ships.size(), 4u) << "the player and the second wave";
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), icObjectives::Current);
    for (const icShip* raider : {ships[1], ships[2], ships[3]})
        EXPECT_LT(FDistance(raider->Position(), player.Position()), 6000);
}

TEST_F(StoryTest, RaidersWhoDieAfterThePlayerWinNothing) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("ifarreachact.Main"));
    Play(2);
    std::vector<icShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 3u);
    icShip& player = *ships[0];
    // The death script keeps the wreck of the player's ship for the director's end.
    Kill(player, *ships[1]);
    // These frames let the scripts take in the player's death before the raiders die; killing all
    // three at once would not test the order.
    Play(2);
    Kill(*ships[1], player);
    Kill(*ships[2], player);
    Play(10);
    EXPECT_EQ(Objective("a0_m00_destroy_raiders"), icObjectives::Current);
    EXPECT_EQ(Objective("a0_m00_destroy_corvette"), std::nullopt) << "no second wave after the player's death";
}

TEST_F(StoryTest, NoSecondWaveComesForAPlayerWhoIsGone) {
    ASSERT_TRUE(FcScriptEngine::Instance().CallFunction("ifarreachact.Main"));
    Play(2);
    std::vector<icShip*> ships = Ships();
    ASSERT_EQ(ships.size(), 3u);
    for (icShip* ship : ships)
        ship->Destroy();
    // Nobody was killed here, so neither a won wave nor a death script can end the story. The
    // tasks have to notice by themselves that their ships are gone.
    Play(10);
    EXPECT_TRUE(Ships().empty());
    EXPECT_EQ(FcScriptEngine::Instance().TaskCount(), 0u);
}

}  // namespace
