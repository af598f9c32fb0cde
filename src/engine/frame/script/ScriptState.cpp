/*
 * Writes a script's progress, initial function and properties to an archive and reads them back.
 * Serialise serves both directions, so the order of its fields is the saved format, and
 * StoreProperties and LoadProperties must agree on a count followed by name and value pairs.
 */
#include "engine/frame/script/ScriptState.h"

#include "engine/utils/archive/Archive.h"
#include "engine/utils/diagnostics/Trace.h"
#include "engine/utils/object/Value.h"

ZELK_REGISTER(FcScriptState);

void FcScriptState::SetProgress(int32_t progress) {
    if (!m_locked)
        m_progress = progress;
}

void FcScriptState::Serialise(FcArchive& archive) {
    // This only warns. The state is written all the same, so whoever saves has to leave locked
    // states out.
    if (archive.IsStoring() && m_locked) {
        FDebugTraceEngine(kTraceWarning, "Try to serialise a locked state. Intial function: %s\n",
                          m_initial_function.CString());
    }
    archive << m_progress << m_initial_function;
    archive.IsStoring() ? StoreProperties(archive) : LoadProperties(archive);
}

void FcScriptState::StoreProperties(FcArchive& archive) const {
    // Collected first because the count precedes the pairs: of five properties with two neither
    // user nor writable, the count is 3.
    std::vector<std::pair<FcString, FcValue>> saved;
    for (const sPropertyInfo& info : PropertyDescriptions()) {
        if (info.flags & FcClass::kUser)
            saved.emplace_back(info.name, UserProperties()->Get(info.name));
        else if (info.flags & FcClass::kWritable)
            saved.emplace_back(info.name, Property(info.name));
    }

    auto count = static_cast<uint32_t>(saved.size());
    archive << count;
    for (auto& [name, value] : saved)
        archive << name << value;
}

void FcScriptState::LoadProperties(FcArchive& archive) {
    uint32_t count = 0;
    archive << count;
    for (uint32_t i = 0; i < count; ++i) {
        FcString name;
        FcValue value;
        archive << name << value;
        // Checked before the pair is applied, so a half-read one is dropped; properties set
        // earlier stay. It also ends the loop early when the count exceeds the data.
        if (archive.HasFailed())
            return;
        IsProperty(name) ? SetProperty(name, value) : AddUserProperty(name, value);
    }
}
