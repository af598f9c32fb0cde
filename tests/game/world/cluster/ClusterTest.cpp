/*
 * Loads small clusters from files written by the fixture and follows their systems between the
 * inactive list and the one active place. Load fills the list with the systems and then capsule
 * space, SetActiveSystem takes one out and puts the former one back, and Start, Tick and Stop
 * drive the worlds, the game timer and the script engine. The order of the list matters
 * throughout, so the tests compare it as a string of last letters. The active world, the script
 * engine and the network device are global, and tests that change them put them back.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/native/Time.h"
#include "game/career/SaveGame.h"
#include "game/world/cluster/CapsuleSpaceSystem.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/StarSystems.h"
#include "tests/support/LoopbackDevice.h"
#include "tests/support/Scripts.h"
#include "tests/support/SteppedClock.h"

namespace {

using namespace std::chrono_literals;

/// Systems a, b and c of the section "far", whose lines say where each lies on the map.
class ClusterTest : public StarSystemTest {
protected:
    ClusterTest() {
        for (const char* name : {"a", "b", "c"})
            WriteSystem(std::string("geog/far/") + name);
        // Coordinates belong to systems by their order in the section, the second map_coords[] to
        // the second system[]. The section "empty" has a label but no system, which makes loading
        // it fail.
        WriteClusters(
            "[far]\n"
            "system[] = map:/geog/far/a\nmap_coords[] = (1, 0, 0)\n"
            "system[] = map:/geog/far/b\nmap_coords[] = (2, 0, 0)\n"
            "system[] = map:/geog/far/c\nmap_coords[] = (3, 0, 0)\n"
            "label[] = far_label\nlabel_coords[] = (5, 6, 7)\n"
            "[empty]\nlabel[] = nothing\n");
        WriteFile("text/clusters.csv", "far_label,The Far Reach\n");
    }
    ~ClusterTest() override { FcWorld::m_p_active_world = nullptr; }

    icSolarSystem* System(const char* name) { return cluster.FindSystem(FcString("map:/geog/far/") + name); }
    /// The inactive systems by the last letter of their names; capsule space is "-".
    std::string Inactive() const { return Inactive(cluster); }
    // Takes the cluster as an argument so that a test can list one of its own beside the
    // fixture's. The systems of "far" give "abc-" after loading.
    static std::string Inactive(const icCluster& of) {
        std::string names;
        for (const icSolarSystem* system : of.InactiveSystems())
            names += system->Name().IsEmpty() ? '-' : system->Name()[system->Name().Length() - 1];
        return names;
    }

    SteppedClock clock;
    icSaveGame save;
    icCluster cluster;
};

TEST_F(ClusterTest, LoadsEverySystemThenCapsuleSpace) {
    ASSERT_TRUE(cluster.Load("far"));
    EXPECT_EQ(cluster.Name(), "far");
    EXPECT_EQ(Inactive(), "abc-");
    EXPECT_EQ(cluster.CapsuleSpaceSystem(), cluster.InactiveSystems()[3]);
    EXPECT_EQ(System("c")->ClusterMapCoords(), FcVector(3, 0, 0));
    ASSERT_EQ(cluster.MapLabels().Count(), 1u);
    EXPECT_EQ(cluster.MapLabels()[0].coords, FcVector(5, 6, 7));
    EXPECT_EQ(FcLocalisedText::Instance().Field(cluster.MapLabels()[0].text, 0), "The Far Reach");
}

TEST_F(ClusterTest, SystemThatFailsIsLeftOutAndTheOthersKeepTheirCoordinates) {
    // Damages b alone. Its coordinates (2, 0, 0) must go with it: if they were dealt out to the
    // systems that did load, c would get them instead of (3, 0, 0).
    WriteFile("geog/far/b.map", "damaged");
    ASSERT_TRUE(cluster.Load("far"));
    EXPECT_EQ(Inactive(), "ac-");
    EXPECT_EQ(System("c")->ClusterMapCoords(), FcVector(3, 0, 0));
}

TEST_F(ClusterTest, NothingLoadsWithoutAFileASectionOrASystem) {
    EXPECT_FALSE(cluster.Load("near"));
    EXPECT_FALSE(cluster.Load("empty"));
    // A failed load leaves nothing behind, neither the name nor a capsule space in the list.
    EXPECT_TRUE(cluster.Name().IsEmpty());
    EXPECT_EQ(cluster.InactiveSystems().Count(), 0u);
    // "far" is a good section, so only the missing file can make this load fail.
    std::filesystem::remove("geog/clusters.ini");
    EXPECT_FALSE(cluster.Load("far"));
}

TEST_F(ClusterTest, InactiveSystemsAreFoundByTheEndOfTheirNameAndTheActiveOneOnlyWhole) {
    ASSERT_TRUE(cluster.Load("far"));
    icSolarSystem* a = System("a");
    EXPECT_EQ(cluster.FindSystem("a"), a);
    EXPECT_EQ(cluster.FindSystem("far/a"), a);
    EXPECT_EQ(cluster.FindSystem("d"), nullptr);
    cluster.SetActiveSystem(a);
    // The same short name found a while it was inactive; now that it is active, just the full name
    // matches.
    EXPECT_EQ(cluster.FindSystem("a"), nullptr);
    EXPECT_EQ(cluster.FindSystem("map:/geog/far/a"), a);
}

TEST_F(ClusterTest, ActivatingASystemSwapsItWithTheLastAndRecordsTheVisit) {
    WriteClusters("[far]\nsystem[] = map:/geog/far/a\nsystem[] = map:/geog/far/b\n");
    ASSERT_TRUE(cluster.Load("far"));
    icSolarSystem* a = System("a");
    icSolarSystem* b = System("b");
    cluster.SetActiveSystem(a);
    EXPECT_EQ(cluster.ActiveSystem(), a);
    EXPECT_EQ(FcWorld::ActiveWorld(), a);
    // The list was "ab-". Taking a out moves the last entry, capsule space, into its place, which
    // leaves "-b".
    EXPECT_EQ(Inactive(), "-b");
    cluster.SetActiveSystem(b);
    // Now b is gone from the list and a, no longer active, stands at its end.
    EXPECT_EQ(Inactive(), "-a");
    EXPECT_TRUE(save.SystemsVisited().Contains("map:/geog/far/a"));
    EXPECT_TRUE(save.SystemsVisited().Contains("map:/geog/far/b"));
    // Null leaves no system active, and b joins the list behind a.
    cluster.SetActiveSystem(nullptr);
    EXPECT_EQ(FcWorld::ActiveWorld(), nullptr);
    EXPECT_EQ(Inactive(), "-ab");
}

TEST_F(ClusterTest, StartingAndStoppingRunsTheWorldsTheClockAndTheScripts) {
    ASSERT_TRUE(cluster.Load("far"));
    cluster.SetActiveSystem(System("b"));
    cluster.Start();
    EXPECT_TRUE(cluster.IsRunning());
    EXPECT_TRUE(FnTimeWin32::IsGameTimerRunning());
    EXPECT_FALSE(FcScriptEngine::Instance().IsPaused());
    // A change of system keeps it running.
    cluster.SetActiveSystem(System("a"));
    EXPECT_TRUE(cluster.IsRunning());
    cluster.Stop();
    EXPECT_FALSE(FnTimeWin32::IsGameTimerRunning());
    EXPECT_TRUE(FcScriptEngine::Instance().IsPaused());
    // Stop leaves the script engine paused, and the engine is shared by the whole process, so it
    // is resumed for the tests that follow.
    FcScriptEngine::Instance().Resume();
}

TEST_F(ClusterTest, StartWithoutAnActiveSystemStillStartsTheOthers) {
    ASSERT_TRUE(cluster.Load("far"));
    // Activating a and then clearing it puts a back on the inactive list, so Start finds no active
    // system.
    cluster.SetActiveSystem(System("a"));
    cluster.SetActiveSystem(nullptr);
    cluster.Start();
    EXPECT_TRUE(cluster.IsRunning());
    EXPECT_TRUE(FnTimeWin32::IsGameTimerRunning());
    cluster.Stop();
    FcScriptEngine::Instance().Resume();
}

TEST_F(ClusterTest, InactiveSystemsTakeTurnsAtTheFullTick) {
    // Two systems and capsule space make a list of three, and with none active all three take
    // turns.
    WriteClusters("[far]\nsystem[] = map:/geog/far/a\nsystem[] = map:/geog/far/b\n");
    ASSERT_TRUE(cluster.Load("far"));
    clock.StartTimers(16ms);
    cluster.Start();
    // The system ticked covers every frame since its last tick; the cursor moves before it is used.
    const float kFrame = 0.016f;
    // The cursor starts at 0, so the first tick goes to index 1 after one frame, 0.016 s. Index 2
    // follows with 0.032 s and index 0 with 0.048 s. Index 1 then comes round again, three frames
    // after its last turn, so it also gets 0.048 s and not the four frames since the start.
    const struct {
        uint32_t ticked;
        float seconds;
    } kTurns[] = {{1, kFrame}, {2, 2 * kFrame}, {0, 3 * kFrame}, {1, 3 * kFrame}};
    for (const auto& turn : kTurns) {
        // The frame has to pass before the tick, or the first turn would have no time to cover.
        clock.RunFrames(1, 16ms);
        cluster.Tick();
        EXPECT_FLOAT_EQ(cluster.InactiveSystems()[turn.ticked]->DeltaTime(), turn.seconds) << turn.ticked;
    }
    cluster.Stop();
    FcScriptEngine::Instance().Resume();
}

TEST_F(ClusterTest, ServerLoadsTheNetworkClusterAndBuildsNoScenery) {
    LoopbackDevice device;
    // The session must be hosted before the cluster loads, because it decides which clusters file
    // is read.
    FiNetworkDevice::m_p_instance = &device;
    ASSERT_TRUE(device.HostSession("game", 0, 8));
    ASSERT_TRUE(device.IsServerSession());
    WriteFile("geog/multiplayer_clusters.ini", "[arena]\nsystem[] = map:/geog/far/b\n");
    ScopedScripts scripts;
    // Arrive would record a 1 when a system is entered, so an empty list of values later shows
    // that the hook did not run.
    WritePackage("story", "export Arrive() pushi8 1 call Probe.Record 1 pop ret");
    WriteFile("scripts.ini", "[System]\nenter[] = Story.Arrive\n");
    {
        // The inner scope destroys the server's cluster while the session is still open and the
        // device still installed.
        icCluster server;
        EXPECT_FALSE(server.Load("far"));  // the single-player file is not read
        ASSERT_TRUE(server.Load("arena"));
        // Capsule space is still made on a server, just without its tunnel and sound.
        EXPECT_EQ(Inactive(server), "b-");
        EXPECT_EQ(server.CapsuleSpaceSystem()->Tunnel(), nullptr);
        server.SetActiveSystem(server.FindSystem("b"));
        server.CapsuleSpaceSystem()->OnBecomeActive();
        EXPECT_EQ(server.CapsuleSpaceSystem()->TunnelSound(), nullptr);
        EXPECT_TRUE(scripts.values.empty());  // no hooks in a network session
    }
    device.CloseSession();
    FiNetworkDevice::m_p_instance = nullptr;
}

}  // namespace
