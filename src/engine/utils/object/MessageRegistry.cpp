/*
 * Keeps one record for each message class and joins the records by pointers to their bases, which
 * the kind checks then follow. A registrar enters its class when constructed and takes it out when
 * destroyed. Both steps also mend the links of subclasses, so a class may arrive after those that
 * name it as their base.
 */
#include "engine/utils/object/MessageRegistry.h"

#include "engine/utils/diagnostics/Errors.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Message.h"

FcMessageRegistry::Registrar::Registrar(const char* name, const char* base_name, FtCreateFunction create, uint32_t id)
    : m_id(id) {
    Instance().RegisterMessage(name, base_name, create, id);
}

FcMessageRegistry::Registrar::~Registrar() {
    Instance().UnregisterMessage(m_id);
}

FcMessageRegistry& FcMessageRegistry::Instance() {
    static FcMessageRegistry instance;
    return instance;
}

void FcMessageRegistry::RegisterMessage(const char* name, const char* base_name, FtCreateFunction create, uint32_t id) {
    if (IsMessage(id))
        UnregisterMessage(id);

    const uint32_t* base_id = m_ids.Find(base_name);
    sRecord& record = m_records[id];
    record = {id, name, base_name, create, base_id ? m_records.Find(*base_id) : nullptr};
    m_ids[name] = id;
    // Subclasses that registered earlier still have a null base; they are joined to the new record
    // here.
    LinkSubclasses(name, &record);
}

void FcMessageRegistry::UnregisterMessage(uint32_t id) {
    const sRecord* record = m_records.Find(id);
    if (!record) {
        FDebugSignalError(FoundationError::kUnknownMessage);
        return;
    }
    // The links are cleared first, because subclasses point straight at this record and its name
    // is still needed for the two lookups.
    LinkSubclasses(record->name, nullptr);
    m_ids.Remove(record->name);
    m_records.Remove(id);
}

FcPtr<FmBase> FcMessageRegistry::CreateMessage(uint32_t id) const {
    const sRecord* record = m_records.Find(id);
    return record && record->create ? record->create() : nullptr;
}

bool FcMessageRegistry::IsDerivedFrom(uint32_t id, uint32_t base_id) const {
    const sRecord* record = m_records.Find(id);
    if (!record || !IsMessage(base_id))
        return FDebugFail(FoundationError::kUnknownMessage);
    // A class whose base is not registered ends the chain early, which gives false.
    while (record && record->id != base_id)
        record = record->base;
    return record != nullptr;
}

void FcMessageRegistry::LinkSubclasses(const FcString& base_name, const sRecord* base) {
    for (auto& [id, record] : m_records) {
        if (record.base_name == base_name)
            record.base = base;
    }
}
