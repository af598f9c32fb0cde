#pragma once

#include <memory>
#include <vector>

#include "engine/utils/containers/Map.h"
#include "engine/utils/object/Message.h"
#include "engine/utils/text/String.h"

class FcWorld;
class FiSim;
class FiSimMemento;

// What the client and the server do alike to give each other their sims.

/// Builds the sim that a peer has announced. Null when the template gives none that can be replicated; `rejection`
/// is then the reason to give, in the name of that side: "client" or "server".
std::unique_ptr<FiSim> FCreatePeerSim(const FcString& template_name, const char* side, FcString& rejection);

/// The message that announces a sim. The memento takes the state that it sends.
FcPtr<FmBase> FAnnounceSim(FiSim& sim, FiSimMemento& memento, bool server_sim);

/// Whether the sim is no longer in the world. A sim that has been deleted without a word counts as gone.
bool FIsSimGoneFrom(const FcWorld& world, uint32_t id);

/// The sims of a table of mementos, pairs of identifier and memento, that are no longer in the world, in the table's
/// order. Few sims go in one update, so collecting them costs less than copying every identifier.
template <typename Table>
std::vector<uint32_t> FSimsGoneFrom(const FcWorld& world, const Table& sims) {
    std::vector<uint32_t> gone;
    for (const auto& [id, memento] : sims) {
        if (FIsSimGoneFrom(world, id))
            gone.push_back(id);
    }
    return gone;
}
