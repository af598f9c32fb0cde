/*
 * Turns a peer's announcement into a sim and a sim into its announcement, and tells when a sim has
 * left the world.
 */
#include "engine/sim/net/PeerSim.h"

#include "engine/sim/body/Errors.h"
#include "engine/sim/body/Sim.h"
#include "engine/sim/body/SimMemento.h"
#include "engine/sim/net/SimMessages.h"
#include "engine/sim/world/World.h"
#include "engine/utils/diagnostics/Trace.h"

std::unique_ptr<FiSim> FCreatePeerSim(const FcString& template_name, const char* side, FcString& rejection) {
    // Without this, an error left by earlier work could be taken below for the reason why this
    // template failed.
    FDebugLastError();  // Discards any older code.
    std::unique_ptr<FiSim> sim = FiSim::Create(template_name);
    if (sim && sim->CreateMemento())
        return sim;

    if (!sim && FDebugLastError() == SimError::kNotASimClass)
        rejection.Format("mp_reject_%s_not_a_sim+ \"%s\" - not of class FiSim", side, template_name.CString());
    else
        rejection.Format("mp_reject_%s_bad_sim+ \"%s\"", side, template_name.CString());
    // Also reached with a sim that gave no memento; release() gives up ownership, so the sim is
    // not deleted twice.
    FiSim::DeleteTree(sim.release());
    return nullptr;
}

FcPtr<FmBase> FAnnounceSim(FiSim& sim, FiSimMemento& memento, bool server_sim) {
    FcBitArchive packet(FcArchive::eMode::Store);
    sim.WriteCreatePacket(packet);
    bool complete = true;
    // Follows the create packet in the same archive, as FiSim::OnMessage reads them.
    sim.WriteUpdatePacket(packet, memento, complete);
    return FMakePtr<FmMultiplayCreateSim>(sim.ID(), FmMultiplay::Now(), sim.TemplateName(), server_sim, packet);
}

bool FIsSimGoneFrom(const FcWorld& world, uint32_t id) {
    return !world.ContainsSim(FFind<FiSim>(id));
}
