#include "game/app/server/ServerApp.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/Subsim.h"
#include "engine/sim/net/NetworkDevice.h"
#include "engine/sim/world/World.h"
#include "engine/utils/config/CommandLineParser.h"
#include "engine/utils/native/System.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/object/Registry.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/server/Server.h"
#include "game/app/server/ServerReport.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/session/Game.h"

namespace {

constexpr uint32_t kMillisecondsPerMinute = 60 * 1000;

enum eExitStatus : int { kExitSuccess = 0, kExitFailure = 1 };

}  // namespace

FcString icServerApp::m_network_device = "enetdev.fcNetworkDeviceENet";
FcString icServerApp::m_protocol = "UDP";
uint32_t icServerApp::m_frame_milliseconds = 10;

ZELK_REGISTER(icServerApp, StaticProperty("network_device", &icServerApp::m_network_device),
              StaticProperty("protocol", &icServerApp::m_protocol),
              StaticProperty("frame_milliseconds", &icServerApp::m_frame_milliseconds));

icServerApp::icServerApp() = default;

icServerApp::~icServerApp() {
    Stop();
}

icServerApp::sParameters icServerApp::ParseCommandLine(const FcString& command_line) {
    sParameters parameters;
    // Each is written with one dash or two.
    FcCommandLineParser parser;
    parser.AddStringParam("server_package", "server_package", &parameters.package, {});
    parser.AddStringParam("server_map", "server_map", &parameters.map, {});
    parser.AddStringParam("server_name", "server_name", &parameters.name, {});
    parser.AddIntegerParam("server_time_limit", "server_time_limit", &parameters.time_limit, 0);
    parser.AddIntegerParam("server_frag_limit", "server_frag_limit", &parameters.frag_limit, 0);
    parser.AddIntegerParam("server_max_players", "server_max_players", &parameters.max_players, kMaxPlayers);
    parser.AddIntegerParam("server_query_port", "server_query_port", &parameters.query_port, 0);
    parser.Parse(command_line);
    return parameters;
}

FcString icServerApp::ReadPackageName(const FcString& description) {
    if (!icNetworkNames::IsPackageName(description))
        return {};
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(kPackageFolder + description);
    if (!file)
        return {};
    const FcString name = FcINIFile(file.get()).String("Default", "PackageName");
    return icNetworkNames::IsPackageName(name) ? name : FcString();
}

int icServerApp::Main(uint32_t /*count*/, FcArray<FcString> /*arguments*/) {
    if (!Start(ParseCommandLine(CommandLine())))
        return kExitFailure;
    // The host's pump reports a quit when the process is told to stop.
    while (CanServe() && FnSystem::Tick() != FnSystem::eTickResult::Quit) {
        Serve();
        FnSystem::Sleep(m_frame_milliseconds);
    }
    const bool could_serve = CanServe();
    if (could_serve)
        IServerReport("Dedicated server stopping\n");
    else
        IServerReport("Dedicated server stopping: it has no game to serve\n");
    Stop();
    return could_serve ? kExitSuccess : kExitFailure;
}

bool icServerApp::Start(const sParameters& parameters) {
    FcRegistry::Instance().LoadSystemConfiguration();
    // A manager that runs already is its starter's to stop.
    FcResourceManager& resources = FcResourceManager::Instance();
    if (!resources.IsInitialised()) {
        if (!resources.Initialise()) {
            IServerReport("cannot start: the resource manager could not start; see zelk.log\n");
            return false;
        }
        m_resources_started = true;
    }
    // A gun holds the prototype of its round, so without the caches no ship that a client announces would carry
    // a weapon here, and nothing that a player fires would ever hit on the server.
    FiSim::CreateCache();
    FcSubsim::CreateCache();
    m_caches_open = true;
    m_device_created = !m_network_device.IsEmpty() && FiNetworkDevice::Create(m_network_device);
    if (!m_device_created || !FiNetworkDevice::Instance()->Initialise()) {
        IServerReport("cannot start: unable to create the network device \"%s\"\n", m_network_device.CString());
        Stop();
        return false;
    }
    // The game's clients greet with its identity and are turned away by a host that has another.
    FiNetworkDevice::Instance()->SetApplicationGUID(icGame::kApplicationGUID);
    FnTimeWin32::AppTimerStart();
    FnTimeWin32::GameTimerStart();
    if (!StartServer(parameters)) {
        Stop();
        return false;
    }
    return true;
}

bool icServerApp::StartServer(const sParameters& parameters) {
    const FcString package = ReadPackageName(parameters.package);
    if (package.IsEmpty()) {
        IServerReport("cannot start: no package \"%s\" under %s\n", parameters.package.CString(), kPackageFolder);
        return false;
    }
    if (parameters.query_port > 0)
        FcServer::SetQueryPort(static_cast<uint32_t>(parameters.query_port));
    m_p_server = std::make_unique<icServer>();
    m_p_server->SetPackage(package, parameters.package);
    m_p_server->SetQueryTimeLimit(static_cast<uint32_t>(std::max(parameters.time_limit, 0)));
    m_p_server->SetQueryFragLimit(static_cast<uint32_t>(std::max(parameters.frag_limit, 0)));
    if (!m_p_server->Initialise(parameters.map, m_protocol, parameters.name,
                                static_cast<uint32_t>(std::max(parameters.max_players, 0)))) {
        IServerReport("cannot start: cannot host \"%s\": %s\n", parameters.map.CString(),
                      m_p_server->FailureReason().CString());
        return false;
    }
    m_p_server->Start();
    m_time_limit_milliseconds = m_p_server->QueryTimeLimit() * kMillisecondsPerMinute;
    m_game_start = FnTimeWin32::AppTime();
    m_game_world = WorldID();
    // Scripts find the game's port as the last number of this line.
    IServerReport("Dedicated server playing \"%s\" on %s as \"%s\", status answers on port %u, game on port %u\n",
                  package.CString(), parameters.map.CString(), m_p_server->SessionName().CString(),
                  m_p_server->StatusPort(), FiNetworkDevice::Instance()->HostPort());
    return true;
}

bool icServerApp::CanServe() const {
    // Between games the server is never without a world but when the next one could not be built.
    return m_p_server && m_p_server->World();
}

uint32_t icServerApp::WorldID() const {
    const FcWorld* world = m_p_server ? m_p_server->World() : nullptr;
    return world ? world->ID() : 0;
}

void icServerApp::Serve() {
    FnTimeWin32::Tick();
    if (!m_p_server)
        return;
    m_p_server->Tick();
    EndGameAtTimeLimit();
}

void icServerApp::EndGameAtTimeLimit() {
    // A new world is a new game, whose time starts now.
    if (WorldID() != m_game_world) {
        m_game_world = WorldID();
        m_game_start = FnTimeWin32::AppTime();
    }
    if (m_time_limit_milliseconds == 0 || FnTimeWin32::AppTime() - m_game_start < m_time_limit_milliseconds)
        return;
    m_game_start = FnTimeWin32::AppTime();
    m_p_server->SetEndGame();
}

void icServerApp::Stop() {
    if (m_p_server) {
        m_p_server->Terminate();
        m_p_server.reset();
    }
    if (std::exchange(m_device_created, false)) {
        if (FiNetworkDevice* device = FiNetworkDevice::Instance())
            device->Terminate();
        FiNetworkDevice::Destroy();
    }
    // The world's sims point into the caches, so they close after the server has gone.
    if (std::exchange(m_caches_open, false)) {
        FiSim::DestroyCache();
        FcSubsim::DestroyCache();
    }
    if (std::exchange(m_resources_started, false))
        FcResourceManager::Instance().Terminate();
}
