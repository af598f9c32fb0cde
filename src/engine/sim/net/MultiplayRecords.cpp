/*
 * Stores and loads score lines, and whole tables of them behind a count, with the same code for
 * both directions.
 */
#include "engine/sim/net/MultiplayRecords.h"

#include "engine/utils/archive/Archive.h"

void FcMultiplayGameInfo::Serialise(FcArchive& archive) {
    archive << m_name << m_team << m_score << m_flags << m_died;
}

FcArchive& operator<<(FcArchive& archive, FtScoreTable& table) {
    uint8_t count = archive.IsStoring() ? static_cast<uint8_t>(std::min<uint32_t>(table.Count(), UINT8_MAX)) : 0;
    archive << count;

    auto next_stored = table.begin();
    // A failed archive ends the loop, so a large count in a cut-off message does not go on adding
    // lines.
    for (; count > 0 && !archive.HasFailed(); --count) {
        FcMultiplayGameInfo& line = archive.IsStoring() ? *next_stored++ : table.AddTail({});
        line.Serialise(archive);
    }
    return archive;
}
