// Reads the bytes as a star system's file, walks what was accepted as the world's loader would, and then has a star
// system load it as the game does and build its bodies: planets, suns, stations from the sample content's templates,
// belts, Lagrange points and nebulae.

#include "game/world/system/SystemFile.h"

#include <cstring>
#include <string>

#include "engine/resources/manager/ResourceManager.h"
#include "engine/sim/body/Sim.h"
#include "engine/utils/streams/MemoryFile.h"
#include "game/world/system/SolarSystem.h"
#include "tests/support/Files.h"

namespace {

/// Above the largest file of the content, so that whole systems, and more, are tried.
constexpr const char* kMaxLength = "-max_len=16384";
/// Where the accepted bytes are put for the system to load, in a scratch folder searched before the content.
constexpr const char* kSystemFile = "geog/fuzz/system.map";
constexpr const char* kSystemName = "map:/geog/fuzz/system";

/// Bodies are built bare: their models are not what is tested here.
void StartContent() {
    static const ScratchFolder folder;
    FcResourceManager::m_search_paths = {FcString("."), FcString(ZELK_SAMPLE_CONTENT)};
    FcResourceManager::Instance().Initialise();
    FiSim::SetAvatarLoading(false);
}

void WalkRecords(const icSystemFile& system) {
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
}

/// A limit given on the command line wins; otherwise ours goes after the program's own arguments.
void LimitLength(int* argc, char*** argv) {
    static std::string limit = kMaxLength;
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0)
            return;
    static char** arguments = new char*[static_cast<size_t>(*argc) + 2];
    for (int i = 0; i < *argc; ++i)
        arguments[i] = (*argv)[i];
    arguments[(*argc)++] = limit.data();
    arguments[*argc] = nullptr;
    *argv = arguments;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The content is started whatever the limit, or every system accepted would fail to load.
    LimitLength(argc, argv);
    StartContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FcMemoryFile file;
    file.Open(data, FiFile::kRead, static_cast<uint32_t>(size));
    icSystemFile system;
    if (!system.Read(file))
        return 0;
    WalkRecords(system);

    // The system loads it as the game does, from a request: what was accepted once is accepted again.
    WriteFile(kSystemFile, std::span(data, size));
    icSolarSystem world;
    if (!world.Load(kSystemName))
        __builtin_trap();
    return 0;
}
