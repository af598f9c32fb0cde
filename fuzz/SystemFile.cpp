// Reads the bytes as a star system's file, then walks what was accepted as the world's loader would.

#include "game/world/system/SystemFile.h"

#include "engine/utils/streams/MemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcMemoryFile file;
    file.Open(data, FiFile::kRead, static_cast<uint32_t>(size));
    icSystemFile system;
    if (!system.Read(file))
        return 0;
    const auto& entities = system.Entities();
    for (uint32_t i = 0; i < entities.Count(); ++i) {
        const icSystemFile::sEntity& entity = entities[i];
        if (i > 0 && entity.ParentIndex() >= i)
            __builtin_trap();  // Every accepted parent is an earlier record.
        (void)entity.Name();
        (void)entity.Position();
        (void)entity.Orientation();
    }
    for (const auto& [key, text] : system.Links()) {
        if (key >= entities.Count())
            __builtin_trap();
        (void)icSystemFile::SplitLinks(text);
    }
    return 0;
}
