#include "game/app/server/Server.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/net/GameMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Printable.h"
#include "engine/utils/native/Time.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/NetworkFire.h"
#include "game/app/client/NetworkNames.h"
#include "game/app/server/ServerFleets.h"
#include "game/app/server/ServerReport.h"
#include "game/app/server/SpawnPoints.h"
#include "game/app/session/DebugTrace.h"
#include "game/app/skin/Version.h"
#include "game/sims/ship/Ship.h"
#include "game/world/cluster/Cluster.h"
#include "game/world/factions/Factions.h"
#include "game/world/system/SolarSystem.h"

namespace {

constexpr uint32_t kTraceAlways = 0;
constexpr uint32_t kTraceProgress = 2;

/// The numbers that a package's [Raiders] section may give.
constexpr std::array<const char*, 5> kRaiderNumbers = {"pairs", "blue_line", "red_line", "pair_spacing",
                                                       "respawn_delay"};

bool IsNumber(const FcString& text) {
    float value = 0;
    const char* const end = text.CString() + text.Length();
    const auto [stop, error] = std::from_chars(text.CString(), end, value);
    return error == std::errc() && stop == end;
}

/// Why the raiders that the description's [Raiders] section asks for cannot be flown as it says: empty when it asks
/// for none or they can. `flown` is whether the section could be read at all.
FcString RaidersProblem(const FcString& description, bool flown) {
    const std::unique_ptr<FiFile> file =
        icNetworkNames::IsSafeRequest(description) ? FcResourceManager::Instance().FindFile(description) : nullptr;
    if (!file)
        return {};
    const FcINIFile ini(file.get());
    const char* const section = icServerFleets::kSection;
    if (!ini.ContainsSection(section))
        return {};
    const FcString raider = ini.String(section, "template");
    if (raider.IsEmpty())
        return "it names no \"template\"; the game has no raiders";
    if (!flown)
        return FcString::Formatted("its template \"%s\" is not a name that can be served; the game has no raiders",
                                   raider.CString());
    if (!FcResourceManager::Instance().FindFile(raider))
        return FcString::Formatted("there is no template \"%s\"; the game has no raiders", raider.CString());
    for (const char* key : kRaiderNumbers) {
        const FcString value = ini.String(section, key);
        if (ini.DefinesKey(section, key) && !IsNumber(value))
            return FcString::Formatted("its %s \"%s\" is not a number; the usual one is used", key, value.CString());
    }
    return {};
}

/// Text tables join keys with it, so that a name holding one would not read as itself wherever it is shown.
constexpr char kKeyJoin = '+';
/// Stands for a character of a name that cannot be shown as it is.
constexpr char kUnshowable = '?';

bool IsShowable(unsigned char c) {
    // Control characters would act on the terminal that shows the server's lines, and on no screen do they draw
    // anything a player could read.
    return !FIsControlCharacter(c) && c != kKeyJoin;
}

/// The name that a player's ship asks for, as the others can be shown it: cut to length, with what cannot be shown
/// replaced and no blanks round it; the default name where nothing is left.
FcString ShowableName(const FcString& asked) {
    std::string name(asked.View().substr(0, icServer::kMaxNameLength));
    const auto unshowable = [](unsigned char c) { return !IsShowable(c); };
    std::ranges::replace_if(name, unshowable, kUnshowable);
    name.erase(0, name.find_first_not_of(' '));
    name.erase(name.find_last_not_of(' ') + 1);
    return name.empty() ? FcString(icNetworkNames::kDefaultPlayerName) : FcString(name);
}

/// The part of a name by which it is told apart from the others: what a score table shows, case aside.
FcString DistinctPart(std::string_view name) {
    return FcString(name.substr(0, icServer::kDistinctNameLength)).ToLowerCase();
}

}  // namespace

ZELK_REGISTER(icServer);

icServer::icServer() = default;

icServer::~icServer() {
    // The owner terminates first; a server deleted in a hurry still takes its cluster along.
    m_p_fleets.reset();
    icCluster::Destroy();
    // The sides of the raiders, and whatever else the players' ships name; only what this server made goes.
    icFactions::Destroy();
}

void icServer::SetPackage(const FcString& name, const FcString& ini) {
    m_package_name = name;
    m_package_ini = ini;
}

uint32_t icServer::ProtocolVersion() const {
    return ::ProtocolVersion();
}

FcString icServer::QueryKey() const {
    return GameQueryKey();
}

void icServer::Tick() {
    if (IsRunning())
        if (icCluster* cluster = icCluster::Instance())
            cluster->Tick();
    FcServer::Tick();
    // The fleets fight on whether or not anyone is playing.
    if (IsRunning() && m_p_fleets && m_p_world)
        m_p_fleets->Tick(*m_p_world, FnTimeWin32::GameTime());
}

bool icServer::IsPlayerSim(FiSim* sim) {
    const icShip* ship = FCast<icShip>(sim);
    return ship && ship->Type() != iiSim::T_CargoPod && ship->Type() != iiSim::T_Gunstar;
}

bool icServer::IsOpponentSim(FiSim* sim, FiSim* other) {
    return sim != other && IsPlayerSim(sim) && IsPlayerSim(other);
}

uint32_t icServer::FindLastAttacker(FiSim* sim) {
    const iiSim* victim = FCast<iiSim>(sim);
    return victim ? victim->LastAggressor(false) : 0;
}

void icServer::OnSimDestruction(FiSim* sim) {
    if (const iiSim* ship = FCast<iiSim>(sim); ship && IsPlayerSim(sim) && ClientIndexFromID(ship->ID()) >= 0)
        ScoreDeath(*ship);
    if (const iiSim* ship = FCast<iiSim>(sim); ship && m_p_fleets)
        m_p_fleets->OnDestruction(*ship);
    FcServer::OnSimDestruction(sim);
}

void icServer::ScoreDeath(const iiSim& ship) {
    const auto victim = static_cast<uint32_t>(ClientIndexFromID(ship.ID()));
    SetClientKilledCount(victim, ClientKilledCount(victim) + 1);
    const uint32_t attacker_id = ship.LastAggressor(false);
    const int32_t attacker = ClientIndexFromID(attacker_id);
    if (attacker_id == ship.ID()) {
        SetClientFragCount(victim, ClientFragCount(victim) - kSuicidePenalty);
    } else if (attacker >= 0) {
        const auto killer = static_cast<uint32_t>(attacker);
        SetClientFragCount(killer, ClientFragCount(killer) + 1);
        if (QueryFragLimit() > 0 && ClientFragCount(killer) >= static_cast<int32_t>(QueryFragLimit()))
            SetEndGame();
    }
    SignalStateChange();
}

void icServer::OnFire(uint32_t firer_id, const FcString& weapon, uint32_t target_id, const FcString& target_name) {
    // The engine has turned the client's identifiers into the server's.
    icNetworkFire::Apply(firer_id, weapon, target_id, target_name);
}

FcString icServer::ReadMap(const FcString& map_file) {
    if (!icNetworkNames::IsSafeRequest(map_file)) {
        FailToStart(FcString::Formatted("the map \"%s\" is not a name that can be served", map_file.CString()));
        return {};
    }
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(map_file);
    if (!file) {
        FDebugTraceLevel(kTraceAlways, "Could not open file %s\n", map_file.CString());
        FailToStart(FcString::Formatted("there is no map \"%s\"", map_file.CString()));
        return {};
    }
    const FcINIFile ini(file.get());
    const FcString map = ini.String("General", "map");
    if (map.IsEmpty()) {
        FDebugTraceLevel(kTraceAlways, "Could not find a map entry in %s\n", map_file.CString());
        FailToStart(FcString::Formatted("the map \"%s\" names no star system", map_file.CString()));
    }
    return map;
}

FcWorld* icServer::CreateWorld(const FcString& map_file) {
    m_game_name = kGameName;
    m_game_version = FcString::Formatted("%u", ::ProtocolVersion());
    FcString system_name = ReadMap(map_file);
    FcString normalised;
    if (FcResourceManager::NormaliseRequest(system_name, normalised))
        system_name = normalised;

    icCluster::Destroy();
    icCluster::Create();
    icCluster& cluster = *icCluster::Instance();
    icSolarSystem* system =
        system_name.IsEmpty() || !cluster.Load(kClusterName) ? nullptr : cluster.FindSystem(system_name);
    if (!system) {
        if (!system_name.IsEmpty())
            FailToStart(FcString::Formatted("the star system \"%s\" of the map \"%s\" is not in the cluster \"%s\"",
                                            system_name.CString(), map_file.CString(), kClusterName));
        icCluster::Destroy();
        return nullptr;
    }
    cluster.SetActiveSystem(system);
    icFactions::Create();
    const FcString description = kPackageFolder + m_package_ini;
    const std::optional<icServerFleets::sLayout> layout = icServerFleets::Read(description);
    m_p_fleets = layout ? std::make_unique<icServerFleets>(*layout) : nullptr;
    if (const FcString problem = m_package_ini.IsEmpty() ? FcString() : RaidersProblem(description, layout.has_value());
        !problem.IsEmpty()) {
        IServerReport("the raiders of \"%s\" cannot be read from %s: %s\n", m_package_name.CString(),
                      description.CString(), problem.CString());
        // A fleet with no template to make its raiders from would only fail at every tick.
        if (!FcResourceManager::Instance().FindFile(layout ? layout->raider_template : FcString()))
            m_p_fleets.reset();
    }
    // Browsers show the game type: the package's description, which is what a player would ask a server for.
    m_game_type = m_package_ini.IsEmpty() ? m_package_name : m_package_ini;
    FDebugTraceLevel(kTraceProgress, "Serving \"%s\" in %s\n", m_package_name.CString(), system_name.CString());
    return system;
}

void icServer::DestroyWorld(FcWorld* /*world*/) {
    m_p_fleets.reset();
    // The systems belong to the cluster, and go with it.
    if (icCluster* cluster = icCluster::Instance())
        cluster->Stop();
    icCluster::Destroy();
    m_p_world = nullptr;
}

icSolarSystem* icServer::ActiveSystem() const {
    const icCluster* cluster = icCluster::Instance();
    return cluster ? cluster->ActiveSystem() : nullptr;
}

void icServer::ResetWorld() {
    // The server keeps running between games, with no world while the next cannot be built.
    DestroyWorld(m_p_world);
    if (IsCycling()) {
        FcString map;
        GetNextCycleInfo(m_package_name, map, m_package_ini);
        SetNextCycle();
        m_world_name = map;
    }
    m_p_world = CreateWorld(m_world_name);
    if (!m_p_world) {
        FDebugTraceLevel(kTraceAlways, "Server failed to create world \"%s\"\n", m_world_name.CString());
        IServerReport("cannot build the next game, \"%s\" on %s: %s\n", m_package_name.CString(),
                      m_world_name.CString(), FailureReason().CString());
        return;
    }
    m_p_world->SetName(m_world_name);
    if (IsRunning())
        m_p_world->Start();
    IServerReport("next game: \"%s\" on %s\n", m_package_name.CString(), m_world_name.CString());
}

void icServer::NextGame(FcString& package_name, FcString& map) {
    // A server without a cycle plays its own package and map again, and its players are told so, to stay on.
    if (IsCycling())
        return FcServer::NextGame(package_name, map);
    package_name = m_package_name;
    map = m_world_name;
}

void icServer::OnNewPlayer(FiSim* sim) {
    const Client* found = ClientOfSim(sim);
    Client* client = found ? m_clients.Find(found->player) : nullptr;
    if (!client)
        return;
    // The name is given once, with the first ship: the next lives keep it, whatever their ships bring.
    const auto [entry, arrived] = m_player_names.try_emplace(client->player);
    if (arrived) {
        // Whatever the machine put in the name, it reaches the terminal and every player's screen only as text.
        const FcString wanted = ShowableName(icNetworkNames::ShownName(sim->Name()));
        entry->second = UniqueName(wanted);
        if (entry->second == wanted)
            IServerReport("%s joined, as player %u\n", entry->second.CString(), client->player);
        else
            IServerReport("%s joined, as player %u, since another player is called %s\n", entry->second.CString(),
                          client->player, wanted.CString());
    }
    NameShip(*sim, *client, entry->second);
    PlaceNewLife(*sim, *client);
}

FcString icServer::UniqueName(const FcString& wanted) const {
    // Names that differ only in case read alike in the HUD's capitals, and those that differ only past what a score
    // table shows read alike there.
    const auto taken = [this](const FcString& name) {
        const FcString key = DistinctPart(name.View());
        return std::ranges::any_of(m_player_names,
                                   [&](const auto& entry) { return DistinctPart(entry.second.View()) == key; });
    };
    if (!taken(wanted))
        return wanted;
    for (uint32_t number = 2;; ++number) {
        const FcString suffix = FcString::Formatted(" %u", number);
        // The number must show where the name is cut short.
        const size_t room = kDistinctNameLength > suffix.Length() ? kDistinctNameLength - suffix.Length() : 0;
        std::string_view kept = wanted.View().substr(0, room);
        kept = kept.substr(0, kept.find_last_not_of(' ') + 1);
        const FcString candidate = FcString(kept) + suffix;
        if (!taken(candidate))
            return candidate;
    }
}

void icServer::NameShip(FiSim& sim, Client& client, const FcString& name) {
    const FcString ship_name = FcString(icNetworkNames::kPlayerNamePrefix) + name;
    client.player_name = ship_name;
    if (sim.Name() == ship_name)
        return;
    // Before anyone else is told of the ship, which they then know by this name.
    sim.SetName(ship_name);
    SendUserMessageTo(client, icNetworkNames::kPlayerNamed, name);
}

FcString icServer::PlayerName(uint8_t player) const {
    const auto found = m_player_names.find(player);
    return found != m_player_names.end() ? found->second : FcString();
}

// Wherever the client's package put the ship, the server moves it, and the owner is told at the next update.
void icServer::PlaceNewLife(FiSim& sim, const Client& client) {
    if (!m_p_world)
        return;
    std::vector<FcDoubleVector> others;
    for (FiSim* other : m_p_world->Sims()) {
        if (other != &sim && FCast<icShip>(other) && !other->IsSimFlagSet(FiSim::kDestroyed))
            others.push_back(other->Position());
    }
    std::optional<FcDoubleVector> killer;
    if (const FiSim* last_attacker = client.last_attacker != sim.ID() ? FFind<FiSim>(client.last_attacker) : nullptr)
        killer = last_attacker->Position();
    sim.SetPosition(icSpawnPoints::Choose(kMapStart, client.player, others, killer));
    sim.SetSimFlag(FiSim::kIgnoreClientUpdates);
}

void icServer::OnClientDisconnect(uint8_t player) {
    const Client* client = m_clients.Find(player);
    if (const auto named = m_player_names.find(player); client && named != m_player_names.end()) {
        const FcString name = named->second;
        m_player_names.erase(named);
        IServerReport("%s left\n", name.CString());
        if (client->PlayerSim())
            SendUserMessageAboutPlayer(*client, icNetworkNames::kPlayerLeft, name);
        else
            AnnounceShiplessLeave(*client, name);
    }
    FcServer::OnClientDisconnect(player);
}

void icServer::OnClientRefused(const FcString& address) {
    IServerReport("turned away a join from %s: every one of its %u places is taken\n", address.CString(),
                  m_max_players);
}

// One who waits for his next life has no ship by which the others would know him, so the word names him.
void icServer::AnnounceShiplessLeave(const Client& leaving, const FcString& name) {
    for (const auto& [player, other] : m_clients) {
        if (&other != &leaving && other.state == Client::eControlState::Playing)
            SendUserMessageTo(other, icNetworkNames::kPlayerLeft, name);
    }
}

void icServer::OnEndGame() {
    FcString scores;
    for (const auto& [player, client] : m_clients) {
        if (!client.player_name.IsEmpty())
            scores += FcString::Formatted("%s%s %d", scores.IsEmpty() ? "" : ", ", ShownName(client).CString(),
                                          client.frag_count);
    }
    IServerReport("game over: \"%s\" on %s; frags: %s\n", m_package_name.CString(), m_world_name.CString(),
                  scores.IsEmpty() ? "no players" : scores.CString());
    // The end of a game lets every client go; those that stay join the next one afresh.
    m_player_names.clear();
    if (m_p_fleets)
        m_p_fleets->AddScores(*this);
}

void icServer::OnUpdateScores() {
    if (m_p_fleets)
        m_p_fleets->AddScores(*this);
}

const FcServer::Client* icServer::ClientOfSim(const FiSim* sim) const {
    for (const auto& [player, client] : m_clients) {
        if (sim && client.player_sim_id == sim->ID())
            return &client;
    }
    return nullptr;
}

FcString icServer::ShownName(const Client& client) {
    const FcString name = icNetworkNames::PlayerName(client.player_name);
    return name.IsEmpty() ? client.player_name : name;
}

void icServer::OnClientMessage(Client& client, FcPtr<FmBase> message) {
    const auto* request = FCast<FmMultiplayUser>(message);
    if (!IsAdmitted(client))
        return;
    if (!request || request->UserType() != icNetworkNames::kScoresRequest)
        return FcServer::OnClientMessage(client, std::move(message));
    // The table goes back to the machine that asked, whatever ship the request names.
    AddSendScores(IndexOf(client));
}

uint32_t icServer::IndexOf(const Client& client) const {
    uint32_t index = 0;
    for (const auto& [player, record] : m_clients) {
        if (&record == &client)
            break;
        ++index;
    }
    return index;
}
