/*
 * Runs the application from start-up to shutdown and turns input commands into actions on the
 * game. Initialise sets up the network device, text, commands and first screen; Terminate takes
 * the text and commands away again. Between them Tick, OnSuspend and OnRestore share two flags,
 * m_active and m_loading_in_background, by which a world goes on loading behind an inactive
 * window. Serialise and SerialiseSolarSystems each put a record through an archive, the same
 * function serving to save and to load. The flags of earned movies are static, so they can be read
 * and set without an instance.
 */
#include "game/app/session/Game.h"

#include <array>
#include <string_view>

#include "engine/frame/input/InputMapper.h"
#include "engine/frame/input/InputMessages.h"
#include "engine/frame/script/ScriptEngine.h"
#include "engine/resources/media/SoundDevice.h"
#include "engine/resources/text/LocalisedText.h"
#include "engine/sim/client/Client.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/utils/archive/Archive.h"
#include "engine/utils/config/Config.h"
#include "engine/utils/config/DeveloperMode.h"
#include "engine/utils/object/Registry.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/SPMasterScreen.h"
#include "game/career/EmailStore.h"
#include "game/career/Inventory.h"
#include "game/career/Loadout.h"
#include "game/career/Objectives.h"
#include "game/career/ScoreTable.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/system/SolarSystem.h"
#include "game/world/system/Station.h"

namespace {

/// The developer ship display's modes in the order the forward command visits them; 5 is not one of them.
constexpr std::array kDebugCycle = {icGame::DEBUG_NONE, icGame::DEBUG_1, icGame::DEBUG_2, icGame::DEBUG_3,
                                    icGame::DEBUG_4,    icGame::DEBUG_7, icGame::DEBUG_6};

struct sCommand {
    const char* name;
    icGame::eCommand index;
};

constexpr std::array kCommands = {
    sCommand{"Game.Quit", icGame::CMD_QUIT},
    sCommand{"Game.ToggleDeveloperMode", icGame::CMD_TOGGLE_DEVELOPER_MODE},
    sCommand{"Game.DevToggleShipInformationMode", icGame::CMD_NEXT_SHIP_INFORMATION},
    sCommand{"Game.DevReverseToggleShipInformationMode", icGame::CMD_PREVIOUS_SHIP_INFORMATION},
    sCommand{"Game.DevReloadModifiedResources", icGame::CMD_RELOAD_MODIFIED_RESOURCES},
    sCommand{"Game.DevRemoteAll", icGame::CMD_REMOTE_ALL},
};

constexpr uint32_t kTraceAlways = 0;

/// Whoever may enter developer mode from the keyboard says so in the settings: it unlocks cheats.
constexpr const char* kDeveloperToggle = "Game.ToggleDeveloperMode";
constexpr const char* kDebugSection = "Debug";
constexpr const char* kDeveloperModeKey = "developer_mode";

/// Ends the list of systems that SerialiseSolarSystems writes, and each system's list of stations.
constexpr int32_t kEndOfStations = -1;
/// The sim flag that marks a station whose state the systems' record keeps.
constexpr uint32_t kRecordedStationFlag = 2;

}  // namespace

const FcGUID icGame::kApplicationGUID{0x6b617672, 0x69a1, 0x4c35, {0x9e, 0x0d, 0x1f, 0x5a, 0x33, 0xc2, 0x47, 0x18}};

bool icGame::m_multiplayer_only = false;
FcArray<FcString> icGame::m_movies;
bool icGame::m_comsec_discovery = false;
bool icGame::m_base_discovery = false;
bool icGame::m_base_entry = false;
bool icGame::m_jail_break = false;
bool icGame::m_outro = false;

ZELK_REGISTER(icGame, StaticProperty("multiplayer_only", &icGame::m_multiplayer_only),
              StaticProperty("movies", &icGame::m_movies),
              StaticProperty("comsec_discovery", &icGame::m_comsec_discovery),
              StaticProperty("base_discovery", &icGame::m_base_discovery),
              StaticProperty("base_entry", &icGame::m_base_entry), StaticProperty("jail_break", &icGame::m_jail_break),
              StaticProperty("outro", &icGame::m_outro));

bool icGame::Initialise(void* window) {
    if (!FcGame::Initialise(window))
        return false;
    StartNetworkDevice();
    FcLocalisedText::Instance().Add(kInputText);
    RegisterCommands();
    // Comes last, when the input text and the commands that the first screen may meet are in
    // place.
    SetScreen(kFirstScreen);
    return true;
}

// The device has to be made and initialised before it can say whether a lobby started the program.
// If none did, it is terminated and then destroyed, in that order, and the game goes on without
// one.
void icGame::StartNetworkDevice() {
    // The device stays only when a lobby started the program; the multiplayer screens make it again on demand.
    if (m_network_device.IsEmpty() || !FiNetworkDevice::Create(m_network_device))
        return;
    FiNetworkDevice* device = FiNetworkDevice::Instance();
    device->SetApplicationGUID(kApplicationGUID);
    device->Initialise();
    device->SetServerApplication(kServerApplication);
    if (!device->IsLobbySession()) {
        device->Terminate();
        FiNetworkDevice::Destroy();
    }
}

void icGame::RegisterCommands() {
    FcInputMapper& mapper = FcInputMapper::Instance();
    // Without the setting only the developer mode toggle is left out. The other commands are
    // registered either way, so one that needs developer mode must test for it when it arrives, as
    // CMD_REMOTE_ALL does.
    const bool developer_allowed = FcConfig::Instance().Boolean(kDebugSection, kDeveloperModeKey);
    for (const sCommand& command : kCommands)
        if (developer_allowed || std::string_view(command.name) != kDeveloperToggle)
            mapper.Register(ID(), command.name, command.index, FcInputMapper::PRESSED);
}

void icGame::Terminate() {
    // Stops a dedicated server that this game started.
    FcScriptEngine::Instance().CallFunction("Telvo.ServerAppTerminate");
    FcLocalisedText::Instance().Remove(kInputText);
    FcInputMapper::Instance().UnregisterRecipient(ID());
    FcGame::Terminate();
}

// Steps in only while the host has the game inactive and a client exists. A client that is loading
// gets the suspended engine running again if the game is in a window; in any other state a running
// engine is suspended. So a background load starts on one tick and, once the state is no longer
// Loading, a later tick ends it.
void icGame::Tick() {
    const FcClient* client = FcClient::Instance();
    if (!m_active && client) {
        if (client->State() == FcClient::eState::Loading) {
            // In a window a world keeps building behind an inactive window, silently; full screen it waits.
            if (IsSuspended() && !m_full_screen) {
                // The engine's OnRestore is called past this class's own, which would set
                // m_active. With m_active set, Tick would not suspend the game again when the load
                // is over.
                FcGame::OnRestore();
                if (FiSoundDevice::Instance())
                    FiSoundDevice::Instance()->Pause();
                m_loading_in_background = true;
            }
        } else if (!IsSuspended()) {
            OnSuspend();
        }
    }
    // After the switch above, so that the engine's tick already sees the game resumed or
    // suspended.
    FcGame::Tick();
}

void icGame::OnSuspend() {
    m_active = false;
    m_loading_in_background = false;
    FcGame::OnSuspend();
}

// The host's restore can arrive in the middle of a background load. The sound that Tick paused is
// then resumed here, and clearing the flag keeps a later restore from resuming it a second time.
void icGame::OnRestore() {
    m_active = true;
    if (m_loading_in_background) {
        if (FiSoundDevice::Instance())
            FiSoundDevice::Instance()->Resume();
        m_loading_in_background = false;
    }
    FcGame::OnRestore();
}

// Steps by position in kDebugCycle, not by the mode's value: forward from DEBUG_4 comes DEBUG_7,
// then DEBUG_6, then DEBUG_NONE. Backward from DEBUG_NONE, index 0, gives (0 + 7 - 1) % 7 = 6,
// which is DEBUG_6. The count is added before the 1 is taken away because the index is unsigned
// and would wrap below zero.
icGame::eDebugMode icGame::NextDebugMode(eDebugMode mode, bool forward) {
    const auto* at = std::find(kDebugCycle.begin(), kDebugCycle.end(), mode);
    if (at == kDebugCycle.end())
        return mode;
    const size_t index = static_cast<size_t>(at - kDebugCycle.begin());
    const size_t count = kDebugCycle.size();
    return kDebugCycle[forward ? (index + 1) % count : (index + count - 1) % count];
}

// Handles the button messages of the commands that RegisterCommands registered under this object's
// ID; a message of another type goes on to FcObject.
void icGame::OnMessage(FcPtr<FmBase> message) {
    const auto* button = FCast<FmInputButton>(message.Get());
    if (!button) {
        FcObject::OnMessage(message);
        return;
    }
    switch (button->Command()) {
        case CMD_QUIT: RequestQuit(); break;
        case CMD_TOGGLE_DEVELOPER_MODE: FcDeveloperMode::Enable(!FcDeveloperMode::IsEnabled()); break;
        case CMD_NEXT_SHIP_INFORMATION: m_debug_mode = NextDebugMode(m_debug_mode, true); break;
        case CMD_PREVIOUS_SHIP_INFORMATION: m_debug_mode = NextDebugMode(m_debug_mode, false); break;
        case CMD_REMOTE_ALL:
            // The ships of a network game are the server's.
            if (FcDeveloperMode::IsEnabled() && !iiSim::IsClientSession())
                RemoteAllShips();
            break;
        default: break;
    }
}

// Walks the registry's live instances of the ship class, so it reaches ships wherever they are
// held. Does nothing if the class is not registered.
void icGame::RemoteAllShips() {
    const FcClass* ship_class = FcRegistry::Instance().FindClass("icShip");
    if (!ship_class)
        return;
    for (auto it = ship_class->InstanceIterator(); !it.IsDone(); it.Next())
        if (auto* ship = FCast<icShip>(it.Value()))
            ship->SetRemoteProtocols(true);
}

// The order of the calls is the format of a saved game. Loading runs through the same lines, so
// moving, adding or removing one makes older saves unreadable. The check comes first so that a
// missing singleton fails the archive before anything has been written or read.
void icGame::Serialise(FcArchive& archive) {
    // Outside a session there is nothing to save or to load into: the archive fails rather than the game.
    if (!icObjectives::Instance() || !icInventory::Instance() || !icLoadout::Instance() || !icEmailStore::Instance() ||
        !icScoreTable::Instance()) {
        FDebugTraceLevel(kTraceAlways, "There is no session to save or load\n");
        archive.Fail();
        return;
    }
    archive << icSPMasterScreen::m_start_system << icSPMasterScreen::m_start_waypoint
            << icSPMasterScreen::m_act_package;
    icObjectives::Instance()->Serialise(archive);
    icInventory::Instance()->Serialise(archive);
    icLoadout::Instance()->Serialise(archive);
    icEmailStore::Instance()->Serialise(archive);
    icScoreTable::Instance()->Serialise(archive);
    FcGame::Serialise(archive);
    FcLocalisedText::Instance().Serialise(archive);
}

// The record is a list of systems, each a name followed by station indices and -1, with an empty
// name at the end. Two systems, the first with stations 4 and 9 flagged, make: name, 4, 9, -1,
// name, -1, empty name. Inactive systems come before the active one. Without a cluster only the
// empty name is written.
void icGame::SerialiseSolarSystems(FcArchive& archive) {
    icCluster* cluster = icCluster::Instance();
    if (archive.IsStoring()) {
        FcCompactArray<icSolarSystem*> systems;
        if (cluster) {
            for (icSolarSystem* system : cluster->InactiveSystems())
                systems.Add(system);
            if (cluster->ActiveSystem())
                systems.Add(cluster->ActiveSystem());
        }
        for (icSolarSystem* system : systems) {
            // Capsule space has no name, which would end the list for the reader; it has no stations either.
            FcString name = system->Name();
            if (name.IsEmpty())
                continue;
            archive << name;
            for (FiSim* sim : system->Sims()) {
                auto* station = FCast<icStation>(sim);
                if (!station || !station->IsSimFlagSet(kRecordedStationFlag))
                    continue;
                int32_t index = static_cast<int16_t>(station->GeographyIndex());
                archive << index;
            }
            int32_t end = kEndOfStations;
            archive << end;
        }
        // The reader stops at an empty name, which ends the record.
        FcString end_of_systems;
        archive << end_of_systems;
        return;
    }
    // Loading changes no station. It reads the names and indices and checks that the cluster has
    // such a system and that a station stands at each index, returning at the first that does not
    // match.
    for (;;) {
        FcString name;
        archive << name;
        if (name.IsEmpty() || archive.HasFailed() || !cluster)
            return;
        const icSolarSystem* system = cluster->FindSystem(name);
        if (!system)
            return;
        for (;;) {
            int32_t index = kEndOfStations;
            archive << index;
            if (archive.HasFailed())
                return;
            // Tested before the lookup, since -1 turned into an unsigned index would be
            // 4294967295.
            if (index == kEndOfStations)
                break;
            if (!FCast<icStation>(system->GeographyAtIndex(static_cast<uint32_t>(index))))
                return;
        }
    }
}

// The one place that ties a movie to its flag. MOVIE_COUNT and values beyond it give null, which
// the setter ignores and the getter reports as not earned, so a new movie needs a case here.
bool* icGame::EarnedMovieFlag(eEarnableMovie movie) {
    switch (movie) {
        case MOVIE_COMSEC_DISCOVERY: return &m_comsec_discovery;
        case MOVIE_BASE_DISCOVERY: return &m_base_discovery;
        case MOVIE_BASE_ENTRY: return &m_base_entry;
        case MOVIE_JAIL_BREAK: return &m_jail_break;
        case MOVIE_OUTRO: return &m_outro;
        default: return nullptr;
    }
}

void icGame::SetEarnedMovie(eEarnableMovie movie, bool earned) {
    if (bool* flag = EarnedMovieFlag(movie))
        *flag = earned;
}

bool icGame::GotEarnedMovie(eEarnableMovie movie) {
    const bool* flag = EarnedMovieFlag(movie);
    return flag && *flag;
}
