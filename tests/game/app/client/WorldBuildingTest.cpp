#include <gtest/gtest.h>

#include "engine/frame/script/ScriptableBindings.h"
#include "engine/resources/text/LocalisedText.h"
#include "game/app/client/Client.h"
#include "game/app/session/Game.h"
#include "game/career/Log.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CloudAvatar.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/VisualEffects.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/SimField.h"
#include "game/world/system/SolarSystem.h"
#include "tests/game/support/WorldBuilding.h"
#include "tests/support/Graphics.h"
#include "tests/support/RecordingDevice.h"
#include "tests/support/TestSim.h"

namespace {

/// How many of the world's singletons exist.
int CountWorldSingletons() {
    const bool made[] = {
        icPlanetProperties::Instance() != nullptr,
        icPlanetsAvatar::Instance() != nullptr,
        icCloudAvatar::Instance() != nullptr,
        icCapsuleSpace::Instance() != nullptr,
        icCluster::Instance() != nullptr,
        icLog::Instance() != nullptr,
        icPlayerPilot::Instance() != nullptr,
        icPlayerContactList::Instance() != nullptr,
        icClient::CockpitAvatar() != nullptr,
        icVisualEffects::Instance() != nullptr,
        icFFEffects::Instance() != nullptr,
        icAsteroidField::Instance() != nullptr,
        icDebrisField::Instance() != nullptr,
        icDirector::Instance() != nullptr,
        icHUD::Instance() != nullptr,
    };
    return static_cast<int>(std::count(std::begin(made), std::end(made), true));
}
constexpr int kWorldSingletons = 15;

/// A client whose world building can be called directly, as the engine calls it.
class BuildingClient : public icClient {
public:
    using icClient::CreateWorld;
    using icClient::DestroyWorld;
};

using ClientWorldTest = WorldBuildingTest;

TEST_F(ClientWorldTest, SinglePlayerWorldIsBuiltInTheStartSystemAndTornDown) {
    {
        icClient client;
        BuildSinglePlayer(client);
        ASSERT_EQ(client.State(), FcClient::eState::Ready);
        EXPECT_EQ(CountWorldSingletons(), kWorldSingletons);
        ASSERT_NE(client.World(), nullptr);
        EXPECT_EQ(client.World(), icCluster::Instance()->ActiveSystem());
        EXPECT_EQ(client.World()->Name(), "map:/geog/farreach/alpha");
        EXPECT_TRUE(icCluster::Instance()->IsRunning());
        // The build is over: scripts run, bindings work, and the next build starts its count afresh.
        EXPECT_FALSE(FcScriptEngine::Instance().IsPaused());
        EXPECT_FALSE(FcScriptableBindings::Instance().Suspended());
        EXPECT_EQ(icClient::LoadProgress().m_pass, icClient::LOAD_IDLE);
        // The flight opens in the cockpit.
        EXPECT_EQ(icDirector::Instance()->Camera(), icDirector::CAM_INTERNAL_COCKPIT);

        client.Tick();
        EXPECT_EQ(client.State(), FcClient::eState::Playing);
        client.Terminate();
    }
    EXPECT_EQ(CountWorldSingletons(), 0);
}

TEST_F(ClientWorldTest, EveryStepButThreeRunsAFrameAndTheBarRisesByAnEqualShare) {
    // By the step under way; a step may run more frames of its own, as the cluster does for each system it loads.
    std::vector<std::pair<std::string, float>> steps;
    during_frame = [&] {
        const float target = icClient::LoadProgress().m_target;
        if (steps.empty() || steps.back().second != target)
            steps.emplace_back(icClient::LoadCaption().CString(), target);
    };
    icClient client;
    BuildSinglePlayer(client);
    ASSERT_EQ(client.State(), FcClient::eState::Ready);

    // Thirty steps, of which loading the cluster, adding the objectives and finding the start system draw no frame:
    // only the cluster's own frames show its step, under the caption of the step before.
    ASSERT_EQ(steps.size(), 28u);
    const std::tuple<size_t, const char*, int> expected[] = {
        {0, "Purging resources", 1},
        {5, "Loading stellar cluster", 6},
        {6, "Loading stellar cluster", 7},
        {7, "Creating director", 8},
        {8, "Creating log", 9},
        {9, "Preloading sims", 11},
        {22, "Activating system", 25},
        {23, "Running enter space scripts", 26},
        {27, "Setting camera", 30},
    };
    for (const auto& [index, caption, thirtieths] : expected) {
        EXPECT_EQ(steps[index].first, caption) << index;
        EXPECT_NEAR(steps[index].second, static_cast<float>(thirtieths) / 30, 1e-5f) << index;
    }
    EXPECT_NEAR(steps.back().second, 1.0f, 1e-5f);
    client.Terminate();
}

TEST_F(ClientWorldTest, FailedBuildUndoesWhatItDidAndTheNextBuildWorks) {
    struct sCase {
        const char* what;
        std::function<void()> spoil;
    };
    const sCase cases[] = {
        {"unknown start system", [] { icSPMasterScreen::m_start_system = "gamma"; }},
        {"no cluster file", [] { std::filesystem::remove("geog/clusters.ini"); }},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        {
            icClient client;
            BuildSinglePlayer(client);
            EXPECT_EQ(client.State(), FcClient::eState::Rejected);
            EXPECT_EQ(client.World(), nullptr);
            EXPECT_EQ(CountWorldSingletons(), 0);
            EXPECT_FALSE(FcScriptEngine::Instance().IsPaused());
            EXPECT_EQ(icClient::LoadProgress().m_pass, icClient::LOAD_IDLE);
            EXPECT_FALSE(icClient::HoldsLoadingResources());
            client.Terminate();
        }
        icSPMasterScreen::m_start_system = "alpha";
        WriteClusters("[farreach]\nsystem[] = map:/geog/farreach/alpha\nsystem[] = map:/geog/farreach/beta\n");
        icClient client;
        BuildSinglePlayer(client);
        EXPECT_EQ(client.State(), FcClient::eState::Ready);
        EXPECT_EQ(CountWorldSingletons(), kWorldSingletons);
        client.Terminate();
    }
}

TEST_F(ClientWorldTest, MapFileNamesTheStartSystemOrLeavesItToTheSession) {
    WriteFile("maps/duel.ini", "[General]\nmap = map:/geog/farreach/beta\n");
    WriteFile("maps/nameless.ini", "[General]\nplayers = 2\n");
    struct sCase {
        const char* map_file;
        const char* start;  ///< Null for a build that fails.
    };
    const sCase cases[] = {
        {"ini:/maps/duel", "map:/geog/farreach/beta"},
        {"ini:/maps/nameless", "map:/geog/farreach/alpha"},
        {"ini:/maps/missing", nullptr},
    };
    for (const sCase& c : cases) {
        SCOPED_TRACE(c.map_file);
        BuildingClient client;
        FcWorld* world = client.CreateWorld(c.map_file, {});
        if (!c.start) {
            EXPECT_EQ(world, nullptr);
            EXPECT_EQ(CountWorldSingletons(), 0);
            EXPECT_TRUE(frames.empty());
            continue;
        }
        ASSERT_NE(world, nullptr);
        EXPECT_EQ(world->Name(), c.start);
        client.DestroyWorld(world);
        EXPECT_EQ(CountWorldSingletons(), 0);
    }
}

/// With a graphics device the frames of a build draw the loading bar, which the build waits for.
class LoadingBarTest : public WorldBuildingTest {
protected:
    LoadingBarTest() {
        FiGraphicsDevice::ReleaseHeldObjects();
        FiGraphicsDevice::Create(RecordingDevice::m_static_class_name);
        auto& device = *FCast<RecordingDevice>(FiGraphicsDevice::Instance());
        device.BindToWindow(this);
        device.SetDriver(device.drivers.Head());
        device.Initialise();
        WriteFile("images/gui/gui.image", "size = 4 4\n");
        FnTimeWin32::AppTimerStart();
        // Each frame lasts 50 ms and draws the client as the in-flight screen would.
        during_frame = [this] {
            clock.Advance(std::chrono::milliseconds(50));
            FnTimeWin32::Tick();
            client.Render(nullptr);
            bar.push_back(icClient::LoadProgress().m_displayed);
        };
    }
    ~LoadingBarTest() override {
        icClient::ReleaseLoadingResources();
        FiGraphicsDevice::Destroy();
        FnTimeWin32::AppTimerStop();
    }

    icClient client;
    std::vector<float> bar;
};

TEST_F(LoadingBarTest, BarFollowsTheStepsAndTheBuildEndsWithItFull) {
    BuildSinglePlayer(client);
    ASSERT_EQ(client.State(), FcClient::eState::Ready);
    ASSERT_FALSE(bar.empty());
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
    // A frame moves the bar by its time's share of 1.5 s, and never by more than a tenth of a second's share.
    ASSERT_GE(bar.size(), 2u);
    EXPECT_GT(bar[1], bar[0]);
    for (size_t i = 1; i < bar.size(); ++i)
        EXPECT_LE(bar[i] - bar[i - 1], 0.1f / 1.5f + 1e-5f) << i;
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    EXPECT_GE(bar.size(), 30u);
    client.Terminate();
}

TEST_F(LoadingBarTest, BuildWaitsForAFullBarThroughTheTicksBetweenItsFrames) {
    // As in the game, whose loading frames come ten a second: a progress tick between two of them runs none, and
    // the clock moves only while the game waits.
    constexpr auto kFramePeriod = std::chrono::milliseconds(100);
    const std::function<void()> frame = during_frame;
    uint64_t next_frame = 0;
    during_frame = [&] {
        if (clock.Nanoseconds() < next_frame)
            return;
        next_frame = clock.Nanoseconds() + std::chrono::nanoseconds(kFramePeriod).count();
        frame();
    };
    BuildSinglePlayer(client);
    ASSERT_EQ(client.State(), FcClient::eState::Ready);
    ASSERT_FALSE(bar.empty());
    EXPECT_FLOAT_EQ(bar.back(), 1.0f);
    // However fast the world was built, its loading screen was on for the bar's second and a half.
    EXPECT_GE(bar.size(), 15u);
    client.Terminate();
}

TEST_F(LoadingBarTest, BuildDoesNotWaitForTheBarAfterAQuitNorWithoutTheTexture) {
    answer_quit = true;
    BuildSinglePlayer(client);
    ASSERT_EQ(client.State(), FcClient::eState::Ready);
    EXPECT_LT(bar.back(), 1.0f);
    const size_t frames_with_quit = bar.size();
    client.Terminate();

    // Without its texture the loading screen is not drawn, so its bar cannot fill.
    answer_quit = false;
    bar.clear();
    std::filesystem::remove("images/gui/gui.image");
    icClient second;
    BuildSinglePlayer(second);
    EXPECT_EQ(second.State(), FcClient::eState::Ready);
    EXPECT_LE(bar.size(), frames_with_quit + 1);
    second.Terminate();
}

TEST_F(LoadingBarTest, LoadingTitleAloneIsOneWholeFrameAndNoneWithoutItsFont) {
    auto& device = *FCast<RecordingDevice>(FiGraphicsDevice::Instance());
    const uint32_t frames_before = device.frames;
    icGame::RenderLoadingScreen();
    EXPECT_EQ(device.frames, frames_before);

    WriteFile("fonts/square721bdexbt_19pt.zrf", TestFont().Bytes());
    FcLocalisedText::Instance().AddField("gui_loading", "Loading");
    device.Clear();
    icGame::RenderLoadingScreen();
    EXPECT_EQ(device.frames, frames_before + 1);
    ASSERT_FALSE(device.draws.empty());
    // Bright enough to read: the title's amber at full strength.
    for (const RecordingDevice::sDraw& draw : device.draws)
        for (const auto& vertex : draw.vertices)
            EXPECT_FLOAT_EQ(vertex.state.alpha, 1.0f);
}

}  // namespace

namespace {

TEST_F(ClientWorldTest, AccessLogPreloadsEveryTemplateUnderTheSimFoldersOfEachRoot) {
    EXPECT_EQ(icClient::SimRequest("content/sims/Ships/Tug.ini"), "ini:/sims/ships/tug");
    EXPECT_EQ(icClient::SimRequest("sims/a.ini"), "ini:/sims/a");

    TestSim::WriteTemplate("content/sims/ships/tug");
    TestSim::WriteTemplate("sims/rock");
    TestSim::WriteTemplate("elsewhere/sims_not");
    const FcArray<FcString> earlier_paths = FcResourceManager::m_search_paths;
    FcResourceManager::m_search_paths = {"content"};
    // The manager takes its roots as it starts.
    Resources().Terminate();
    Resources().Initialise();
    FiSim::CreateCache();
    const auto count_sims = [] {
        int count = 0;
        for (auto it = TestSim::StaticClass()->InstanceIterator(); !it.IsDone(); it.Next())
            ++count;
        return count;
    };
    icClient client;
    client.PreloadSims();
    EXPECT_EQ(count_sims(), 0);
    FcResourceManager::m_generate_access_log = true;
    client.PreloadSims();
    FcResourceManager::m_generate_access_log = false;
    EXPECT_EQ(count_sims(), 2);
    FiSim::DestroyCache();
    FcResourceManager::m_search_paths = earlier_paths;
    Resources().Terminate();
    Resources().Initialise();
}

}  // namespace

namespace {

TEST_F(LoadingBarTest, FrameOfAWorldChangeDrawsNothingAndTheNextDrawsTheNewWorld) {
    BuildSinglePlayer(client);
    client.Tick();
    ASSERT_EQ(client.State(), FcClient::eState::Playing);
    icClient::ReleaseLoadingResources();
    auto& device = *FCast<RecordingDevice>(FiGraphicsDevice::Instance());
    const auto draws_of_a_frame = [&] {
        device.Clear();
        client.Render(nullptr);
        return device.draws.size();
    };
    EXPECT_GT(draws_of_a_frame(), 0u);
    FcWorld::m_p_active_world = icCluster::Instance()->FindSystem("map:/geog/farreach/beta");
    EXPECT_EQ(draws_of_a_frame(), 0u);
    EXPECT_EQ(client.World(), FcWorld::m_p_active_world);
    EXPECT_GT(draws_of_a_frame(), 0u);
    client.Terminate();
}

}  // namespace
