/*
 * Registers the base message class, which names no base, reads and writes its sender fields, and
 * answers kind questions, asking the registry only when the identifiers differ.
 */
#include "engine/utils/object/Message.h"

#include "engine/utils/archive/BitArchive.h"

FcMessageRegistry::Registrar FmBase::m_registrar(kName, nullptr, CreateMessage, kID);

FcPtr<FmBase> FmBase::CreateMessage() {
    return new FmBase;
}

void FmBase::Serialise(FcBitArchive& archive) {
    archive << m_sender_player << m_sender;
}

bool FmBase::IsKindOf(uint32_t id) const {
    return ID() == id || FcMessageRegistry::Instance().IsDerivedFrom(ID(), id);
}
