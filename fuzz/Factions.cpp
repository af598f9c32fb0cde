// Loads the bytes as the factions of a saved game, then stores and reloads what came of them.

#include "game/world/factions/Factions.h"

#include "engine/utils/archive/FileArchive.h"
#include "engine/utils/streams/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    icFactions::Create();
    icFactions& factions = *icFactions::Instance();
    {
        FcMemoryFile file;
        file.Open(data, FiFile::kRead, static_cast<uint32_t>(size));
        FcFileArchive archive(&file, FcArchive::eMode::Load);
        factions.Serialise(archive);
    }
    for (icFaction* faction : factions.Factions()) {
        if (faction)
            faction->AdjustFeeling(faction->FactionID(), -1.0f);
    }

    FcMemoryFile stored;
    stored.Open(nullptr, FiFile::kWrite, 0);
    FcFileArchive store(&stored, FcArchive::eMode::Store);
    factions.Serialise(store);
    const std::span<const uint8_t> bytes = stored.Bytes();
    FcMemoryFile reread;
    reread.Open(bytes.data(), FiFile::kRead, static_cast<uint32_t>(bytes.size()));
    FcFileArchive load(&reread, FcArchive::eMode::Load);
    factions.Serialise(load);
    if (load.HasFailed())
        __builtin_trap();  // What the factions store, they must read back whole.
    icFactions::Destroy();
    return 0;
}
