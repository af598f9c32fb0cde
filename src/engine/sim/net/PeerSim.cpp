#include "engine/sim/net/PeerSim.h"

#include "engine/sim/body/Errors.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"

std::unique_ptr<FiSim> FCreatePeerSim(const FcString& template_name, const char* side, FcString& rejection) {
    FDebugLastError();  // Discards any older code.
    std::unique_ptr<FiSim> sim = FiSim::Create(template_name);
    if (sim && sim->CreateMemento())
        return sim;

    if (!sim && FDebugLastError() == SimError::kNotASimClass)
        rejection.Format("mp_reject_%s_not_a_sim+ \"%s\" - not of class FiSim", side, template_name.CString());
    else
        rejection.Format("mp_reject_%s_bad_sim+ \"%s\"", side, template_name.CString());
    FiSim::DeleteTree(sim.release());
    return nullptr;
}

FcPtr<FmBase> FAnnounceSim(FiSim& sim, FiSimMemento& memento, bool server_sim) {
    FcBitArchive packet(FcArchive::eMode::Store);
    sim.WriteCreatePacket(packet);
    bool complete = true;
    sim.WriteUpdatePacket(packet, memento, complete);
    return FMakePtr<FmMultiplayCreateSim>(sim.ID(), FmMultiplay::Now(), sim.TemplateName(), server_sim, packet);
}

// Few sims go in one update, so collecting them costs less than copying every key.
std::vector<uint32_t> FSimsGoneFrom(const FcWorld& world, const FcMap<uint32_t, std::unique_ptr<FiSimMemento>>& sims) {
    std::vector<uint32_t> gone;
    for (const auto& [id, memento] : sims) {
        if (!world.ContainsSim(FFind<FiSim>(id)))
            gone.push_back(id);
    }
    return gone;
}
