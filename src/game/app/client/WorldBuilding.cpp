// Building the world of a game in space, and taking it down again. The build is a list of steps that runs twice:
// once to count them, so that the loading bar moves by the same share for each, and once to do them.

#include <span>

#include "engine/frame/app/Game.h"
#include "engine/frame/media/SoundStreamManager.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/frame/script/ScriptableBindings.h"
#include "engine/resources/manager/ResourceManager.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/utils/diagnostics/StatisticRegistry.h"
#include "engine/utils/diagnostics/StatisticTimer.h"
#include "engine/utils/memory/ScratchMemory.h"
#include "engine/utils/native/System.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/Client.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/Comms.h"
#include "game/career/Log.h"
#include "game/career/Objectives.h"
#include "game/career/ScoreTable.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/presentation/director/Director.h"
#include "game/presentation/hud/core/HUD.h"
#include "game/sims/ship/Ship.h"
#include "game/sims/systems/ShipSystem.h"
#include "game/world/cluster/CapsuleSpace.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/effects/CloudAvatar.h"
#include "game/world/effects/CockpitAvatar.h"
#include "game/world/effects/FFEffects.h"
#include "game/world/effects/VisualEffects.h"
#include "game/world/system/PlanetProperties.h"
#include "game/world/system/PlanetsAvatar.h"
#include "game/world/system/ScriptHooks.h"
#include "game/world/system/SimField.h"
#include "game/world/system/SolarSystem.h"

struct icClient::sBuildStep {
    const char* caption = nullptr;  ///< Null keeps the caption of the step before.
    bool (*work)() = nullptr;       ///< False fails the build.
    bool ticks = true;              ///< Whether a frame may run after it.
};

namespace {

constexpr uint32_t kTraceAlways = 0;
/// Notable events, such as content that is missing.
constexpr uint32_t kTraceWarning = 3;
constexpr float kCentredPower = 1.0f / 3.0f;
/// The comms heads that flight shows.
constexpr uint32_t kFlightCommsMode = 1;

template <typename T>
bool MakeSingleton() {
    T::Create();
    return true;
}

/// The time of the outermost world build, in the loading timers.
FcStatisticTimer& OverallLoadTime() {
    static FcStatisticTimer timer("Overall load time", FcStatisticRegistry::Instance().LoadTimer());
    return timer;
}

/// Set by the step that finds it, read by the step that activates it.
icSolarSystem* g_p_start_system = nullptr;
/// The client whose world is being built, for the steps that call it.
icClient* g_p_building = nullptr;
/// The map that the server's map file names, or empty.
FcString g_map_name;

}  // namespace

std::unique_ptr<icCockpitAvatar> icClient::m_p_cockpit;
uint32_t icClient::m_build_nesting = 0;

bool icClient::BuildPurge() {
    FcResourceManager::Instance().Purge();
    return true;
}

bool icClient::BuildLoadCluster() {
    return icCluster::Instance()->Load(kClusterName);
}

bool icClient::BuildPreload() {
    g_p_building->PreloadSims();
    return true;
}

bool icClient::BuildCommsHeads() {
    if (icComms* comms = icComms::Instance())
        comms->CreateHeads(kFlightCommsMode);
    return true;
}

bool icClient::BuildCockpit() {
    if (!m_p_cockpit)
        m_p_cockpit = std::make_unique<icCockpitAvatar>();
    return true;
}

bool icClient::BuildLDSIText() {
    FcLocalisedText::Instance().Add(kLDSIText);
    return true;
}

bool icClient::BuildScratchPurge() {
    FcScratchMemory::Instance().Purge();
    return true;
}

bool icClient::BuildFindStartSystem() {
    FcString request = g_map_name.IsEmpty() ? icSPMasterScreen::m_start_system : g_map_name;
    FcString normalised;
    if (FcResourceManager::NormaliseRequest(request, normalised))
        request = normalised;
    g_p_start_system = icCluster::Instance()->FindSystem(request);
    return g_p_start_system != nullptr;
}

bool icClient::BuildActivateSystem() {
    icCluster::Instance()->SetActiveSystem(g_p_start_system);
    return true;
}

bool icClient::BuildNetScripts() {
    FcArgs none;
    g_p_building->CallScript("ClientMain", none);
    return true;
}

bool icClient::BuildEnterSpaceScripts() {
    CallScriptHooks("Space", "enter");
    return true;
}

bool icClient::BuildActScript() {
    // The act makes the player's ship and everything that happens around it: a world whose act is missing or
    // damaged would be empty space with nobody to fly, so the build fails and the game goes back to its menu.
    const FcString act = icSPMasterScreen::m_act_package;
    if (act.IsEmpty() || FcScriptEngine::Instance().CallFunction(act + ".Main"))
        return true;
    FDebugTraceLevel(kTraceWarning,
                     "The act \"%s\" could not be started: its script package \"%s\" is missing or "
                     "damaged, so there is no game to play\n",
                     act.CString(), act.CString());
    return false;
}

bool icClient::BuildRestoreStates() {
    FcScriptEngine::Instance().RestoreAllStates();
    return true;
}

bool icClient::BuildFinalSetupScripts() {
    CallScriptHooks("Space", "final_setup");
    return true;
}

bool icClient::BuildCamera() {
    if (icDirector* director = icDirector::Instance())
        director->ChangeCamera(icDirector::CAM_INTERNAL_COCKPIT);
    return true;
}

bool icClient::BuildObjectivesLog() {
    // The log is new with each world, the objectives last the session: the new log learns those still open.
    const icObjectives* objectives = icObjectives::Instance();
    icLog* log = icLog::Instance();
    if (!objectives || !log)
        return true;
    for (uint32_t i = 0; i < objectives->Count(); ++i) {
        FcString name;
        icObjectives::eState state = icObjectives::Current;
        if (objectives->GetObjective(i, name, state) && state == icObjectives::Current)
            log->LogEvent(icLog::E_ObjectiveAdded, name);
    }
    return true;
}

bool icClient::RunBuildSteps() {
    static const sBuildStep kWorldSteps[] = {
        {"Purging resources", &BuildPurge},
        {"Loading planet properties", &MakeSingleton<icPlanetProperties>},
        {"Creating planets avatar", &MakeSingleton<icPlanetsAvatar>},
        {"Creating clouds", &MakeSingleton<icCloudAvatar>},
        {"Creating capsule space", &MakeSingleton<icCapsuleSpace>},
        {"Loading stellar cluster", &MakeSingleton<icCluster>},
        {nullptr, &BuildLoadCluster, false},
        {"Creating director", &MakeSingleton<icDirector>},
        {"Creating log", &MakeSingleton<icLog>},
        {nullptr, &BuildObjectivesLog, false},
        {"Preloading sims", &BuildPreload},
        {"Loading comms heads", &BuildCommsHeads},
        {"Creating player", &MakeSingleton<icPlayerPilot>},
        {"Creating contact list", &MakeSingleton<icPlayerContactList>},
        {"Loading cockpit", &BuildCockpit},
        {"Creating HUD", &MakeSingleton<icHUD>},
        {"Loading visual effects", &MakeSingleton<icVisualEffects>},
        {"Loading force feedback effects", &MakeSingleton<icFFEffects>},
        {"Loading asteroids", &MakeSingleton<icAsteroidField>},
        {"Loading debris", &MakeSingleton<icDebrisField>},
        {"Loading LDSI text", &BuildLDSIText},
        {"Purging resources", &BuildPurge},
        {"Purging scratch", &BuildScratchPurge},
        {nullptr, &BuildFindStartSystem, false},
        {"Activating system", &BuildActivateSystem},
    };
    static const sBuildStep kNetworkSteps[] = {
        {"Running net client scripts", &BuildNetScripts},
    };
    static const sBuildStep kSinglePlayerSteps[] = {
        {"Running enter space scripts", &BuildEnterSpaceScripts},
        {"Running act script", &BuildActScript},
        {"Restoring states", &BuildRestoreStates},
        {"Running final setup scripts", &BuildFinalSetupScripts},
    };
    static const sBuildStep kLastSteps[] = {
        {"Setting camera", &BuildCamera},
    };

    const std::span<const sBuildStep> game_steps =
        IsNetGame() ? std::span<const sBuildStep>(kNetworkSteps) : std::span<const sBuildStep>(kSinglePlayerSteps);
    for (const auto steps :
         {std::span<const sBuildStep>(kWorldSteps), game_steps, std::span<const sBuildStep>(kLastSteps)})
        for (const sBuildStep& step : steps)
            if (!RunBuildStep(step))
                return false;
    FcScriptableBindings::Instance().Resume();
    iiShipSystem::SetTRIPosition(kCentredPower, kCentredPower, kCentredPower);
    return true;
}

bool icClient::RunBuildStep(const sBuildStep& step) {
    if (m_load_progress.m_pass == LOAD_COUNTING) {
        ++m_load_progress.m_step_count;
        return true;
    }
    m_load_progress.m_target += m_load_progress.m_step_size;
    if (step.caption)
        m_load_caption = step.caption;
    if (!step.work())
        return false;
    if (step.ticks)
        FnSystem::ProgressTick();
    return true;
}

bool icClient::ReadMapFile(const FcString& map_file) {
    g_map_name = FcString();
    if (map_file.IsEmpty())
        return true;
    // The name comes from the server, which must not lead the search out of the content's folders.
    std::unique_ptr<FiFile> file =
        icNetworkNames::IsSafeRequest(map_file) ? FcResourceManager::Instance().FindFile(map_file) : nullptr;
    if (!file) {
        FDebugTraceLevel(kTraceAlways, "Could not open file %s\n", map_file.CString());
        return false;
    }
    const FcINIFile ini(file.get());
    g_map_name = ini.String("General", "map");
    if (g_map_name.IsEmpty())
        FDebugTraceLevel(kTraceAlways, "Could not find a map entry in %s\n", map_file.CString());
    return true;
}

FcWorld* icClient::CreateWorld(const FcString& map_file, const FcString& /*package_name*/) {
    if (FcSoundStreamManager* streams = FcSoundStreamManager::Instance())
        streams->Play(FcSoundStreamManager::kMusic, kLoadingMusic, true, true);
    if (m_build_nesting++ == 0)
        OverallLoadTime().Start();
    if (FcGame* game = FcGame::Instance())
        game->SetFrameRateLimit(kLoadingFrameRate);
    FcScriptEngine::Instance().Pause();
    AcquireLoadingResources();
    g_p_building = this;
    g_p_start_system = nullptr;

    // A quit during the build is seen by the host's next tick; the build itself goes on to a whole world.
    bool built = ReadMapFile(map_file);
    if (built) {
        BeginLoadProgress();
        RunBuildSteps();
        m_load_progress.m_step_size = m_load_progress.m_step_count ? 1.0f / m_load_progress.m_step_count : 1.0f;
        m_load_progress.m_pass = LOAD_BUILDING;
        built = RunBuildSteps();
    }
    g_p_building = nullptr;
    if (!built) {
        UndoFailedBuild();
        return nullptr;
    }
    WaitForFullBar();
    EndLoadProgress();

    FcScriptEngine::Instance().Resume();
    if (icCluster* cluster = icCluster::Instance())
        cluster->Start();
    if (FcGame* game = FcGame::Instance())
        game->SetFrameRateLimit(0);
    if (icPlayerPilot* pilot = icPlayerPilot::Instance())
        pilot->DisableInput(false);
    LeaveBuild();
    return g_p_start_system;
}

void icClient::LeaveBuild() {
    if (m_build_nesting > 0 && --m_build_nesting == 0)
        OverallLoadTime().Stop();
}

void icClient::UndoFailedBuild() {
    TearDownWorld(false);
    FcScriptEngine::Instance().Resume();
    if (FcGame* game = FcGame::Instance())
        game->SetFrameRateLimit(0);
    ReleaseLoadingResources();
    EndLoadProgress();
    LeaveBuild();
}

void icClient::DestroyWorld(FcWorld* /*world*/) {
    // The systems belong to the cluster, and go with it.
    TearDownWorld(true);
}

void icClient::SaveScore() {
    icScoreTable* scores = icScoreTable::Instance();
    const icPlayerPilot* pilot = icPlayerPilot::Instance();
    const icShip* ship = pilot ? pilot->TrueShip() : nullptr;
    if (!scores || !ship)
        return;
    if (!ship->IsKilled()) {
        scores->FlushScore();
        return;
    }
    // A player who died does not keep the score of the life that ended.
    uint32_t player = 0;
    if (scores->ResolveID(ship->ID(), player))
        scores->CurrentStatistics(player).ResetStats();
    else
        scores->OwnStatistics().ResetStats();
}

void icClient::RunExitScripts() {
    if (!IsNetGame()) {
        CallScriptHooks("Space", "exit");
        return;
    }
    if (!ServerRequestCycling())
        FcScriptEngine::Instance().CallFunction("Telvo.ServerAppTerminate");
    FcArgs none;
    CallScript("ClientExit", none);
}

void icClient::TearDownWorld(bool entered) {
    if (entered) {
        SaveScore();
        RunExitScripts();
    }
    FcScriptEngine::Instance().HaltAllTasks();
    ForgetPlayers();
    FcLocalisedText::Instance().Remove(kLDSIText);
    icFFEffects::Destroy();
    icVisualEffects::Destroy();
    if (icComms* comms = icComms::Instance()) {
        comms->Abort(false);
        comms->DestroyHeads();
    }
    icHUD::Destroy();
    m_p_cockpit.reset();
    icPlayerPilot::Destroy();
    icPlayerContactList::Destroy();
    icLog::Destroy();
    if (icObjectives* objectives = icObjectives::Instance())
        objectives->RemoveCompleted();
    icDirector::Destroy();
    if (icCluster* cluster = icCluster::Instance())
        cluster->Stop();
    icCluster::Destroy();
    icCapsuleSpace::Destroy();
    icCloudAvatar::Destroy();
    icPlanetsAvatar::Destroy();
    icPlanetProperties::Destroy();
    icAsteroidField::Destroy();
    icDebrisField::Destroy();
    FcResourceManager::Instance().Purge();
    if (FcSoundStreamManager* streams = FcSoundStreamManager::Instance())
        streams->StopAll();
    if (FiSoundDevice* sound = FiSoundDevice::Instance())
        sound->Resume();
}
