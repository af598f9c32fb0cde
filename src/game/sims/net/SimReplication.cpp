// The game's fields of a sim's create packet: its faction and how it may be hurt and seen.

#include "engine/utils/archive/BitArchive.h"
#include "game/sims/base/Sim.h"
#include "game/world/factions/Faction.h"
#include "game/world/factions/Factions.h"

void iiSim::WriteCreatePacket(FcBitArchive& archive) {
    FiSim::WriteCreatePacket(archive);
    // An empty name stands for no faction.
    FcString faction = m_p_faction ? m_p_faction->Name() : FcString();
    archive << faction;
    archive << m_indestructible << m_visible_to_sensor << m_mission_critical;
}

void iiSim::ReadCreatePacket(FcBitArchive& archive) {
    FiSim::ReadCreatePacket(archive);
    if (archive.HasFailed())
        return;
    FcString faction;
    bool indestructible = false;
    bool visible = false;
    bool critical = false;
    archive << faction << indestructible << visible << critical;
    if (archive.HasFailed())
        return;
    // A name this machine does not know keeps the faction the sim has.
    if (icFaction* known = faction.IsEmpty() ? nullptr : icFactions::FindFaction(faction))
        m_p_faction = known;
    // Whether a client's ship can be hurt is not the client's to say.
    if (!IsServerProxyOfClientSim())
        m_indestructible = indestructible;
    m_visible_to_sensor = visible;
    m_mission_critical = critical;
}
