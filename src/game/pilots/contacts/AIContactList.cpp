#include "game/pilots/contacts/AIContactList.h"

#include <algorithm>
#include <cmath>

#include "engine/utils/maths/Scalar.h"
#include "game/pilots/ai/AIPilot.h"
#include "game/pilots/contacts/PlayerContactList.h"
#include "game/pilots/player/PlayerPilot.h"
#include "game/sims/ship/Ship.h"

namespace {

/// What a contact must show to be scored. The low bits name faction bits, of which it needs one; the next
/// name sensor classes, of which it needs one; kDistanceScore asks for the distance score.
constexpr uint32_t kFactionBits = 0x7;
constexpr uint32_t kSensorClassBits = 0xF0;
constexpr uint32_t kDistanceScore = 0x400;
constexpr uint32_t kExplicitFilter = kDistanceScore | icContact::CraftOrStation;
constexpr uint32_t kHostileFilter = kExplicitFilter | icContact::Hostile;

/// Beyond about 22 km (ten to the power 1 / 0.23) everything scores 0.
constexpr float kDistanceScoreScale = 0.23f;
constexpr float kLeastDistanceTerm = 0.01f;

}  // namespace

void icAIContactList::PreProcess() {
    m_best_score = 0;
    m_best_contact.sim = 0;
    const icShip* ship = Ship();
    // Turrets belong to the weapons' folder; the class is looked up by name.
    static const FcString turret_class = "icTurretShip";
    const FcClass* turret = FcRegistry::Instance().FindClass(turret_class);
    m_turret_ship = ship && turret && ship->IsKindOf(turret);
}

bool icAIContactList::IsExplicitHostile(const iiSim& sim) const {
    // Every game served is a free-for-all: the server's own ships fight every player, as each player's screen
    // shows them his enemies, whatever faction his ship's template gives it.
    if (iiSim::IsServerSession())
        return icAIPilot::IsPlayersShip(sim);
    const icPlayerPilot* player = icPlayerPilot::Instance();
    if (!player)
        return false;
    const icShip* ship = Ship();
    const icPlayerContactList* players_list = icPlayerContactList::Instance();
    // A turret, and the player's own ship while the player flies another, take their enemies from the
    // player's list.
    if (m_turret_ship || (ship && player->IsRemotePiloting() && ship == player->TrueShip()))
        return players_list && players_list->IsExplicitHostile(sim.ID());
    // The player's ship is an enemy, whatever the factions say, once the player has marked this ship as one or
    // has fired on it often enough.
    if (!ship || &sim != iiSim::PlayerShip())
        return false;
    return (players_list && players_list->IsExplicitHostile(ship->ID())) || ship->IsPissedWithPlayer();
}

void icAIContactList::Process(const icContact& contact) {
    const icShip* ship = Ship();
    iiSim* sim = FFind<iiSim>(contact.sim);
    if (!sim || sim == ship || sim->IsGeographyBased() || contact.IsFlagSet(icContact::Unidentified) ||
        sim->IsSimFlagSet(FiSim::kHidden) || sim->IsKilled())
        return;

    const bool explicit_hostile = IsExplicitHostile(*sim);

    const uint32_t filter = explicit_hostile ? kExplicitFilter : kHostileFilter;
    if ((filter & kFactionBits) && !(contact.flags & filter & kFactionBits))
        return;
    if ((filter & kSensorClassBits) && !(contact.flags & filter & kSensorClassBits))
        return;
    float score = 0;
    uint32_t terms = 0;
    if (filter & kDistanceScore) {
        // A contact at no range scores as the nearest; the floor only keeps the logarithm finite.
        const float range = std::max(contact.range, kTolerance);
        score += 1.0f - std::clamp(kDistanceScoreScale * std::log10(range), kLeastDistanceTerm, 1.0f);
        ++terms;
    }
    if (terms > 0)
        score /= float(terms);
    if (score > m_best_score) {
        m_best_score = score;
        m_best_contact = contact;
    }
}
