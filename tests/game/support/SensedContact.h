#pragma once

#include <cstdint>

#include "engine/sim/body/Sim.h"
#include "game/pilots/contacts/Contact.h"

/// The contact a sensor on `from` would hand over for `seen`: where it lies from there, how far, and what it is.
inline icContact SensedContact(const FiSim& seen, const FiSim& from, uint32_t flags = icContact::CraftOrStation) {
    icContact contact;
    contact.sim = seen.ID();
    contact.offset = FcVector(seen.Position() - from.Position());
    contact.range = contact.offset.Length();
    contact.flags = flags;
    return contact;
}
