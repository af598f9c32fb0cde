#include "game/app/server/ServerFleets.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/server/Server.h"
#include "engine/sim/world/World.h"
#include "engine/utils/maths/Truncate.h"
#include "engine/utils/streams/File.h"
#include "engine/utils/streams/INIFile.h"
#include "game/app/client/NetworkNames.h"
#include "game/pilots/ai/AIAttackAgent.h"
#include "game/pilots/ai/AIOrder.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/ai/AIServices.h"
#include "game/sims/ship/Ship.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

namespace {

constexpr float kHatred = -1;
constexpr uint32_t kMillisecondsPerSecond = 1000;
constexpr const char* kAttackOrderName = "FleetAttack";
/// Seconds between a raider's looks round for the nearest enemy that its sensors hold.
constexpr float kTargetPollSeconds = 5;
/// A raider fired on fights back, unless the one who fired is this many times stronger, when it runs.
constexpr float kNeverIgnore = 0;
constexpr float kFightUnlessThisMuchStronger = icAIPilot::m_default_reaction_ratio;

bool Exists(uint32_t id) {
    const FiSim* sim = FFind<FiSim>(id);
    return sim && !sim->IsSimFlagSet(FiSim::kDestroyed);
}

/// Whether `now` has reached `due`, across the wrap of the millisecond clock.
bool HasCome(uint32_t now, uint32_t due) {
    return static_cast<int32_t>(now - due) >= 0;
}

}  // namespace

std::optional<icServerFleets::sLayout> icServerFleets::Read(const FcString& description_request) {
    if (!icNetworkNames::IsSafeRequest(description_request))
        return std::nullopt;
    const std::unique_ptr<FiFile> file = FcResourceManager::Instance().FindFile(description_request);
    if (!file)
        return std::nullopt;
    const FcINIFile ini(file.get());
    sLayout layout;
    layout.raider_template = ini.String(kSection, "template");
    if (layout.raider_template.IsEmpty() || !icNetworkNames::IsSafeRequest(layout.raider_template))
        return std::nullopt;
    layout.pairs = static_cast<uint32_t>(
        std::clamp(ini.Integer(kSection, "pairs", static_cast<int32_t>(layout.pairs)), 0, int32_t{kMaxPairs}));
    layout.blue_line = ini.Float(kSection, "blue_line", layout.blue_line);
    layout.red_line = ini.Float(kSection, "red_line", layout.red_line);
    layout.pair_spacing = ini.Float(kSection, "pair_spacing", layout.pair_spacing);
    layout.respawn_delay = std::max(ini.Float(kSection, "respawn_delay", layout.respawn_delay), 0.f);
    return layout;
}

icServerFleets::icServerFleets(const sLayout& layout) : m_layout(layout), m_pairs(layout.pairs) {}

void icServerFleets::Tick(FcWorld& world, uint32_t now) {
    for (uint32_t index = 0; index < m_pairs.size(); ++index) {
        sPair& pair = m_pairs[index];
        for (const uint32_t id : pair.ships)
            RearmFight(id);
        if (std::ranges::all_of(pair.ships, Exists)) {
            pair.pending = false;
            continue;
        }
        // The one left standing fights on against whatever enemy is nearest while its opponent is made again.
        if (!std::exchange(pair.pending, true))
            pair.due = now + FTruncate<uint32_t>(m_layout.respawn_delay * kMillisecondsPerSecond);
        if (HasCome(now, pair.due))
            FillPair(world, index, pair);
    }
}

void icServerFleets::RearmFight(uint32_t id) {
    // A raider turns on each player who fires on it in turn: once it is done with the one it went for, the next
    // shots are answered again.
    const auto* ship = Exists(id) ? FFind<icShip>(id) : nullptr;
    icAIPilot* pilot = ship ? ship->AIPilot() : nullptr;
    if (pilot && pilot->IsReactionFired(icAIPilot::FightFired) && pilot->CurrentSlot() != icAIPilot::ReactiveSlot)
        pilot->SetFight(FcString());
}

void icServerFleets::FillPair(FcWorld& world, uint32_t index, sPair& pair) {
    const std::array<icFaction*, 2> sides = Sides();
    // The pairs stand side by side across the lines, centred on the map's start.
    const double across =
        (static_cast<double>(index) - (static_cast<double>(m_pairs.size()) - 1) / 2) * m_layout.pair_spacing;
    const std::array<double, 2> lines{m_layout.blue_line, m_layout.red_line};
    std::array<bool, 2> made{};
    for (uint32_t side = 0; side < 2; ++side) {
        if (Exists(pair.ships[side]))
            continue;
        m_returns += pair.ships[side] != 0 ? 1 : 0;
        pair.ships[side] = MakeRaider(world, sides[side], FcDoubleVector(across, 0, lines[side]));
        made[side] = true;
    }
    pair.pending = false;
    // A new raider goes first for its opposite. The one that waited keeps whatever fight it is in, which may be
    // with a player, unless its attack has ended, as it does for a raider without sensors to find another.
    for (uint32_t side = 0; side < 2; ++side) {
        auto* ship = FFind<icShip>(pair.ships[side]);
        icAIPilot* pilot = ship ? ship->AIPilot() : nullptr;
        if (pilot && (made[side] || pilot->OrderCount() == 0))
            pilot->AddOrder(FleetOrder(FFind<iiSim>(pair.ships[1 - side])));
    }
}

icAIOrder icServerFleets::FleetOrder(const iiSim* first_target) {
    // The attack never ends: whenever its target is lost, and every few seconds besides, the raider takes the
    // nearest enemy that its sensors hold, a raider of the other side or a player.
    icAITarget::cData data = icAIServices::DefaultAttack(first_target);
    if (!first_target)
        data.SetFlag(icAITarget::cData::TargetSimSet);
    data.m_order_flags |= icAIAttackAgent::Persistent;
    data.SetFlag(icAITarget::cData::GenericTarget | icAITarget::cData::PollingTimer);
    data.m_poll_time = kTargetPollSeconds;
    return icAIOrder(kAttackOrderName, data, icAIOrder::Attack, icAIOrder::NoFlags);
}

uint32_t icServerFleets::MakeRaider(FcWorld& world, icFaction* side, const FcDoubleVector& position) const {
    std::unique_ptr<FiSim> sim = FiSim::Create(m_layout.raider_template);
    auto* ship = FCast<icShip>(sim.get());
    if (!ship)
        return 0;
    ship->SetFaction(side);
    auto* pilot = new icAIPilot;
    ship->AttachPilot(pilot);
    pilot->SetIgnoreFightFlee(kNeverIgnore, kFightUnlessThisMuchStronger);
    // A server's AI ship: the clients replicate it and report its collisions, and it fights on far from any player.
    ship->SetNetRole(FiSim::eNetRole::ReportingReplica);
    ship->SetSimFlag(FcFlags{FiSim::kAlwaysInteresting, FiSim::kKeepWhenUninteresting});
    const uint32_t id = ship->ID();
    world.PlaceSim(sim.release(), position);
    return id;
}

std::array<icFaction*, 2> icServerFleets::Sides() {
    std::array<icFaction*, 2> sides{};
    icFactions* factions = icFactions::Instance();
    if (!factions)
        return sides;
    for (uint32_t side = 0; side < 2; ++side) {
        sides[side] = icFactions::FindFaction(FcString(kSideNames[side]));
        if (!sides[side])
            sides[side] = factions->CreateFaction(FcString(kSideNames[side]), kSideAllegiances[side]);
    }
    if (sides[0] && sides[1]) {
        sides[0]->SetFeeling(sides[1]->FactionID(), kHatred);
        sides[1]->SetFeeling(sides[0]->FactionID(), kHatred);
    }
    return sides;
}

std::optional<uint32_t> icServerFleets::SideOf(uint32_t id) const {
    for (const sPair& pair : m_pairs) {
        for (uint32_t side = 0; side < 2; ++side) {
            if (id != 0 && pair.ships[side] == id)
                return side;
        }
    }
    return std::nullopt;
}

void icServerFleets::OnDestruction(const iiSim& sim) {
    const std::optional<uint32_t> side = SideOf(sim.ID());
    if (!side)
        return;
    ++m_sides[*side].losses;
    const std::optional<uint32_t> killer = SideOf(sim.LastAggressor(false));
    if (killer && *killer != *side)
        ++m_sides[*killer].kills;
}

void icServerFleets::AddScores(FcServer& server) const {
    for (uint32_t side = 0; side < 2; ++side) {
        const FcString name(kSideNames[side]);
        server.AddBotEndGameInfo(
            {name, name, static_cast<int16_t>(m_sides[side].kills), 0, static_cast<int16_t>(m_sides[side].losses)});
    }
}

std::vector<uint32_t> icServerFleets::Raiders() const {
    std::vector<uint32_t> raiders;
    for (const sPair& pair : m_pairs)
        std::ranges::copy_if(pair.ships, std::back_inserter(raiders), Exists);
    return raiders;
}
